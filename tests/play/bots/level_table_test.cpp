// The level table the farm's set-up reads: the game's own table gives the
// farm its kinds, tools and vehicles, and a broken table is refused with a
// reason instead of being half read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/farming/level_setup.h"
#include "game/farming/level_table.h"

namespace glb::farmlevel {
namespace {

std::string writeTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("glb_level_table_" + name + ".json");
    std::ofstream(path) << text;
    return path.string();
}

TEST(LevelTable, TheGamesTableGivesEveryFarmingAndParkingLevel) {
    LevelTable t;
    std::string error;
    ASSERT_TRUE(LevelTable::read(std::string(GLB_SOURCE_DIR) + "/content/levels/farm.json", t, error)) << error;
    ASSERT_EQ(t.farming.size(), 14u);
    ASSERT_EQ(t.parkingTools.size(), 8u);
    int routes = 0, harvesters = 0;
    for (const LevelRow& r : t.farming) {
        routes += r.route;
        harvesters += r.harvester;
        EXPECT_EQ(r.route, r.tool < 0) << r.level;
    }
    EXPECT_EQ(routes, 6);
    EXPECT_EQ(harvesters, 1);
}

TEST(LevelTable, ABrokenTableIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"not_json", "{ farming: ", "not a JSON object"},
        {"no_level", R"({"farming": [{"kind": "route"}]})", "without a \"level\""},
        {"bad_kind", R"({"farming": [{"level": 1, "kind": "race"}]})", "kind \"race\""},
        {"no_tool", R"({"farming": [{"level": 2, "kind": "tool"}]})", "names no tool"},
        {"tool_range", R"({"farming": [{"level": 2, "kind": "tool", "tool": 8}]})", "names tool 8"},
        {"parking_gap", R"({"parking": [{"level": 1, "tool": 0}, {"level": 3, "tool": 1}]})", "found 3"},
        {"block", R"({"block": 0})", "at least 1"},
    };
    for (const Case& c : cases) {
        LevelTable t;
        t.farming.push_back({1, true, -1, false});  // what was there stays there
        std::string error;
        EXPECT_FALSE(LevelTable::read(writeTemp(c.name, c.text), t, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(t.farming.size(), 1u) << c.name;
    }
    LevelTable t;
    std::string error;
    EXPECT_FALSE(LevelTable::read("/nonexistent/levels/farm.json", t, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST(LevelTable, TheSetUpFollowsTheTableInUse) {
    // A table of two levels, the harvester on the second, repeating every 2 levels up to 6.
    LevelTable t;
    std::string error;
    ASSERT_TRUE(LevelTable::read(writeTemp("small", R"({"block": 2, "blocks": 3,
        "farming": [{"level": 1, "kind": "tool", "tool": 4}, {"level": 2, "kind": "route", "vehicle": "harvester"}],
        "parking": [{"level": 1, "tool": 6}]})"), t, error)) << error;
    overrideLevelTable(&t);
    EXPECT_EQ(toolOf(1), 4);
    EXPECT_TRUE(isToolLevel(1));
    EXPECT_TRUE(isRouteLevel(2));
    EXPECT_EQ(toolOf(3), -1);  // kinds hold for the listed levels only
    EXPECT_FALSE(isHarvesterLevel(1));
    EXPECT_TRUE(isHarvesterLevel(2));
    EXPECT_TRUE(isHarvesterLevel(6));
    EXPECT_FALSE(isHarvesterLevel(8));  // past the last block
    EXPECT_EQ(parkingToolOf(1), 6);
    EXPECT_EQ(parkingToolOf(2), 1);  // a parking level the table does not list
    overrideLevelTable(nullptr);
}

}  // namespace
}  // namespace glb::farmlevel
