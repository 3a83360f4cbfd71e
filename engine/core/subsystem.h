// An engine layer that takes part in the frame (input, UI, physics, render,
// GUI, audio, the profile commit, platform services). The engine calls these at
// the points of the frame documented in engine.cpp; scene-specific calls come
// for the persistent scene first, then the active scene.
#pragma once

namespace glb {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;

    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}

    // 1. input and app events
    virtual void beginFrame() {}
    // 2. UI pointer dispatch: bound operations run here
    virtual void dispatchUi(Scene&) {}
    // 4. after onPhysicsStep: the world step and its contact callbacks
    virtual void physicsStep(Scene&, float /*dt*/) {}
    // 9. draw the scene
    virtual void render(Scene&) {}
    // 10. around the onGui pass
    virtual void beginGui() {}
    virtual void endGui() {}
    // 10b. after the GUI pass: show the finished picture (swap, screenshots)
    virtual void present() {}
    // 11. end of frame, after destroys and the scene switch (profile commit)
    virtual void endFrame() {}
    // The app goes to or comes back from the background; and quit.
    virtual void appPause(bool /*paused*/) {}
    virtual void shutdown() {}
};

}  // namespace glb
