// The reward screens as scene files name them: every field and binding of a
// small menu file resolves, and a visit to the prize wheel works from it.
#include "engine/content/content.h"
#include "engine/ui/widgets.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

std::string rewardsDir() { return std::string(GLB_SOURCE_DIR) + "/tests/game/rewards/fixtures/rewards"; }

class RewardFiles : public AdsTest {
protected:
    void useFiles() {
        engine.scenes().setBuild(readBuild(rewardsDir()));
        engine.scenes().setSource(std::make_shared<FileSceneSource>(rewardsDir()));
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    std::string textAt(const std::string& path) { return at(path).getComponent<Text>()->text; }
    // Presses the button at `path` in the next frame, the way a tap runs it.
    void click(const std::string& path) {
        Button* b = at(path).getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        doAt(engine.frame() + 1, [b] { b->click(); });
        frames(1);
    }
};

TEST_F(RewardFiles, EveryFieldAndOperationOfTheFilesResolves) {
    for (const ContentProblem& p : checkContent(rewardsDir())) ADD_FAILURE() << p.text();
}

TEST_F(RewardFiles, AVisitToTheWheelSpendsALifePaysTheSectorAndAVideoEarnsItBack) {
    profile->setInt(LivesCounter::kLivesKey, 2);
    prefs::set(keys::totalCash, 100);
    useFiles();
    enter("splash");
    frames(kLatency + 1);
    enter("MainMenu");
    frames(1);
    EXPECT_EQ(textAt("/Canvas/WheelButton/Label"), "SPIN 2");
    EXPECT_EQ(textAt("/Canvas/Cash"), "CASH :100");
    EXPECT_EQ(textAt("/Canvas/LivesPanel/Count"), "2");
    EXPECT_FALSE(at("/WheelCanvas").activeSelf());

    click("/Canvas/WheelButton");
    EXPECT_TRUE(at("/WheelCanvas").activeSelf());
    EXPECT_FALSE(at("/Canvas").activeSelf());
    click("/WheelCanvas/Spin");
    frames(1);
    EXPECT_EQ(textAt("/WheelCanvas/Lives"), "1");
    frames(70);  // the wheel settles on a sector
    EXPECT_EQ(prefs::get(keys::totalCash), 400);
    click("/WheelCanvas/Close");
    EXPECT_TRUE(at("/Canvas").activeSelf());
    EXPECT_FALSE(at("/WheelCamera").activeSelf());
    EXPECT_EQ(textAt("/Canvas/Cash"), "CASH :400");

    click("/Canvas/LivesPanel/Video");
    EXPECT_EQ(prefs::get(keys::fortunwheeelcoins), 10);
    watch();
    frames(kWatchFrames + 2);
    EXPECT_EQ(LivesCounter::instance().lives(), 2);
    frames(AdController::kReturnFrames + 2);
    EXPECT_GE(watch().firstRequest, 0) << "back to the menu";
    EXPECT_EQ(active(), "MainMenu");
    EXPECT_EQ(prefs::get(keys::completNext), 10);
}

}  // namespace
}  // namespace glb::test
