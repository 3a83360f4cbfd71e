// The game's farm scene (content/scenes/farm.json) holds what the level
// set-up and the field work count on for every level the menu offers: the
// entries of the level lists with their children in place (1 the field,
// 2 the way home), the goals by tag, fields of exactly the pieces the counters
// assume, the tool each level hitches, carrying the counter for its field, and
// the stubble a cut leaves under the crop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/model/model.h"
#include "game/core/tags.h"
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

// The crop pieces of a field (tag "fasal", active or not) below `o`.
void cropPieces(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.compareTag(tags::cropPiece)) out.push_back(&o);
    for (const auto& c : o.children()) cropPieces(*c, out);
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

// Where the harvester cuts a stand of wheat it leaves stubble in the same
// place: each crop piece holds its stubble, off while the crop stands, in
// the piece's place, with its drill rows along the field's long side (the
// way the harvester works it), and out of the counters' sight (no tag, no
// collider). The header's crop counter cuts every piece here.
TEST_F(FarmScene, EveryStandLeavesStubbleInItsPlaceWhenItIsCut) {
    int fields = 0;
    for (int n = 1; n <= kFarmLevels; ++n) {
        if (!farmlevel::isHarvesterLevel(n)) continue;
        ++fields;
        SceneObject* field = home("/Harvester").farmingLevels[n - 1]->child(1);
        ASSERT_NE(field, nullptr) << n;
        SCOPED_TRACE(field->path());
        // The level being played: its field is on (the sheaves wait for the way home).
        for (SceneObject* o = field; o; o = o->parent()) o->setActive(true);
        std::vector<SceneObject*> crop;
        cropPieces(*field, crop);
        ASSERT_FALSE(crop.empty());

        struct Cut {
            Handle stubble;
            Vec3 at;
            bool standing;  // in the field, not the sheaves by the yard
        };
        std::vector<Cut> cuts;
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (SceneObject* c : crop) {
            SceneObject* s = c->findChild("Stubble");
            ASSERT_NE(s, nullptr) << "no stubble under " << c->path();
            const Model* m = s->getComponent<Model>();
            ASSERT_NE(m, nullptr) << s->path();
            EXPECT_EQ(m->model.path, "models/stubble.glb") << s->path();
            EXPECT_FALSE(s->activeSelf()) << "shows under the standing crop: " << s->path();
            EXPECT_TRUE(s->compareTag("Untagged")) << s->path();
            EXPECT_EQ(s->getComponent<Collider>(), nullptr) << s->path();
            const Vec3 p = c->transform().position();
            EXPECT_LT(std::abs(s->transform().position().x - p.x) + std::abs(s->transform().position().z - p.z),
                      0.01f) << s->path();
            const bool standing = c->activeInHierarchy();
            if (standing) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
            cuts.push_back({s->handle(), s->transform().position(), standing});
        }

        CropCounter* header = home("/Harvester").tools[farmlevel::toolOf(n)]->getComponent<CropCounter>();
        ASSERT_NE(header, nullptr);
        for (SceneObject* c : crop) header->onTriggerEnter(*c->getComponent<Collider>());
        ASSERT_TRUE(scene->flushDestroys());
        std::vector<SceneObject*> left;
        cropPieces(*field, left);
        EXPECT_TRUE(left.empty());
        for (const Cut& cut : cuts) {
            SceneObject* s = handles::object(cut.stubble);
            ASSERT_NE(s, nullptr) << "the stubble went with its piece";
            EXPECT_LT(distance(s->transform().position(), cut.at), 1e-3f) << s->path();
            EXPECT_EQ(s->activeInHierarchy(), cut.standing) << s->path();
            if (cut.standing) {
                const Vec3 rows = s->transform().forward();  // the model's drill rows
                EXPECT_GT(std::abs(x1 - x0 > z1 - z0 ? rows.x : rows.z), 0.99f) << "rows across the lanes";
            }
        }
    }
    EXPECT_GT(fields, 0) << "no harvester level";
}

}  // namespace
}  // namespace glb
