// The render quality level a run draws at: the first run with a screen times
// a few low frames, picks a level and stores it; later runs draw at the
// stored level without timing; a headless run never picks.
#include <gtest/gtest.h>

#include <string>

#include "engine/profile/profile.h"
#include "tests/app/child.h"

namespace glb::test {
namespace {

struct Runs {
    TempDir dir;
    std::string settings = dir.write("settings.json", R"({"render": {"quality": "low", "pickQuality": true}})");
    std::string profile = dir / "profile.db";

    // A run of the fixture's content with offscreen GL; its output, both streams.
    std::string run(bool headless) {
        std::vector<std::string> args{"--render", "offscreen", "--content",
                                      std::string(GLB_SOURCE_DIR) + "/tests/app/fixtures/content", "--settings",
                                      settings, "--profile", profile, "--frames", "80"};
        if (headless) args.insert(args.begin(), "--headless");
        GameRun r = runGame(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out + r.err;
    }
    std::string stored() {
        auto p = Profile::open(profile);
        return p->getString("renderquality");
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(QualityPick, TheFirstRunWithAScreenPicksAndStoresTheLevelLaterRunsKeepIt) {
    Runs runs;
    const std::string first = runs.run(false);
    if (has(first, "no offscreen GL")) GTEST_SKIP() << "no offscreen GL on this machine";
    ASSERT_TRUE(has(first, "render: a low frame took")) << first;
    const std::string level = runs.stored();
    EXPECT_TRUE(level == "low" || level == "medium" || level == "high") << level;

    const std::string second = runs.run(false);
    EXPECT_FALSE(has(second, "a low frame took")) << "no second measurement";
    EXPECT_TRUE(has(second, "drawing at the stored " + level + " level")) << second;
}

TEST(QualityPick, AStoredLevelWinsAndAHeadlessRunNeverPicks) {
    Runs runs;
    const std::string headless = runs.run(true);
    EXPECT_FALSE(has(headless, "a low frame took")) << headless;
    EXPECT_EQ(runs.stored(), "") << "nothing stored without a pick";
    {
        auto p = Profile::open(runs.profile);
        p->setString("renderquality", "high");
        p->commit();
    }
    EXPECT_TRUE(has(runs.run(true), "drawing at the stored high level"));
    // A damaged value is picked again rather than trusted.
    {
        auto p = Profile::open(runs.profile);
        p->setString("renderquality", "ultra");
        p->commit();
    }
    const std::string again = runs.run(false);
    if (has(again, "no offscreen GL")) return;
    EXPECT_TRUE(has(again, "is not low, medium or high; picking again")) << again;
    EXPECT_TRUE(has(again, "render: a low frame took")) << again;
}

}  // namespace
}  // namespace glb::test
