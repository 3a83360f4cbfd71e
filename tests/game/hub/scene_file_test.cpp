// The hub's components as a scene file names them: every field and bound
// operation of a small main-menu file resolves, and its buttons work.
#include "engine/content/content.h"
#include "game/core/prefs.h"
#include "tests/game/hub/hub_fixture.h"

namespace glb::test {
namespace {

std::string showroomDir() { return std::string(GLB_SOURCE_DIR) + "/tests/game/hub/fixtures/showroom"; }

class SceneFile : public HubTest {
protected:
    void enterFile() {
        engine.scenes().setBuild(readBuild(showroomDir()));
        engine.scenes().setSource(std::make_shared<FileSceneSource>(showroomDir()));
        enter("MainMenu");
    }
    void click(const std::string& path) {
        SceneObject* o = scene().find(path);
        ASSERT_NE(o, nullptr) << path;
        Button* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        press([b] { b->click(); });
    }
};

TEST_F(SceneFile, EveryFieldAndOperationOfTheFileResolves) {
    std::vector<ContentProblem> problems = checkContent(showroomDir());
    for (const ContentProblem& p : problems) ADD_FAILURE() << p.text();
}

TEST_F(SceneFile, ItsButtonsBuyAVehicleAndOpenAModesLevels) {
    prefs::set(keys::totalCash, 2500);
    enterFile();
    click("/Hub/Home/Buy2");
    EXPECT_EQ(prefs::get(keys::totalCash), 500);
    EXPECT_TRUE(scene().find("/Hub/Home/Select2")->activeSelf());
    click("/PlanePanel/BuyBig1");  // 10000: too dear
    EXPECT_TRUE(scene().find("/Hub/NoCash")->activeSelf());
    click("/Hub/Modes/Parking");
    EXPECT_EQ(prefs::get(keys::modeselectionz), 2);
    EXPECT_TRUE(scene().find("/Hub/ModeList")->activeSelf());
    frames(1);
    SceneObject* levels = scene().find("/Hub/ModeList/Levels");
    EXPECT_TRUE(levels->child(0)->getComponent<Button>()->interactable);
    EXPECT_FALSE(levels->child(1)->getComponent<Button>()->interactable);
    EXPECT_FALSE(scene().find("/Hub/ModeList/Locks")->child(0)->activeSelf());
    EXPECT_TRUE(scene().find("/Hub/ModeList/Locks")->child(1)->activeSelf());
}

}  // namespace
}  // namespace glb::test
