// Test helpers for the service layer: a behaviour with fields and operations of
// every kind the script runner reaches, and an engine with two small scenes,
// the stored profile in memory, and a script runner when a test gives one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/profile/profile.h"
#include "engine/service/profile_system.h"
#include "engine/service/script.h"

namespace glb::test {

class Dial : public Behaviour {
public:
    static void describe(Schema<Dial>& s) {
        s.field("value", &Dial::value)
            .field("speed", &Dial::speed)
            .field("text", &Dial::text)
            .field("target", &Dial::target)
            .field("targets", &Dial::targets)
            .field("goAt", &Dial::goAt)
            .op("stamp", &Dial::stamp)
            .op("set", &Dial::set)
            .op("slow", &Dial::slow)
            .op("rename", &Dial::rename)
            .op("pause", &Dial::pause)
            .op("go", &Dial::go)
            .op("later", &Dial::later)
            .op("tick", &Dial::tick);
    }

    int value = 0;
    float speed = 1;
    std::string text;
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;
    int goAt = -1;  // writes the stored key "go" = 1 in onFrame of this frame

    int64_t stamped = -1;
    int ticks = 0;

    void stamp() { stamped = Engine::get().frame(); }
    void set(int v) { value = v; }
    void slow(float s) { Time::setTimeScale(s); }
    void rename(std::string t) { text = std::move(t); }
    void pause() { Time::setTimeScale(0); }
    void go(std::string scene) { loadScene(scene); }
    void later() { schedule(&Dial::tick, 0.05f); }
    void tick() { ++ticks; }

    void onFrame() override {
        if (goAt >= 0 && Engine::get().frame() == goAt) Profile::current().setInt("go", 1);
    }
};

// home: /Manager (Dial), /Canvas/Panel (inactive), /Canvas/Timer (Dial showing
// "Timer:00:00"), /Player (tag Player), /Home (tag home, at 5, 0, 5).
// level: /LevelRoot.
class AppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Registry::global().add<Dial>("Dial"); }

    explicit AppTest(std::string profilePath = ":memory:") {
        logging::setEcho(false);
        auto source = std::make_shared<CodeSceneSource>();
        source->add("home", [](Scene& s) {
            SceneObject& manager = s.createObject("Manager");
            SceneObject& canvas = s.createObject("Canvas");
            SceneObject& panel = s.createObject("Panel", &canvas);
            panel.setActive(false);
            SceneObject& timer = s.createObject("Timer", &canvas);
            timer.addComponent<Dial>()->text = "Timer:00:00";
            SceneObject& player = s.createObject("Player");
            player.setTag("Player");
            SceneObject& home = s.createObject("Home");
            home.setTag("home");
            home.transform().setPosition({5, 0, 5});
            auto* d = manager.addComponent<Dial>();
            d->value = 1;
            d->text = "start";
            d->target = &panel;
            d->targets = {&panel, &timer};
        });
        source->add("level", [](Scene& s) { s.createObject("LevelRoot"); });
        engine.scenes().setBuild({"home", "level"});
        engine.scenes().setSource(source);
        profilePath_ = std::move(profilePath);
    }
    ~AppTest() override { logging::setEcho(true); }

    // Adds the script runner (when given) and the profile, and makes "home"
    // the scene of frame 0, as the app does.
    void start(std::unique_ptr<ScriptRunner> runner = nullptr) {
        if (runner) this->runner = &engine.addSubsystem(std::move(runner));
        profile = &engine.addSubsystem(std::make_unique<ProfileSystem>(Profile::open(profilePath_)));
        engine.scenes().load("home");
        engine.scenes().endOfFrame();
    }

    // Parses the script (failing the test on a parse error) and starts.
    void startScript(const std::string& text) {
        std::string error;
        auto r = ScriptRunner::parse(text, error);
        ASSERT_TRUE(r) << error;
        start(std::move(r));
    }

    // Runs frames until the script ends or `maxFrames` ran.
    void runScript(int maxFrames) {
        for (int i = 0; i < maxFrames && !runner->finished() && !runner->failed(); ++i) engine.runFrame();
    }

    Dial& manager() { return *engine.activeScene().find("/Manager")->getComponent<Dial>(); }

    LogCapture log;
    Engine engine;
    ScriptRunner* runner = nullptr;
    ProfileSystem* profile = nullptr;

private:
    std::string profilePath_;
};

}  // namespace glb::test
