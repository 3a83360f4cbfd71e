// The hub half of CameraClass: the mode choice, the mode level list that opens
// with progress, the highlight of the next level, the banners of each screen,
// the free-cash video and the way back to the menu.
#include "engine/audio/recorder.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "tests/game/hub/hub_fixture.h"

namespace glb::test {
namespace {

using HubModes = HubTest;

bool highlighted(SceneObject* button) {
    Component* c = button->getComponent("maxirotation");
    return c && c->enabled();
}

TEST_F(HubModes, TheModeListOpensTheLevelsOfTheModesSlotAndMarksTheNextOne) {
    if (!Registry::global().find("maxirotation")) GTEST_SKIP() << "the level highlight is not in this build";
    struct Case {
        int storedBefore;  // "modeselectionz" before the press (0: none)
        int pressed;       // modes(pressed)
        int slotValue;     // progress of the mode that ends up stored
        int mode;          // the stored mode afterwards
        int open;          // levels open: buttons 0..open-1
        int marked;        // the highlighted button, -1 for none
    };
    const Case cases[] = {
        {0, 1, 0, 1, 1, 0},    // fresh: level 1 open and marked
        {0, 2, 3, 2, 4, 3},    // three parking levels won: 1..4 open, level 4 marked
        {3, 9, 5, 3, 6, 5},    // not a mode: the stored mode 3 stays and is followed
        {0, 9, 0, 0, 0, -1},   // no mode at all: nothing opens, nothing is marked
        {0, 7, 12, 7, 10, -1}, // past the last button: all open, no mark, no fault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modes(" << c.pressed << ") with mode " << c.storedBefore);
        if (c.storedBefore) prefs::set(keys::modeselectionz, c.storedBefore);
        else profile->setInt("modeselectionz", 0);
        if (c.mode) prefs::set(keys::levelsSlot, c.mode, c.slotValue);
        enterHub(false);
        for (SceneObject* o : hub.lockOverlays) o->setActive(false);
        press([&] { hub.camera->chooseMode(c.pressed); });
        EXPECT_EQ(prefs::get(keys::modeselectionz), c.mode);
        EXPECT_TRUE(hub.hubPanels[1]->activeSelf());
        for (int i : {0, 2, 3, 4}) EXPECT_FALSE(hub.hubPanels[i]->activeSelf()) << i;
        EXPECT_FALSE(hub.modePanel->activeSelf());
        EXPECT_TRUE(hub.backdrop->activeSelf());
        frames(1);
        for (int i = 0; i < kLevelButtons; ++i) {
            EXPECT_EQ(hub.levelOpen(i), i < c.open) << "level " << i + 1;
            // What stays locked: the first eight covered by the press, the rest as they were.
            if (i >= c.open) {
                EXPECT_EQ(hub.lockOverlays[i]->activeSelf(), i < 8) << "overlay " << i;
            }
            EXPECT_EQ(highlighted(hub.levelButtons[i]), i == c.marked) << "mark " << i;
        }
    }
}

TEST_F(HubModes, ProgressWonLaterOpensFurtherFromTheNextFrameAndNothingLocksAgain) {
    prefs::set(keys::modeselectionz, 1);
    enterHub(false);
    press([&] { hub.camera->chooseMode(1); });
    frames(1);
    EXPECT_TRUE(hub.levelOpen(0));
    EXPECT_FALSE(hub.levelOpen(1));
    prefs::set(keys::levelsSlot, 1, 2);
    frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hub.levelOpen(i)) << i;
    EXPECT_FALSE(hub.levelOpen(3));
    // Another mode with less progress does not close what is open.
    prefs::set(keys::modeselectionz, 4);
    frames(1);
    EXPECT_TRUE(hub.levelOpen(2));
}

TEST_F(HubModes, TheListShowsAsManyButtonsAsTheModeHasLevels) {
    if (!Registry::global().find("maxirotation")) GTEST_SKIP() << "the level highlight is not in this build";
    modeLevels = {6, 3, 0};  // modes 1..3; mode 4 has no entry
    struct Case {
        int mode;
        int slotValue;
        int shown;   // buttons (and overlays) on screen: 0..shown-1
        int open;    // levels open among them
        int marked;  // -1 for none
    };
    const Case cases[] = {
        {1, 2, 6, 3, 2},             // three of six open, level 3 marked
        {2, 5, 3, 3, -1},            // a slot past the mode's last level: all three open, no mark
        {3, 0, 0, 0, -1},            // a mode with no levels shows an empty list
        {4, 1, kLevelButtons, 2, 1}, // no entry: every button of the panel
    };
    enterHub(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        prefs::set(keys::levelsSlot, c.mode, c.slotValue);
        press([&] { hub.camera->chooseMode(c.mode); });
        frames(1);
        for (int i = 0; i < kLevelButtons; ++i) {
            EXPECT_EQ(hub.levelButtons[i]->activeSelf(), i < c.shown) << "button " << i;
            if (i < c.shown) {
                EXPECT_EQ(hub.levelOpen(i), i < c.open) << "level " << i + 1;
                EXPECT_EQ(highlighted(hub.levelButtons[i]), i == c.marked) << "mark " << i;
                // A locked level shows its lock again, also one an earlier, shorter mode took away.
                if (i >= c.open) {
                    EXPECT_TRUE(hub.lockOverlays[i]->activeSelf()) << "overlay " << i;
                }
            } else {
                EXPECT_FALSE(hub.lockOverlays[i]->activeSelf()) << "overlay " << i;
            }
        }
        for (SceneObject* b : hub.levelButtons) b->getComponent("maxirotation")->setEnabled(false);
    }
    // Arriving with a mode stored fits the list before anything is pressed.
    prefs::set(keys::modeselectionz, 2);
    enterHub(false);
    for (int i = 0; i < kLevelButtons; ++i) EXPECT_EQ(hub.levelButtons[i]->activeSelf(), i < 3) << i;
}

TEST_F(HubModes, EachScreenPutsUpAndTakesDownItsBanners) {
    using Set = std::set<std::string>;
    struct Screen {
        const char* name;
        std::function<void(ShowroomCamera&)> op;
        Set shows;
        Set hides;
    };
    const Screen screens[] = {
        {"lvlselected",
         [](ShowroomCamera& c) { c.openModePanel(); },
         {"TL", "BR"},
         {"B", "BL", "T", "M", "TR"}},
        {"modes", [](ShowroomCamera& c) { c.chooseMode(1); }, {"TL", "BR", "BL"}, {"TR", "M"}},
        {"backfrm_modes", [](ShowroomCamera& c) { c.backFromModes(); }, {"TL", "TR", "BR", "BL"}, {}},
    };
    const Set all{"TL", "T", "TR", "BL", "B", "BR", "M"};
    enterHub(false);
    frames(3);  // every banner loaded
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        hideAllBanners();
        press([&] { s.op(*hub.camera); });
        EXPECT_EQ(bannersUp(), s.shows);
        showAllBanners();
        press([&] { s.op(*hub.camera); });
        Set left;
        for (const std::string& b : all)
            if (!s.hides.count(b)) left.insert(b);
        EXPECT_EQ(bannersUp(), left);
    }
}

TEST_F(HubModes, BackFromTheModePanelReturnsToTheShowroomHome) {
    enterHub(false);
    press([&] { hub.camera->openModePanel(); });
    ASSERT_TRUE(hub.modePanel->activeSelf());
    press([&] { hub.camera->backFromModes(); });
    EXPECT_TRUE(hub.hubPanels[4]->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(hub.hubPanels[i]->activeSelf()) << i;
    EXPECT_FALSE(hub.modePanel->activeSelf());
    EXPECT_FALSE(hub.backdrop->activeSelf());
}

TEST_F(HubModes, ButtonsClickExceptTheMarkedOnes) {
    enterHub(false);
    struct Row {
        const char* op;
        int clicks;
    };
    const Row rows[] = {
        {"modes", 1}, {"backfrm_modes", 1}, {"closeBuyPanel", 1}, {"Buy1", 1}, {"select", 1},
        {"watchfreeCash", 1}, {"watchfreeCashrewarded", 1},
        {"lvlselected", 0}, {"lockmode", 0}, {"nextv", 0}, {"previousv", 0},
    };
    const TypeInfo& type = Registry::global().of<ShowroomCamera>();
    for (const Row& r : rows) {
        const OpInfo* op = type.op(r.op);
        ASSERT_NE(op, nullptr) << r.op;
        AudioRecorder::clear();
        press([&] { op->call(*hub.camera, OpArg{1}); });
        EXPECT_EQ(clicks(), r.clicks) << r.op;
    }
    // Every vehicle has its buy (1..19) and select (0..19) operation.
    for (int k = 1; k < ShowroomCamera::kVehicles; ++k) {
        EXPECT_NE(type.op("Buy" + std::to_string(k)), nullptr) << k;
        EXPECT_NE(type.op("select" + std::to_string(k)), nullptr) << k;
    }
}

TEST_F(HubModes, FreeCashArmsTheRewardAndAsksForTheVideoWhateverTheCounter) {
    prefs::set(keys::freecashCOUNTER, 0);
    enterHub(false);
    frames(3);
    press([&] { hub.camera->watchFreeCashVideo(); });
    EXPECT_EQ(prefs::get(keys::freecash), 10);
    frames(1);
    EXPECT_TRUE(fullScreenAdUp(ads::AdFormat::Rewarded));
}

TEST_F(HubModes, BackToTheMenuLoadsItAtOnce) {
    enterHub(false);
    for (const char* op : {"SelectionBack", "CarslectionBtn"}) {
        SCOPED_TRACE(op);
        hub.hubPanels[0]->setActive(true);  // marks this copy of the scene
        press([&] { Registry::global().of<ShowroomCamera>().op(op)->call(*hub.camera, OpArg{}); });
        EXPECT_EQ(active(), "MainMenu");
        EXPECT_FALSE(hub.hubPanels[0]->activeSelf()) << "a fresh MainMenu";
    }
}

}  // namespace
}  // namespace glb::test
