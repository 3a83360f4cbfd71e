// Test helpers for the engine core: a behaviour that writes down every hook it
// gets, a subsystem that writes down where its frame hooks fall, and a small
// fixture with an engine and a scene source built from code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/core.h"

namespace glb::test {

// What the probes and the phase recorder saw, in order.
struct Journal {
    std::vector<std::string> lines;
    // Per-frame hooks (physics step, frame, late frame, GUI) are noisy; they are
    // written only when this is on.
    bool frameHooks = false;

    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() {
        lines.clear();
        frameHooks = false;
    }
    // The lines that start with `prefix`, with the prefix cut off, joined by blanks
    // ("|" lines, the frame ends written by the fixture, are kept).
    std::string of(std::string_view prefix) const;
    std::string all() const;
    int count(std::string_view line) const;
};
Journal& journal();

// Writes "<label>.<hook>" for every hook and runs the action set for that hook.
class Probe : public Behaviour {
public:
    static void describe(Schema<Probe>& s);

    std::string label;  // the object's name when empty
    int value = 0;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    std::vector<Ref<SceneObject>> targets;
    OpBinding binding;

    using Action = std::function<void(Probe&)>;
    std::map<std::string, Action, std::less<>> actions;
    Probe& when(std::string hook, Action fn) {
        actions[std::move(hook)] = std::move(fn);
        return *this;
    }

    void ping() { note("ping"); }
    void pong() { note("pong"); }  // not registered as an operation

    std::string who() const { return label.empty() ? object().name() : label; }
    void note(std::string_view hook);

    void onCreate() override { note("onCreate"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onStart() override { note("onStart"); }
    void onPhysicsStep() override { frameNote("onPhysicsStep"); }
    void onFrame() override { frameNote("onFrame"); }
    void onLateFrame() override { frameNote("onLateFrame"); }
    void onGui() override { frameNote("onGui"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void frameNote(std::string_view hook);
};

// A subsystem that writes "sys.<hook>" (":<scene>" for the per-scene ones).
class PhaseRecorder : public Subsystem {
public:
    void sceneLoaded(Scene& s) override { journal().add("sys.sceneLoaded:" + s.name()); }
    void sceneUnloading(Scene& s) override { journal().add("sys.sceneUnloading:" + s.name()); }
    void beginFrame() override { journal().add("sys.beginFrame"); }
    void dispatchUi(Scene& s) override { journal().add("sys.dispatchUi:" + s.name()); }
    void physicsStep(Scene& s, float dt) override {
        journal().add("sys.physicsStep:" + s.name() + (dt == 0.02f ? "" : ":bad dt"));
    }
    void render(Scene& s) override { journal().add("sys.render:" + s.name()); }
    void beginGui() override { journal().add("sys.beginGui"); }
    void endGui() override { journal().add("sys.endGui"); }
    void present() override { journal().add("sys.present"); }
    void endFrame() override { journal().add("sys.endFrame"); }
};

// An engine (headless, 1/60 s frames) with scenes built by code.
class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    // Adds a scene to the build (in order of the calls).
    void addScene(std::string name, CodeSceneSource::Builder builder);
    // Loads a scene immediately and runs the frame that switches to it.
    void enter(std::string_view name);
    // Runs n frames, writing "|" to the journal after each.
    void frames(int n = 1);

    Scene& scene() { return engine.activeScene(); }
    // An object (in the active scene, or under `parent`) with a probe.
    Probe& probeOn(std::string name, SceneObject* parent = nullptr);

    LogCapture log;
    Engine engine;
    std::shared_ptr<CodeSceneSource> source = std::make_shared<CodeSceneSource>();
    std::vector<std::string> build;
};

// For builders: an object with a probe in a scene that is being built.
Probe& addProbe(Scene& s, std::string name, SceneObject* parent = nullptr);

}  // namespace glb::test
