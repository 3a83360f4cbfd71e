// The race menu: the return to the race list, the race buttons' loading
// screen, interstitial and load, the back key and the "back" button, the
// cycle buttons; the race list's locks; the barrier.
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "game/farming/camera_follow.h"
#include "game/racing/race_menu.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// The menu is driven as its buttons would drive it, through Buttons() with a name and
// Levelselection() with a number. The tests then look at which panels are active and which
// viewpoint the chase camera targets.
class RaceMenuTest : public MenuTest {
protected:
    // The title and the menu start visible and the other four panels hidden, the state in which a
    // player first meets the menu. The viewpoints are plain objects that the tests compare by
    // pointer.
    void build(Scene& s) {
        title = &panel(s, "Title");
        menuPanel = &panel(s, "Menu");
        levels = &panel(s, "Levels", nullptr, false);
        exitPanel = &panel(s, "Exit", nullptr, false);
        loading = &panel(s, "Loading", nullptr, false);
        cyclesPanel = &panel(s, "Cycles", nullptr, false);
        // Sits on the panel itself, so it can react to the panel opening by whatever route. The
        // last test depends on this.
        cyclesPanel->addComponent<RaceCycleAds>();
        for (int i = 0; i < 3; ++i) views[i] = &panel(s, "CamPos" + std::to_string(i + 1));
        SceneObject& cam = s.createObject("Camera");
        chase = cam.addComponent<MenuChaseCamera>();
        chase->target = views[0];
        menu = s.createObject("GameMenu").addComponent<RaceMenu>();
        menu->Tittle = title;
        menu->MenuPenal = menuPanel;
        menu->LevelSelection = levels;
        menu->ExitPenal = exitPanel;
        menu->Loading = loading;
        menu->CycleSelection = cyclesPanel;
        menu->cam1 = &cam;
        menu->CamPos1 = views[0];
        menu->CamPos2 = views[1];
        menu->CamPos3 = views[2];
    }
    // May be called more than once in a test: a further call builds the scene again, and the
    // member pointers then refer to the new objects. GamePlay is left empty because the tests
    // using this need only its name as the active scene.
    void start() {
        sceneFor("GameLiveMenu", [this](Scene& s) { build(s); });
        sceneFor("GamePlay", [](Scene&) {});
        enter("GameLiveMenu");
        frames(1);
    }
    static bool on(SceneObject* o) { return o && o->activeSelf(); }

    SceneObject *title = nullptr, *menuPanel = nullptr, *levels = nullptr, *exitPanel = nullptr, *loading = nullptr,
                *cyclesPanel = nullptr;
    SceneObject* views[3] = {};
    MenuChaseCamera* chase = nullptr;
    RaceMenu* menu = nullptr;
};

TEST_F(RaceMenuTest, BackFromARaceOpensTheRaceListOnceAtTheThirdViewpoint) {
    soundPlayer();
    // 10 marks a return from a race. The menu is expected to change it to 20 as it opens the list,
    // which is why the second start() shows the title again.
    prefs::set(keys::completNext, 10);
    start();
    EXPECT_TRUE(on(levels));
    EXPECT_FALSE(on(title));
    EXPECT_FALSE(on(menuPanel));
    EXPECT_EQ(chase->target.get(), views[2]);
    EXPECT_EQ(prefs::get(keys::completNext), 20);
    start();
    EXPECT_TRUE(on(title)) << "the next entry shows the title again";
    EXPECT_FALSE(on(levels));
    EXPECT_EQ(chase->target.get(), views[0]);
}

TEST_F(RaceMenuTest, ARaceButtonShowsLoadingThenTheInterstitialThenTheRace) {
    soundPlayer();
    adsManager();
    start();
    menu->Buttons("play");
    menu->Buttons("CycleRed");
    // Taken just before the press, so that the load time can be measured from it in frames.
    const int64_t pressed = engine.frame();
    menu->Levelselection(6);
    EXPECT_TRUE(on(loading));
    EXPECT_EQ(LevelChoice::currentLevel, 6) << "the race played is the one chosen";
    EXPECT_EQ(RaceMenu::chosenLevel, 6);
    // 85 frames are about 1.4 seconds, just short of the 90 at which the interstitial is due.
    frames(85);
    EXPECT_FALSE(fullScreenShowing());
    EXPECT_TRUE(fullScreenOpens(8)) << "the interstitial about 1.5 s after the press";
    while (active() == "GameLiveMenu" && engine.frame() - pressed < 400) frames(1);
    EXPECT_EQ(active(), "GamePlay");
    // Four seconds are 240 frames, with 4 allowed either way. The limit of 400 in the loop above
    // keeps a race that never loads from hanging the test.
    EXPECT_NEAR(static_cast<double>(engine.frame() - pressed), 4.0 * 60.0, 4.0) << "the race loads 4 s after the press";
}

TEST_F(RaceMenuTest, TheBackKeyOpensTheExitConfirmationAndClosesItAgain) {
    soundPlayer();
    start();
    // Counted from here because opening the menu may already have made sounds.
    const int before = clicks();
    Input::injectKeyPress(Key::Escape);
    frames(1);
    EXPECT_TRUE(on(exitPanel));
    EXPECT_FALSE(on(menuPanel));
    EXPECT_FALSE(on(title));
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_FALSE(on(exitPanel));
    EXPECT_TRUE(on(menuPanel));
    EXPECT_TRUE(on(title));
    EXPECT_EQ(clicks(), before) << "the key makes no click";
}

TEST_F(RaceMenuTest, BackFromTheCyclesOrTheRaceListReturnsToTheMenu) {
    soundPlayer();
    start();
    menu->Buttons("play");
    EXPECT_TRUE(on(cyclesPanel));
    EXPECT_EQ(chase->target.get(), views[1]);
    // The key leaves the cycles alone; the button goes back.
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_TRUE(on(cyclesPanel));
    // The cycles panel has to survive the key above, or this press would prove nothing.
    menu->Buttons("back");
    EXPECT_TRUE(on(menuPanel));
    EXPECT_FALSE(on(cyclesPanel));
    EXPECT_EQ(chase->target.get(), views[0]);
    // The race list is reached through the cycles panel, so a cycle has to be chosen before the
    // key can be tried there.
    menu->Buttons("play");
    menu->Buttons("CycleBlue");
    EXPECT_TRUE(on(levels));
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_FALSE(on(levels));
    EXPECT_TRUE(on(menuPanel));
    EXPECT_EQ(chase->target.get(), views[0]);
}

// The two numberings differ: red is 1 for the race but 2 in the menu's key, blue is 2 and 1,
// yellow 3 and 4, green 4 and 3. One must not be used in place of the other.
TEST_F(RaceMenuTest, CycleButtonsStoreTheRacesCycleAndTheMenusOwnNumber) {
    struct Case {
        const char* button;
        int cycle, stored;
    } cases[] = {{"CycleRed", 1, 2}, {"CycleBlue", 2, 1}, {"CycleYellow", 3, 4}, {"CycleGreen", 4, 3}};
    soundPlayer();
    start();
    for (const Case& c : cases) {
        // Goes back to the cycles panel, since the choice in the row before left the race list
        // open.
        menu->Buttons("play");
        const int before = clicks();
        menu->Buttons(c.button);
        EXPECT_EQ(RaceChoice::chosenCycle, c.cycle) << c.button;
        EXPECT_EQ(prefs::get(keys::tractorSelect), c.stored) << c.button;
        EXPECT_TRUE(on(levels));
        EXPECT_FALSE(on(cyclesPanel));
        EXPECT_EQ(chase->target.get(), views[2]);
        EXPECT_EQ(clicks(), before + 1);
    }
    // An unknown name has to change nothing, so the choice stays at 4 from the last row.
    menu->Buttons("something else");
    EXPECT_EQ(RaceChoice::chosenCycle, 4);
}

TEST_F(RaceMenuTest, TheRaceListOpensARaceForEachOneWon) {
    struct Case {
        // One race more than the number won is open, up to the ten there are: 0 gives 1, 3 gives
        // 4, and 10 stays at 10.
        int levels, open;
    } cases[] = {{0, 1}, {3, 4}, {10, 10}};
    for (const Case& c : cases) {
        // Stored before the scene is entered, because the list sets its locks when it starts.
        prefs::set(keys::levels, c.levels);
        sceneFor("GameLiveMenu", [](Scene& s) {
            RaceLevelButtons* list = s.createObject("List").addComponent<RaceLevelButtons>();
            for (int i = 0; i < 10; ++i) {
                SceneObject& b = s.createObject("Race" + std::to_string(i + 1));
                // Button and lock are added in the same pass, so index i means the same race in
                // both lists.
                list->buttons.emplace_back(b.addComponent<Button>());
                list->locks.emplace_back(&s.createObject("Lock", &b));
            }
        });
        enter("GameLiveMenu");
        frames(1);
        RaceLevelButtons* list = scene().findComponent<RaceLevelButtons>();
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(list->buttons[i]->interactable, i < c.open) << "levels " << c.levels << ", race " << i + 1;
            EXPECT_EQ(list->locks[i]->activeSelf(), i >= c.open);
        }
    }
}

TEST_F(RaceMenuTest, TheBarrierRisesOncePerEntryAndFallsOnTheWayOut) {
    // Two colliders carry the player tag, as when a rider and a cycle both pass through the zone;
    // the cow has none.
    sceneFor("GamePlay", [](Scene& s) {
        SceneObject& arm = s.createObject("Arm");
        arm.addComponent<Animator>();
        arm.addComponent<BarrierArm>();
        BarrierTrigger* zone = s.createObject("Zone").addComponent<BarrierTrigger>();
        zone->movercheck = &arm;
        SceneObject& rider = s.createObject("Rider");
        rider.setTag("Player");
        rider.addComponent<BoxCollider>();
        SceneObject& other = s.createObject("Other");
        other.setTag("Player");
        other.addComponent<BoxCollider>();
        s.createObject("Cow").addComponent<BoxCollider>();
    });
    enter("GamePlay");
    frames(1);
    BarrierTrigger* zone = scene().findComponent<BarrierTrigger>();
    BarrierArm* arm = scene().findComponent<BarrierArm>();
    Animator* anim = arm->object().getComponent<Animator>();
    auto collider = [&](const char* name) { return scene().findByName(name)->getComponent<BoxCollider>(); };
    // The trigger methods are called directly instead of moving objects through physics, which
    // puts the order of entries and exits in the test's hands.
    zone->onTriggerEnter(*collider("Cow"));
    EXPECT_EQ(arm->direction(), 0.f) << "only the player lifts it";
    zone->onTriggerEnter(*collider("Rider"));
    EXPECT_EQ(arm->direction(), 1.f);
    anim->setFloat("Direction", 0.f);  // so a second lift would show
    zone->onTriggerEnter(*collider("Other"));
    EXPECT_EQ(arm->direction(), 0.f) << "a second player collider while it is up does nothing";
    zone->onTriggerExit(*collider("Rider"));
    EXPECT_EQ(arm->direction(), -1.f);
    // Set back to 0 again, so that a second lowering would show as -1.
    anim->setFloat("Direction", 0.f);
    zone->onTriggerExit(*collider("Other"));
    EXPECT_EQ(arm->direction(), 0.f) << "lowered once";
    zone->onTriggerEnter(*collider("Rider"));
    EXPECT_EQ(arm->direction(), 1.f) << "and up again on the next entry";
}

TEST_F(RaceMenuTest, TheCyclePanelPutsTheMediumBannerAwayHoweverItOpens) {
    adsManager();
    start();
    frames(5);
    // Fatal, because without a banner at the start the later checks for its absence would pass for
    // the wrong reason.
    ASSERT_NE(banners().find("M "), std::string::npos) << "the menu opens with the medium banner up";
    // Opened straight (not through PLAY), the panel still keeps its width clear.
    cyclesPanel->setActive(true);
    frames(2);
    EXPECT_EQ(banners().find("M "), std::string::npos);
    // Closed by hand so that PLAY opens the panel afresh, which tests the usual route as well as
    // the direct one.
    cyclesPanel->setActive(false);
    menu->Buttons("play");
    frames(2);
    EXPECT_TRUE(on(cyclesPanel));
    EXPECT_EQ(banners().find("M "), std::string::npos);
}

}  // namespace
}  // namespace glb::test
