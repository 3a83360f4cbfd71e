// The hub's components as a scene file names them: every field and bound
// operation of a small main-menu file resolves, and its buttons work.
#include "engine/content/content.h"
#include "engine/service/settings.h"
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

// The game's own main menu: farming and parking are the modes on offer, the
// others are shown locked and lead nowhere.
TEST_F(SceneFile, TheMainMenuOffersOnlyTheModesThatHaveLevels) {
    const std::string content = std::string(GLB_SOURCE_DIR) + "/content";
    engine.scenes().setBuild(readBuild(content));
    engine.scenes().setSource(std::make_shared<FileSceneSource>(content));
    enter("MainMenu");
    for (int m = 1; m <= 7; ++m) {
        SCOPED_TRACE("mode " + std::to_string(m));
        SceneObject* o = scene().find("/Canvas/ModeSelect/Mode" + std::to_string(m));
        ASSERT_NE(o, nullptr);
        Button* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr);
        const bool offered = m <= 2;
        EXPECT_EQ(b->interactable, offered);
        EXPECT_EQ(b->onClick.empty(), !offered);
    }
    ShowroomCamera* camera = scene().findComponent<ShowroomCamera>(true);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->levelsOfMode(1), 14);
    EXPECT_EQ(camera->levelsOfMode(2), 8);
}

// The game's own main menu and settings file: every button that leaves the
// game for a web page opens the address its setting holds, and those are
// plain https addresses.
TEST_F(SceneFile, TheMainMenusLinksOpenTheAddressesOfTheSettingsFile) {
    const std::string content = std::string(GLB_SOURCE_DIR) + "/content";
    ASSERT_TRUE(settings::load(content + "/settings.json"));
    engine.scenes().setBuild(readBuild(content));
    engine.scenes().setSource(std::make_shared<FileSceneSource>(content));
    enter("MainMenu");
    struct Link {
        const char* button;
        const char* section;
        const char* key;
    };
    const Link links[] = {
        {"/Canvas/Home/SideButtons/Rate", "store", "rate"},
        {"/Canvas/Home/SideButtons/More", "store", "developer"},
        {"/Canvas/Settings/Box/Privacy", "store", "privacy"},
        {"/Canvas/Home/HotGames/Game0", "ads", "promoAntiair"},
        {"/Canvas/Exit/Box/MoreGames/Strip/Card5", "ads", "promoBoxing"},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.button);
        const std::string url = settings::getString(l.section, l.key);
        EXPECT_EQ(url.rfind("https://", 0), 0u) << l.section << "." << l.key << " = " << url;
        log.clear();
        click(l.button);
        EXPECT_TRUE(log.contains("device: would open " + url));
    }
    settings::loadText("{}");
}

}  // namespace
}  // namespace glb::test
