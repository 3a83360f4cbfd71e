// The game's farm scene (content/scenes/farm.json) holds what the level
// set-up and the field work count on for every level the menu offers: the
// entries of the level lists with their children in place (1 the field,
// 2 the way home), the goals by tag, fields of exactly the pieces the counters
// assume, and the tool each level hitches, carrying the counter for its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/core.h"
#include "game/farming/field_work.h"
#include "game/farming/level_setup.h"
#include "game/module.h"

namespace glb {
namespace {

constexpr int kFarmLevels = 14;
constexpr int kParkingLevels = 8;

// Objects carrying `tag` in the subtree of `o`, active or not.
int countTag(const SceneObject& o, const char* tag) {
    int n = o.compareTag(tag) ? 1 : 0;
    for (const auto& c : o.children()) n += countTag(*c, tag);
    return n;
}

class FarmScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        logging::setEcho(false);
        addExtraTypes(&registerGameTypes);
        registerAllTypes();
    }

    void SetUp() override {
        const std::string dir = std::string(GLB_SOURCE_DIR) + "/content";
        engine.scenes().setBuild(readBuild(dir));
        engine.scenes().setSource(std::make_shared<FileSceneSource>(dir));
        engine.scenes().setThreadedLoads(false);
        ASSERT_TRUE(engine.scenes().load("farm"));
        ASSERT_TRUE(engine.scenes().endOfFrame());
        scene = &engine.activeScene();
        ASSERT_EQ(scene->name(), "farm");
    }

    SceneObject& at(const std::string& path) {
        SceneObject* o = scene->find(path);
        if (!o) {
            ADD_FAILURE() << "no " << path;
            static SceneObject* none = &scene->createObject("(missing)");
            return *none;
        }
        return *o;
    }
    ToolRoute& home(const char* vehicle) { return *at(vehicle).getComponent<ToolRoute>(); }

    Engine engine;
    Scene* scene = nullptr;
};

TEST_F(FarmScene, EveryLevelHasItsEntryAndStartPoint) {
    auto& setup = *at("/LevelSetup").getComponent<VehiclePlacer>();
    ASSERT_TRUE(setup.levelStarts && setup.parkingStarts);
    EXPECT_EQ(setup.levelStarts->children().size(), size_t(kFarmLevels));
    EXPECT_EQ(setup.parkingStarts->children().size(), size_t(kParkingLevels));
    for (const char* vehicle : {"/Tractor", "/Harvester"}) {
        const ToolRoute& h = home(vehicle);
        ASSERT_EQ(h.farmingLevels.size(), size_t(kFarmLevels)) << vehicle;
        ASSERT_EQ(h.parkingLevels.size(), size_t(kParkingLevels)) << vehicle;
        ASSERT_EQ(h.tools.size(), size_t(8)) << vehicle;
        for (const auto& t : h.tools) EXPECT_TRUE(t) << vehicle;
        for (int n = 1; n <= kFarmLevels; ++n) {
            ASSERT_TRUE(h.farmingLevels[n - 1]) << vehicle << " level " << n;
            // Only the set-up switches a level on.
            EXPECT_FALSE(h.farmingLevels[n - 1]->activeSelf()) << n;
        }
    }
    // The harvester starts switched off: parking leaves it as the scene has it.
    EXPECT_TRUE(at("/Tractor").activeSelf());
    EXPECT_FALSE(at("/Harvester").activeSelf());
}

class FarmLevel : public FarmScene, public ::testing::WithParamInterface<int> {};

TEST_P(FarmLevel, HoldsItsGoalsInDrivingOrder) {
    const int n = GetParam();
    SceneObject& level = *home("/Tractor").farmingLevels[n - 1];
    if (farmlevel::isRouteLevel(n)) {
        // Checkpoints and rings, visited in the order of their names.
        SceneObject& route = at(level.path() + "/Route");
        ASSERT_GE(route.children().size(), size_t(6));
        for (size_t i = 0; i < route.children().size(); ++i) {
            const SceneObject& cp = *route.children()[i];
            const std::string name = (i < 9 ? "CP0" : "CP") + std::to_string(i + 1);
            EXPECT_EQ(cp.name(), name) << "level " << n;
            EXPECT_TRUE(cp.compareTag("CheckPoint") || cp.compareTag("chechs")) << cp.path();
        }
        EXPECT_EQ(countTag(level, "notifier"), 1) << n;
        EXPECT_EQ(countTag(level, "home"), 1) << n;
        EXPECT_EQ(countTag(level, "tool") + countTag(level, "parkk"), 0) << n;
        return;
    }
    ASSERT_GE(level.children().size(), size_t(3)) << n;
    const SceneObject& start = *level.child(0);
    const SceneObject& field = *level.child(1);
    const SceneObject& wayHome = *level.child(2);
    EXPECT_EQ(countTag(start, "tool"), 1) << n;
    EXPECT_EQ(countTag(start, "destination"), 1) << n;  // where the arrow points first
    EXPECT_EQ(countTag(start, "target"), 1) << n;       // then
    EXPECT_EQ(countTag(field, "CheckPoint"), 1) << n;
    EXPECT_EQ(countTag(field, "parkk"), 1) << n;
    EXPECT_EQ(countTag(wayHome, "home"), 1) << n;
    EXPECT_EQ(countTag(level, "home"), 1) << n;

    // The tool the level hitches counts the pieces its field is made of, as
    // many as its counter assumes.
    const bool harvester = farmlevel::isHarvesterLevel(n);
    SceneObject* tool = home(harvester ? "/Harvester" : "/Tractor").tools[farmlevel::toolOf(n)].get();
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->activeSelf()) << tool->path();
    if (harvester) {
        ASSERT_NE(tool->getComponent<CropCounter>(), nullptr) << tool->path();
        EXPECT_EQ(countTag(field, "fasal"), static_cast<int>(CropCounter::kRule.pieces)) << n;
    } else {
        ASSERT_NE(tool->getComponent<PloughCounter>(), nullptr) << tool->path();
        EXPECT_EQ(countTag(field, "plough"), static_cast<int>(farmlevel::kFieldPieces)) << n;
        EXPECT_EQ(countTag(field, "fasal"), 0) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FarmLevel, ::testing::Range(1, kFarmLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(FarmScene, EveryParkingLevelHasAHomeAndATool) {
    const ToolRoute& h = home("/Tractor");
    for (int n = 1; n <= kParkingLevels; ++n) {
        ASSERT_TRUE(h.parkingLevels[n - 1]) << n;
        EXPECT_EQ(countTag(*h.parkingLevels[n - 1], "home"), 1) << "parking " << n;
        EXPECT_TRUE(h.tools[farmlevel::parkingToolOf(n)]) << "parking " << n;
    }
}

}  // namespace
}  // namespace glb
