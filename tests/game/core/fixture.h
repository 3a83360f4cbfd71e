// A headless engine (1/60 s frames) with a fresh in-memory profile, the game's
// types registered and the game's build of scenes, each built by code: empty
// unless a test gives it a builder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/profile/profile.h"

namespace glb::test {

// Writes down the frames at which a scene load was asked for and the scenes
// that were active at the end of each frame (it lives in the persistent scene).
class SceneWatch : public Behaviour {
public:
    int64_t firstRequest = -1;
    void onLateFrame() override {
        if (firstRequest < 0 && Engine::get().scenes().loadPending()) firstRequest = Engine::get().frame();
    }
};

// Runs an action in the onFrame phase of one frame, the way a button's
// operation runs inside a frame (it lives in the persistent scene).
class Doer : public Behaviour {
public:
    struct Job {
        int64_t frame;
        std::function<void()> action;
    };
    std::vector<Job> jobs;
    void onFrame() override {
        for (Job& j : jobs)
            if (j.frame == Engine::get().frame() && j.action) std::exchange(j.action, nullptr)();
    }
};

// The game's build list as content/build.json gives it.
const std::vector<std::string>& contentBuild();

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    // The builder of one scene of the build.
    void sceneFor(const std::string& name, std::function<void(Scene&)> builder) { builders_[name] = std::move(builder); }
    // Replaces the build (the default is the game's build order).
    void setBuild(std::vector<std::string> names);
    // Loads a scene immediately and runs the frame that switches to it.
    void enter(const std::string& name);
    void frames(int n = 1) { engine.runFrames(n); }
    // Runs frames until the active scene is `name` (at most `limit`); returns
    // the frame at whose end it switched, or -1.
    int64_t runUntilScene(const std::string& name, int limit);
    std::string active() { return engine.scenes().activeName(); }
    Scene& scene() { return engine.activeScene(); }
    SceneWatch& watch();
    // Runs `action` during frame `frame`.
    void doAt(int64_t frame, std::function<void()> action);

    LogCapture log;
    std::unique_ptr<Profile> profile;
    Engine engine;
    std::shared_ptr<CodeSceneSource> source = std::make_shared<CodeSceneSource>();

private:
    std::map<std::string, std::function<void(Scene&)>> builders_;
    SceneWatch* watch_ = nullptr;
    Doer* doer_ = nullptr;
};

}  // namespace glb::test
