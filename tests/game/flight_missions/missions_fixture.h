// The flight scene under test: the menu fixture's device services, ads
// manager and sound player (with the level's completed, failed, ring and
// explosion clips), the physics stepping the scene, and helpers that build
// "level1" from code and move aeroplanes through its volumes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/module.h"
#include "engine/physics/physics.h"
#include "engine/ui/widgets.h"
#include "game/core/scenes.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {

inline constexpr int kSecond = 60;

class MissionTest : public MenuTest {
protected:
    MissionTest() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerPhysicsTypes();
        }
        AppConfig config;
        config.headless = true;
        engine.addSubsystem(makePhysicsSystem(config));
    }

    // A sound player with the clips "click", "completed", "failed", "ring" and "boom".
    void missionSoundPlayer() {
        soundPlayer();
        auto* p = engine.persistentScene().findByName("SoundPlayer")->getComponent<SoundPlayer>();
        auto clip = [](const char* name) { return AudioClip::fromSamples(name, 22050, 1, std::vector<int16_t>(220, 1000)); };
        p->levelCompletedClip.ptr = clip("completed");
        p->levelFailedClip.ptr = clip("failed");
        p->ringClip.ptr = clip("ring");
        p->explosionClip.ptr = clip("boom");
    }
    static int sounds(const char* clip) { return AudioRecorder::count("oneShot", clip); }

    // Builds "level1" with `builder`, enters it on level `level` and runs its
    // first frame (the scene's objects start in it).
    void fly(int level, std::function<void(Scene&)> builder) {
        LevelChoice::currentLevel = level;
        LevelChoice::flownWithBigPlane = LevelChoice::bigPlaneLevel(level);
        sceneFor(scenes::level1, std::move(builder));
        enter(scenes::level1);
        frames(1);
    }

    // A kinematic body with a box, tagged `tag`: an aeroplane the test moves by hand.
    static SceneObject& aeroplane(Scene& s, const std::string& name, const char* tag, Vec3 at) {
        SceneObject& o = s.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->setSize({2, 1, 2});
        o.addComponent<RigidBody>()->setKinematic(true);
        return o;
    }
    // A trigger box of `size` at `at`, carrying T.
    template <class T>
    static T& zone(Scene& s, const std::string& name, Vec3 at, Vec3 size = {10, 10, 10}) {
        SceneObject& o = s.createObject(name);
        o.transform().setPosition(at);
        auto* box = o.addComponent<BoxCollider>();
        box->setSize(size);
        box->setTrigger(true);
        return *o.addComponent<T>();
    }
    static Text* text(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
        return s.createObject(name, parent).addComponent<Text>();
    }
    static bool on(const SceneObject* o) { return o && o->activeSelf(); }
    static bool on(const Ref<SceneObject>& o) { return on(o.get()); }
};

}  // namespace glb::test
