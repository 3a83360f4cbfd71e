// The farm scene under test: the menu fixture's device services, ads manager
// and sound player (with the level's completed, failed and ring clips), and a
// helper that builds "farm" from code.
#pragma once

#include <functional>
#include <string>

#include "engine/physics/module.h"
#include "engine/ui/widgets.h"
#include "game/core/scenes.h"
#include "platform/lives/lives.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {

class FarmTest : public MenuTest {
protected:
    // A sound player with the clips "click", "completed", "failed" and "ring".
    void farmSoundPlayer() {
        soundPlayer();
        auto* p = engine.persistentScene().findByName("SoundPlayer")->getComponent<SoundPlayer>();
        auto clip = [](const char* name) { return AudioClip::fromSamples(name, 22050, 1, std::vector<int16_t>(220, 1000)); };
        p->levelCompletedClip.ptr = clip("completed");
        p->levelFailedClip.ptr = clip("failed");
        p->ringClip.ptr = clip("ring");
    }
    // A lives counter on a clock that stands still, holding `count` lives.
    LivesCounter& livesCounter(int count) {
        LivesCounter* c = engine.persistentScene().createObject("Lives").addComponent<LivesCounter>();
        c->setClock([] { return int64_t{1'000'000}; });
        while (c->lives() > count && c->consumeLife()) {}
        while (c->lives() < count) c->giveLife();
        return *c;
    }
    static int sounds(const char* clip) { return AudioRecorder::count("oneShot", clip); }

    // Builds "farm" with `builder`, enters it in mode `mode`, level `level`,
    // and runs its first frame (the scene's objects start in it).
    void play(int mode, int level, std::function<void(Scene&)> builder) {
        prefs::set(keys::modeselectionz, mode);
        LevelChoice::currentLevel = level;
        sceneFor(scenes::farm, std::move(builder));
        enter(scenes::farm);
        frames(1);
    }

    static Text* text(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
        return s.createObject(name, parent).addComponent<Text>();
    }
    static bool on(SceneObject* o) { return o && o->activeSelf(); }
};

// The same with the physics subsystem stepping the farm scene.
class FarmPhysicsTest : public FarmTest {
protected:
    FarmPhysicsTest() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerPhysicsTypes();
        }
        AppConfig config;
        config.headless = true;
        engine.addSubsystem(makePhysicsSystem(config));
    }
};

}  // namespace glb::test
