// The menu components as scene files name them: every field and bound
// operation of the small menu files resolves, and their buttons work.
#include "engine/content/content.h"
#include "engine/ui/ui_rect.h"
#include "game/frontend/levels_lists.h"
#include "game/frontend/menu_hub.h"
#include "game/frontend/plane_selection.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

std::string menusDir() { return std::string(GLB_SOURCE_DIR) + "/tests/game/menu/fixtures/menus"; }

class MenuFiles : public MenuTest {
protected:
    void enterFile(const std::string& name) {
        engine.scenes().setBuild(readBuild(menusDir()));
        engine.scenes().setSource(std::make_shared<FileSceneSource>(menusDir()));
        enter(name);
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Presses the button at `path` in the next frame, the way a tap runs it.
    void click(const std::string& path) {
        Button* b = at(path).getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        doAt(engine.frame() + 1, [b] { b->click(); });
        frames(1);
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
};

TEST_F(MenuFiles, EveryFieldAndOperationOfTheFilesResolves) {
    for (const ContentProblem& p : checkContent(menusDir())) ADD_FAILURE() << p.text();
}

TEST_F(MenuFiles, TheHubsButtonsLeadFromHomeToAFlightLevelsStartPanel) {
    prefs::set(keys::levelsSlot, 0, 3);
    enterFile("MainMenu");
    frames(1);
    EXPECT_EQ(at("/Canvas/Home/FreeCash/Counter").getComponent<Text>()->text, "2");
    click("/Canvas/Home/Play");
    EXPECT_TRUE(shown("/Canvas/Selection/Pages/Page1/Level4"));
    EXPECT_FALSE(at("/Canvas/Selection/Pages/Page1/Level5").getComponent<Button>()->interactable);
    EXPECT_TRUE(shown("/Canvas/Selection/Pages/Page1/Level4/Marker"));
    click("/Canvas/Selection/Pages/Page1/Level5");  // locked: nothing
    EXPECT_FALSE(shown("/Canvas/LevelStart"));
    click("/Canvas/Selection/Pages/Page1/Level4");
    EXPECT_TRUE(shown("/Canvas/LevelStart"));
    EXPECT_FALSE(shown("/Canvas/Selection"));
    EXPECT_TRUE(shown("/Canvas/LevelStart/SmallPlanes"));
    EXPECT_FALSE(shown("/Canvas/LevelStart/BigPlanes"));
    frames(1);
    EXPECT_EQ(at("/Canvas/LevelStart/Title").getComponent<Text>()->text, "Mission 4");
    EXPECT_EQ(at("/Canvas/LevelStart/Levels").getComponent<Text>()->text, "LEVELS : 4");
    EXPECT_EQ(LevelChoice::chosenFrom, LevelChoice::LevelList::Flight);
}

TEST_F(MenuFiles, PagesThatOpenWithTheirPanelRestWhereTheCanvasPutsThem) {
    enterFile("MainMenu");
    frames(1);
    // A real tap: the button runs in the UI phase of the frame, after that
    // frame's layout, and the pages come to life with the selection panel.
    const Rect play = at("/Canvas/Home/Play").getComponent<UiRect>()->screenRect();
    Input::injectTap(0, {play.x + play.width / 2, play.y + play.height / 2});
    frames(2);
    ASSERT_TRUE(shown("/Canvas/Selection/Pages"));
    frames(1);
    FlightPageSwiper* pages = at("/Canvas/Selection/Pages").getComponent<FlightPageSwiper>();
    EXPECT_NEAR(pages->panelLocation.x, 0.f, 1e-3f);  // anchored at the left edge
    click("/Canvas/Selection/Right");
    frames(40);
    EXPECT_EQ(pages->currentPage, 2);
    EXPECT_NEAR(pages->transform().position().x, -1280.f, 1e-2f);
}

TEST_F(MenuFiles, TheSettingsPanelAndTheMuteButtonsWorkFromTheFile) {
    enterFile("MainMenu");
    click("/Canvas/Home/SettingsButton");
    EXPECT_TRUE(shown("/Canvas/Settings"));
    click("/Canvas/Settings/Tilt");
    EXPECT_EQ(prefs::get(keys::controlcheck), "tilt");
    EXPECT_TRUE(shown("/Canvas/Settings/Tick2"));
    EXPECT_FALSE(shown("/Canvas/Settings/Tick1"));
    click("/Canvas/Settings/SoundOn");
    EXPECT_EQ(prefs::get(keys::soundd), 20);
    EXPECT_TRUE(shown("/Canvas/Settings/SoundOff"));
    click("/Canvas/Settings/Close");
    EXPECT_FALSE(shown("/Canvas/Settings"));
    // The gameplay panel shows the stored scheme's widgets.
    enterFile("level1");
    EXPECT_TRUE(shown("/Canvas/Tilt1"));
    EXPECT_FALSE(shown("/Canvas/Manual1"));
    EXPECT_FALSE(shown("/Canvas/Joystick"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);  // still muted
}

TEST_F(MenuFiles, TheStartMenuLeadsThroughTheThirdListBackToTheHub) {
    enterFile("StartMenu");
    EXPECT_EQ(prefs::get(keys::Sound), "enabled");
    click("/Canvas/Play");
    frames(1);
    ASSERT_EQ(active(), "LevelsMenu");
    click("/Canvas/Buttons/Level3");
    EXPECT_TRUE(shown("/Canvas/Loading"));
    EXPECT_GE(runUntilScene("MainMenu", 60), 0);
}


// The game's own main menu: the back key closes the dialog on top of the home
// screen and only then offers the exit panel.
TEST_F(MenuFiles, BackOnADialogClosesItAndNeverOpensTheExitBeneath) {
    engine.scenes().setSource(std::make_shared<FileSceneSource>(defaultContentDir()));
    engine.scenes().setBuild(contentBuild());
    enter("MainMenu");
    frames(2);
    auto back = [&] {
        frames(2);
        Input::injectKeyPress(Key::Escape);
        frames(1);
    };
    for (const char* dialog : {"/Canvas/Settings", "/Canvas/Pilot", "/Canvas/Shop"}) {
        SCOPED_TRACE(dialog);
        at(dialog).setActive(true);
        back();
        EXPECT_FALSE(shown(dialog));
        EXPECT_FALSE(shown("/Canvas/Exit"));
        EXPECT_TRUE(shown("/Canvas/Home"));
    }
    back();
    EXPECT_TRUE(shown("/Canvas/Exit"));
    back();
    EXPECT_FALSE(shown("/Canvas/Exit"));
    EXPECT_TRUE(shown("/Canvas/Home"));
}


// A level chosen on a fresh profile: a small-plane level starts with small
// plane 0 stored, a big-plane level leaves the small plane unset; a farming
// level's start shows its loading shade alone.
TEST_F(MenuFiles, AChosenLevelSetsUpThePlanePanelForItsPlane) {
    engine.scenes().setSource(std::make_shared<FileSceneSource>(defaultContentDir()));
    engine.scenes().setBuild(contentBuild());
    for (int level : {3, 5}) {
        SCOPED_TRACE(level);
        profile = Profile::open(":memory:");
        Profile::setCurrent(profile.get());
        enter("MainMenu");
        frames(2);
        at("/GuiManagers").getComponent<HubPanels>()->selectLevel(level);
        frames(1);
        EXPECT_EQ(prefs::has(keys::planselectedsmall), level == 3);
        EXPECT_EQ(prefs::get(keys::planselectedsmall, -1), level == 3 ? 0 : -1);
    }
    // From the mode list: no plane, and nothing of the hangar behind the shade.
    at("/Canvas/LevelStart").getComponent<PlanePanel>()->startChosenLevel(5);
    ASSERT_EQ(LevelChoice::chosenFrom, LevelChoice::LevelList::Mode);
    EXPECT_TRUE(shown("/Canvas/LevelStart/Loading"));
    for (const char* part : {"/Canvas/LevelStart/Title", "/Canvas/LevelStart/BigPlanes", "/Canvas/LevelStart/LeftColumn",
                             "/Canvas/LevelStart/Start"})
        EXPECT_FALSE(at(part).activeInHierarchy()) << part;
}

}  // namespace
}  // namespace glb::test
