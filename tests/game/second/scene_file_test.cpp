// The second farm menu's scene files as the game ships them: the level list
// loads the scenes of the build in order, and every level has the controls,
// the finish and the field that its counters and the farm bot rely on.
#include "engine/audio/module.h"
#include "engine/content/content.h"
#include "engine/physics/collider.h"
#include "engine/physics/module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/render/module.h"
#include "game/farming/field_work.h"
#include "game/farming/level_controller.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"
#include "game/frontend/second_menu.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

std::string contentDir() { return std::string(GLB_SOURCE_DIR) + "/content"; }

class SecondFiles : public MenuTest {
protected:
    SecondFiles() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerPhysicsTypes();
            registerRenderTypes();
        }
        engine.scenes().setBuild(readBuild(contentDir()));
        engine.scenes().setSource(std::make_shared<FileSceneSource>(contentDir()));
    }
    void open(const std::string& name) {
        log.clear();
        ASSERT_TRUE(engine.scenes().load(name));
        frames(1);
        ASSERT_EQ(active(), name);
    }
    SceneObject* at(const std::string& path) {
        SceneObject* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <class T>
    T* comp(const std::string& path) {
        SceneObject* o = at(path);
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    static bool boundTo(const std::vector<OpBinding>& list, const SceneObject* target, const std::string& op) {
        for (const OpBinding& b : list)
            if (b.target.get() == target && b.op == op) return true;
        return false;
    }
};

TEST_F(SecondFiles, TheListLoadsTheLevelsOfTheBuildInOrderAndStartsLocked) {
    open("Main Menu");
    auto* list = comp<SecondMenuLevelList>("/Canvas/Selection");
    auto* menu = scene().findComponent<SecondMenuDialogs>(true);
    ASSERT_TRUE(list && menu);
    EXPECT_EQ(list->loadingPanel.get(), menu->loadingPanel.get());
    EXPECT_EQ(list->listPanel.get(), menu->levelDialog.get());
    const char* scenes[] = {"Start Up", "Level 1", "Spray", "Level 2", "Level 3", "Trolly"};
    ASSERT_EQ(list->levelButtons.size(), std::size(scenes));
    const auto& build = engine.scenes().build();
    for (std::size_t i = 0; i < std::size(scenes); ++i) {
        SCOPED_TRACE(scenes[i]);
        Button* b = list->levelButtons[i].get();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->onClick.size(), 1u);
        const OpBinding& click = b->onClick[0];
        EXPECT_EQ(click.op, "lvlslct.selection");
        EXPECT_EQ(click.target.get(), &list->object());
        const int level = click.arg.asInt();
        EXPECT_EQ(level, static_cast<int>(i) + 1);
        const std::optional<SceneTarget> target = secondLevelTarget(level);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->name, scenes[i]);
        EXPECT_NE(std::find(build.begin(), build.end(), scenes[i]), build.end());
    }
    // A fresh profile: once the list is shown, the first level is open and the rest wait.
    menu->openLevelDialog();
    frames(1);
    EXPECT_TRUE(list->levelButtons[0]->interactable);
    for (std::size_t i = 1; i < list->levelButtons.size(); ++i)
        EXPECT_FALSE(list->levelButtons[i]->interactable);
}

struct LevelFile {
    const char* scene;
    const char* tag;     // field pieces ("" none)
    int pieces;          // how many the counter expects
    const char* counter; // the tool's counter type ("" none)
};

TEST_F(SecondFiles, EveryLevelHasTheControlsTheFinishAndAFullField) {
    const LevelFile files[] = {{"Start Up", "", 0, ""},
                               {"Level 1", "plough", 220, "sprayColliderScript"},
                               {"Spray", "plough", 220, "sprayColliderScript"},
                               {"Level 2", "fasal", 176, "fasalColliderScript"},
                               {"Level 3", "CubeCollider", 176, "hallcolliderscript"},
                               {"Trolly", "", 0, ""}};
    for (const LevelFile& f : files) {
        SCOPED_TRACE(f.scene);
        open(f.scene);
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

        // The player's tractor and the part of it the finish light reacts to.
        SceneObject* player = at("/Player");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->tag(), "Player");
        bool tractorPart = false;
        for (Collider* c : player->getComponentsInChildren<Collider>())
            tractorPart = tractorPart || c->object().compareTag("Tractor");
        EXPECT_TRUE(tractorPart);

        // The pedals and the wheel, bound to this tractor.
        auto* pedal = comp<EventTrigger>("/Canvas/Controls/Accelerator");
        auto* brake = comp<EventTrigger>("/Canvas/Controls/Brake");
        auto* steer = comp<SteeringWheel>("/Canvas/Controls/Steer");
        ASSERT_TRUE(pedal && brake && steer);
        EXPECT_TRUE(boundTo(pedal->pointerDown, player, "TractorControlFLAT.onRace"));
        EXPECT_TRUE(boundTo(pedal->pointerUp, player, "TractorControlFLAT.onLeave"));
        EXPECT_TRUE(boundTo(brake->pointerDown, player, "TractorControlFLAT.onBreak"));
        EXPECT_TRUE(boundTo(brake->pointerUp, player, "TractorControlFLAT.onLeave"));
        EXPECT_EQ(&steer->wheelImage->object(), &steer->object());

        // The finish, its panel and the button that leaves through it.
        auto* finish = scene().findComponent<TractorFinish>(true);
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(finish->object().tag(), "home");
        EXPECT_EQ(finish->successPanel.get(), at("/Canvas/Complete"));
        auto* button = comp<Button>("/Canvas/Complete/Board/Finish");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(boundTo(button->onClick, &finish->object(), "LightWithTractor.onClick"));
        auto* pause = scene().findComponent<BackKeyPause>(true);
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->pauseImage.get(), at("/Canvas/Pause"));

        // The field holds what its counter counts, and the finish waits for it.
        if (*f.tag) {
            EXPECT_EQ(static_cast<int>(scene().findAllWithTag(f.tag).size()), f.pieces);
            bool counted = false;
            for (Component* c : player->getComponentsInChildren<Component>())
                counted = counted || c->typeName() == f.counter;
            EXPECT_TRUE(counted);
            EXPECT_FALSE(finish->object().activeSelf());
            bool gated = false;
            for (TaskFinishGate* g : scene().findComponents<TaskFinishGate>(true)) gated = gated || g->finish.get() == &finish->object();
            EXPECT_TRUE(gated);
        }
    }
}

TEST_F(SecondFiles, TheTrolleyIsFilledFromAPipeAboveTheWay) {
    open("Trolly");
    auto* pour = scene().findComponent<TrolleyPour>(true);
    ASSERT_NE(pour, nullptr);
    auto* stream = pour->object().getComponent<ParticleSystem>();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->collision);
    EXPECT_EQ(stream->collisionTag, "troly");
    EXPECT_EQ(pour->pourDone.get(), &scene().findComponent<TractorFinish>(true)->object());
    // What the pouring names: the heap, the vehicle that stands still while
    // it pours, and the one it lets go afterwards.
    for (const char* name : {"Daany", "Tractor", "Player"}) {
        SceneObject* o = scene().findByName(name, true);
        ASSERT_NE(o, nullptr) << name;
        if (std::string(name) == "Daany") EXPECT_NE(o->getComponent<ParticleSystem>(), nullptr);
        else EXPECT_NE(o->getComponent<RigidBody>(), nullptr) << name;
    }
    // The stream falls on the middle of the way, where the bin rides.
    const Vec3 spout = pour->object().transform().position();
    EXPECT_NEAR(spout.x, 0.f, 0.5f);
    bool bin = false;
    for (Collider* c : at("/Player")->getComponentsInChildren<Collider>()) bin = bin || c->object().compareTag("troly");
    EXPECT_TRUE(bin);
}

}  // namespace
}  // namespace glb::test
