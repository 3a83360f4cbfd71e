// The hub's menu panels (GuiManagers) and the start menu (Mainmenu): arrival,
// the return request, the flight pages, the back key, the panel commands, the
// level buttons with the plane rule, free cash, store links and quitting.
#include "game/frontend/hub_camera.h"
#include "game/frontend/menu_hub.h"
#include "game/frontend/menu_start.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

using List = LevelChoice::LevelList;

// Non-owning handles into the hub scene built last. buildHub overwrites every one of them, and it
// runs again on each entry to the scene, so a pointer copied out of here before an enter call must
// not be used after it.
struct HubScene {
    HubPanels* gm = nullptr;
    SceneObject* panels[HubPanels::kPanels] = {};
    SceneObject* backdrop = nullptr;
    SceneObject* settings = nullptr;
    SceneObject* pages[3] = {};
    SceneObject* big = nullptr;
    SceneObject* small = nullptr;
    Text* counter = nullptr;
};

// A flight level button as the pages hold it: lock overlay, label, marker,
// all three placed on, and the button not clickable.
SceneObject& levelButton(Scene& s, SceneObject& page, int i) {
    // The order of creation is a contract: the page reader finds the lock as child 0 and the
    // marker as child 2. Nothing is switched off here, so a button that the menu never touches
    // reads as '#', which tells it apart from one the menu locked with its marker cleared, 'x'.
    SceneObject& b = s.createObject("Level" + std::to_string(i + 1), &page);
    b.addComponent<Button>()->interactable = false;
    s.createObject("Lock", &b);
    s.createObject("Label", &b);
    s.createObject("Marker", &b);
    return b;
}

void buildHub(Scene& s, HubScene& h) {
    SceneObject& canvas = s.createObject("Canvas");
    // One name per panel index, in the order of the HubPanels constants. The tests print these
    // indices, so "0" is Home, "1" Selection, "2" Exit and "4" LevelStart; reordering the names
    // alone would leave the results as they are but mislabel the objects.
    const char* names[] = {"Home", "Selection", "Exit", "Other", "LevelStart"};
    for (int i = 0; i < HubPanels::kPanels; ++i) {
        h.panels[i] = &s.createObject(names[i], &canvas);
        h.panels[i]->setActive(i == HubPanels::kHome);
    }
    // Off at the start, so a test that finds it on knows that the menu switched it on.
    h.backdrop = &s.createObject("Backdrop", &canvas);
    h.backdrop->setActive(false);
    h.settings = &s.createObject("Settings", &canvas);
    h.settings->setActive(false);
    for (int p = 0; p < 3; ++p) {
        // The pages hang under the selection panel, which starts inactive. Checks on their parts
        // therefore have to use activeSelf, since nothing below that panel is active in the
        // hierarchy until it opens.
        h.pages[p] = &s.createObject("Page" + std::to_string(p + 1), h.panels[HubPanels::kSelection]);
        for (int i = 0; i < HubPanels::kPageButtons; ++i) levelButton(s, *h.pages[p], i);
    }
    h.big = &s.createObject("BigPlanes", h.panels[HubPanels::kLevelStart]);
    h.small = &s.createObject("SmallPlanes", h.panels[HubPanels::kLevelStart]);
    h.counter = s.createObject("FreeCashCounter", &canvas).addComponent<Text>();

    SceneObject& o = s.createObject("GuiManagers");
    HubPanels* gm = o.addComponent<HubPanels>();
    // Filled in the same order as the array, so that a position in the component's list and a
    // position in h.panels name the same panel.
    for (SceneObject* p : h.panels) gm->panels.emplace_back(p);
    gm->settingsPanel = h.settings;
    gm->flightPage1 = h.pages[0];
    gm->flightPage2 = h.pages[1];
    gm->flightPage3 = h.pages[2];
    gm->backdrop = h.backdrop;
    gm->bigPlaneGroup = h.big;
    gm->smallPlaneGroup = h.small;
    gm->freeCashCounterText = h.counter;
    h.gm = gm;
}

// Registers the builder for "MainMenu" once; each enter then runs it and refills h. Whatever must
// be in place on arrival, such as stored values, the ads manager or the sound player, has to be
// prepared before enter is called.
class Hub : public MenuTest {
protected:
    Hub() {
        sceneFor("MainMenu", [this](Scene& s) { buildHub(s, h); });
    }
    // Which panels of Guipanels are shown, as their indices ("0", "14", ...).
    std::string shownPanels() {
        // Reads each panel's own flag and joins the indices in rising order: home and level start
        // together give "04", and no panel at all gives an empty string.
        std::string out;
        for (int i = 0; i < HubPanels::kPanels; ++i)
            if (h.panels[i]->activeSelf()) out += std::to_string(i);
        return out;
    }
    // A flight page as one character per button: '#' locked with its marker
    // on, 'x' locked, 'o' open, 'M' open with the marker on. A button counts
    // as open only when it is clickable and its lock overlay is off.
    std::string page(int p) {
        std::string out;
        for (int i = 0; i < HubPanels::kPageButtons; ++i) {
            SceneObject* b = h.pages[p]->child(i);
            const bool clickable = b->getComponent<Button>()->interactable;
            const bool lockOff = !b->child(0)->activeSelf();
            // The character below is taken from the clickable flag alone, so this check is what
            // catches a button whose lock overlay disagrees with it.
            EXPECT_EQ(clickable, lockOff) << "page " << p + 1 << " button " << i;
            const bool marker = b->child(2)->activeSelf();
            out += clickable ? (marker ? 'M' : 'o') : (marker ? '#' : 'x');
        }
        return out;
    }
    std::string pages() { return page(0) + " " + page(1) + " " + page(2); }

    HubScene h;
};

TEST_F(Hub, ArrivalInstallsTheCounterResumesTimeAndArrangesTheBanners) {
    adsManager();
    soundPlayer();
    // All three must be up beforehand, or the later "TC " would not prove that arrival hid the
    // top-left and medium ones.
    ASSERT_EQ(banners(), "TL TC M ");  // loaded banners show themselves
    // Stopped on purpose, so that the scale of 1 found below can only come from the arrival.
    Time::setTimeScale(0.f);
    enter("MainMenu");
    EXPECT_EQ(prefs::get(keys::freecashCOUNTER), 2);
    // Checking the key itself shows that arrival stored the value; a reading of 0 alone could also
    // be the default of a missing entry.
    EXPECT_TRUE(profile->hasKey("chechstatus"));
    EXPECT_EQ(prefs::get(keys::chechstatus), 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(h.backdrop->activeSelf());
    EXPECT_EQ(shownPanels(), "0");
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(banners(), "TC ");
    // Every frame the counter shows the stored count.
    prefs::set(keys::freecashCOUNTER, -1);
    frames(1);
    EXPECT_EQ(h.counter->text, "-1");
}

TEST_F(Hub, AnExistingFreeCashCounterIsKept) {
    // Zero is a used-up counter, not a missing one. If arrival treated the two alike, each visit
    // to the hub would bring the count back to 2.
    prefs::set(keys::freecashCOUNTER, 0);
    enter("MainMenu");
    frames(1);
    EXPECT_EQ(prefs::get(keys::freecashCOUNTER), 0);
    EXPECT_EQ(h.counter->text, "0");
}

TEST_F(Hub, TheReturnRequestOpensTheSelectionPanelOnlyAfterAFlightMission) {
    struct Case {
        int completNext;
        List from;
        const char* panels;
        int after;
        int clicks;
    };
    // Only the pair of 10 and the flight list is a request for this menu: it opens panel 1, clicks
    // once and stores 0 so that the next arrival stays at home. In the other rows the stored
    // number must come through unchanged.
    const Case cases[] = {
        {10, List::Flight, "1", 0, 1},
        {10, List::Mode, "0", 10, 0},   // the mode level list's request: CameraClass answers it
        {100, List::Flight, "0", 100, 0},  // already consumed
        {0, List::Flight, "0", 0, 0},
        {20, List::Flight, "0", 20, 0},    // the launch value
    };
    soundPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE("completNext " + std::to_string(c.completNext));
        prefs::set(keys::completNext, c.completNext);
        LevelChoice::chosenFrom = c.from;
        // Cleared before the entry and not after it, because the click being counted is made
        // during arrival.
        AudioRecorder::clear();
        enter("MainMenu");
        EXPECT_EQ(shownPanels(), c.panels);
        EXPECT_TRUE(h.backdrop->activeSelf());
        EXPECT_EQ(prefs::get(keys::completNext), c.after);
        EXPECT_EQ(clicks(), c.clicks);
    }
}

// With both halves of the hub in the scene, in either order, the return
// request opens the list the level was chosen on, and only that one.
TEST_F(Hub, TheReturnOpensTheListTheLevelCameFromWhicheverHalfStartsFirst) {
    struct Case {
        bool cameraFirst;
        List from;
        bool modeList;
        const char* panels;
        int after;
    };
    // Both halves read the same stored 10, so whichever starts first must leave a request meant
    // for the other alone. The final value shows who answered: 0 comes from the flight menu and
    // 100 from the showroom camera.
    const Case cases[] = {
        {true, List::Flight, false, "1", 0},
        {false, List::Flight, false, "1", 0},
        {true, List::Mode, true, "0", 100},
        {false, List::Mode, true, "0", 100},
    };
    SceneObject* modeList = nullptr;
    bool cameraFirst = true;
    // Replaces the builder the fixture registered. It holds references to locals of this test, so
    // the scene may be entered only while the test body runs, and cameraFirst has to be set before
    // each enter to take effect.
    sceneFor("MainMenu", [&](Scene& s) {
        auto camera = [&] {
            ShowroomCamera* c = s.createObject("ShowroomCamera").addComponent<ShowroomCamera>();
            for (int i = 0; i < 5; ++i) {
                SceneObject& p = s.createObject("HubPanel" + std::to_string(i));
                p.setActive(i == 4);  // the showroom's home
                c->hubPanels.emplace_back(&p);
                if (i == 1) modeList = &p;
            }
        };
        if (cameraFirst) camera();
        buildHub(s, h);
        if (!cameraFirst) camera();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cameraFirst ? "camera first, " : "menu first, ") +
                     (c.from == List::Flight ? "flight" : "mode list"));
        cameraFirst = c.cameraFirst;
        LevelChoice::chosenFrom = c.from;
        prefs::set(keys::completNext, 10);
        enter("MainMenu");
        EXPECT_EQ(modeList->activeSelf(), c.modeList);
        EXPECT_EQ(shownPanels(), c.panels);
        EXPECT_EQ(prefs::get(keys::completNext), c.after);
    }
}

TEST_F(Hub, FlightPagesOpenExactlyTheLevelsThatLevels0Allows) {
    struct Case {
        int levels0;
        const char* pages;
    };
    // A stored n opens levels 1 to n + 1 and marks the last of them, at button n % 5 of page n /
    // 5, counting from zero. For 9 that is button 4 of page 1, hence "ooooo ooooM". Pages after
    // the marked one are left untouched and so stay '#'.
    const Case cases[] = {
        {0, "Mxxxx ##### #####"},   // only level 1, marked
        {3, "oooMx ##### #####"},
        {4, "ooooM ##### #####"},
        {5, "ooooo Mxxxx #####"},   // page 1 fully open, level 6 open and marked
        {9, "ooooo ooooM #####"},
        {10, "ooooo ooooo Mxxxx"},
        {14, "ooooo ooooo ooooM"},  // all open, the marker stays on level 15
        {15, "##### ##### #####"},  // beyond the record: as the scene placed them
        {-3, "xxxxx ##### #####"},  // a damaged slot opens nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levels0 " + std::to_string(c.levels0));
        prefs::set(keys::levelsSlot, 0, c.levels0);
        enter("MainMenu");
        EXPECT_EQ(pages(), c.pages);
    }
}

TEST_F(Hub, FlightPagesStopAtTheirLastButton) {
    // A page with fewer buttons than the slot allows, and buttons without a marker.
    sceneFor("MainMenu", [this](Scene& s) {
        buildHub(s, h);
        while (h.pages[1]->childCount() > 2) h.pages[1]->child(2)->setParent(nullptr);
        // Page 2 now holds two buttons, for levels 6 and 7, and the second has lost child 2, so
        // code that reaches for a marker must cope with its absence.
        h.pages[1]->child(1)->child(2)->setParent(nullptr);
        (void)s;
    });
    // A value of 9 asks for five open buttons on page 2, with the marker on the fifth, which is
    // more than the page still has.
    prefs::set(keys::levelsSlot, 0, 9);
    enter("MainMenu");
    EXPECT_EQ(page(0), "ooooo");
    // The checks go button by button because the page helper reads a full row and a marker on each
    // button, and this page has neither.
    ASSERT_EQ(h.pages[1]->childCount(), 2);
    EXPECT_TRUE(h.pages[1]->child(1)->getComponent<Button>()->interactable);
    EXPECT_FALSE(h.pages[1]->child(1)->child(0)->activeSelf());
}

TEST_F(Hub, TheBackKeyOpensAndClosesTheExitPanelFromTheHomePanelOnly) {
    soundPlayer();
    enter("MainMenu");
    auto back = [this] {
        Input::injectKeyPress(Key::Escape);
        frames(2);
    };
    back();
    EXPECT_EQ(shownPanels(), "2");
    back();
    EXPECT_EQ(shownPanels(), "0");
    h.gm->onPanelButton("Play");
    // Play makes a click of its own; clearing after it leaves the count of 0 below to the back key
    // alone.
    AudioRecorder::clear();
    back();
    EXPECT_EQ(shownPanels(), "1");  // any other panel: nothing
    EXPECT_EQ(clicks(), 0);
}

TEST_F(Hub, PanelCommandsShowTheirPanelAndTheInterstitialsWhereTheyBelong) {
    struct Case {
        const char* command;
        int currentLevel;
        const char* panels;
        bool interstitial;
    };
    // Besides the panels, the rows pin the interstitial rule: leaving the level list asks for one
    // at level 0, while "No" does so at level 2 but not at 0 or 1.
    const Case cases[] = {
        {"Play", 0, "1", false},
        {"Exit", 0, "2", false},
        {"Back", 0, "0", false},
        {"BackFromSelection", 0, "1", false},  // a flight mission's start: back to the flight pages
        {"BackFromLevels", 0, "0", true},
        {"No", 0, "0", false},  // right after launch: no interstitial
        {"No", 1, "0", false},
        {"No", 2, "0", true},
        {"nonsense", 0, "4", false},  // unknown: nothing, not even the click
    };
    adsManager();
    soundPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " at level " + std::to_string(c.currentLevel));
        enter("MainMenu");
        // Each command starts from a state that no valid command leaves behind, with only panel 4
        // on and the backdrop off. A result of "4" with the backdrop still off therefore means
        // that nothing happened.
        h.panels[0]->setActive(false);
        h.panels[4]->setActive(true);
        h.backdrop->setActive(false);
        // Set after the entry and before the command, because "No" depends on the level and
        // "BackFromSelection" on the list it was chosen from.
        LevelChoice::currentLevel = c.currentLevel;
        LevelChoice::chosenFrom = LevelChoice::LevelList::Flight;
        AudioRecorder::clear();
        h.gm->onPanelButton(c.command);
        EXPECT_EQ(shownPanels(), c.panels);
        EXPECT_EQ(h.backdrop->activeSelf(), std::string(c.panels) != "4");
        EXPECT_EQ(clicks(), std::string(c.command) == "nonsense" ? 0 : 1);
        EXPECT_EQ(fullScreenOpens(), c.interstitial);
        // The ads manager outlives the scene change, so an ad left open here would still be
        // showing in the next case and spoil its result.
        if (fullScreenShowing()) {
            net().closeFullScreenAd();
            frames(kAdLatency + 2);  // closed, and a fresh interstitial loaded
        }
    }
}

TEST_F(Hub, ALevelButtonMakesItTheCurrentLevelWithItsPlaneGroup) {
    struct Case {
        int level;
        bool big;
    };
    // The big-plane levels are scattered and do not form a range: 1, 5, 8 and 15 are big, while
    // their neighbours 4, 7, 9 and 14 are small. Levels missing from the table, such as 2, are not
    // pinned by it.
    const Case cases[] = {{1, true}, {3, false}, {4, false}, {5, true}, {7, false}, {8, true},
                          {9, false}, {13, false}, {14, false}, {15, true}};
    soundPlayer();
    enter("MainMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Returns from the level start panel of the previous case to the flight pages, so each
        // choice is made with the selection panel open.
        h.gm->onPanelButton("Play");
        // Reset so that the 1 read afterwards must have been written by this choice and not by an
        // earlier case.
        prefs::set(keys::onebool, 0);
        AudioRecorder::clear();
        h.gm->selectLevel(c.level);
        EXPECT_EQ(LevelChoice::currentLevel, c.level);
        EXPECT_EQ(prefs::get(keys::lvlnum_selected), c.level);
        EXPECT_EQ(prefs::get(keys::onebool), 1);
        EXPECT_EQ(LevelChoice::flownWithBigPlane, c.big);
        EXPECT_EQ(h.big->activeSelf(), c.big);
        EXPECT_EQ(h.small->activeSelf(), !c.big);
        EXPECT_EQ(shownPanels(), "4");
        EXPECT_TRUE(h.backdrop->activeSelf());
        EXPECT_EQ(clicks(), 1);
    }
}

TEST_F(Hub, TheLevelButtonRemembersWhichListItWasOn) {
    enter("MainMenu");
    h.gm->onPanelButton("Play");  // the flight pages are on the selection panel
    // The call carries no list, only a number. The menu infers the list from whether the selection
    // panel is on at that moment, so the same level 2 gives Flight here and Mode further down.
    h.gm->selectLevel(2);
    EXPECT_EQ(LevelChoice::chosenFrom, List::Flight);
    // The mode level list is CameraClass's; the selection panel is off then.
    h.gm->onPanelButton("Back");
    h.gm->selectLevel(2);
    EXPECT_EQ(LevelChoice::chosenFrom, List::Mode);
    // The level start panel keeps home as it was (only panels 1..3 are hidden).
    EXPECT_EQ(shownPanels(), "04");
    // Its back button returns to the mode level list, which is still open
    // under it: no flight pages come up.
    h.gm->onPanelButton("BackFromSelection");
    // Home is hidden along with the level start panel, unlike the flight case, where the same
    // command ends on "1".
    EXPECT_EQ(shownPanels(), "");
    EXPECT_TRUE(h.backdrop->activeSelf());
}

TEST_F(Hub, ThePlaneRuleIsAppliedForTheCurrentLevelOnArrival) {
    LevelChoice::currentLevel = 9;
    // Given the wrong value for level 9 on purpose; arrival has to recompute it from the current
    // level instead of trusting what the last flight left.
    LevelChoice::flownWithBigPlane = true;
    enter("MainMenu");
    EXPECT_FALSE(LevelChoice::flownWithBigPlane);
    EXPECT_FALSE(h.big->activeSelf());
    EXPECT_TRUE(h.small->activeSelf());
    LevelChoice::currentLevel = 0;  // launch: a big plane
    enter("MainMenu");
    EXPECT_TRUE(LevelChoice::flownWithBigPlane);
    EXPECT_TRUE(h.big->activeSelf());
}

TEST_F(Hub, FreeCashButtonsArmTheRewardAndAskForTheVideoAsTheCounterAllows) {
    struct Case {
        bool newButton;
        int counter;
        bool video;
        int counterAfter;
    };
    // The first button plays a video only while the counter is above zero. The second first lifts
    // anything lower to exactly 1, so -4 becomes 1 and not -3, and then plays. Asking for the
    // video does not spend the counter: 2 stays 2.
    const Case cases[] = {
        {false, 2, true, 2},
        {false, 0, false, 0},   // the counter is used up: no video
        {false, -1, false, -1},
        {true, 1, true, 1},
        {true, 0, true, 1},     // the second button refills a used-up counter to 1
        {true, -4, true, 1},
    };
    adsManager();
    soundPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newButton ? "watchfreeCashNEW" : "watchfreeCash") + " with " +
                     std::to_string(c.counter));
        enter("MainMenu");
        // Written after the entry, so the case does not depend on what arrival does to the
        // counter.
        prefs::set(keys::freecashCOUNTER, c.counter);
        prefs::set(keys::freecash, 0);
        AudioRecorder::clear();
        c.newButton ? h.gm->watchFreeCashVideoTopUp() : h.gm->watchFreeCashVideo();
        EXPECT_EQ(prefs::get(keys::freecash), 10);  // armed either way
        EXPECT_EQ(prefs::get(keys::freecashCOUNTER), c.counterAfter);
        EXPECT_EQ(clicks(), 1);
        bool rewarded = false;
        // Gives the ad up to three looks, with one frame run after each, and counts only the
        // rewarded format, so another kind of ad on screen cannot satisfy the check.
        for (int i = 0; i < 3 && !rewarded; ++i, frames(1))
            for (const ads::OnScreenAd& a : net().onScreen()) rewarded |= a.format == ads::AdFormat::Rewarded;
        EXPECT_EQ(rewarded, c.video);
        if (rewarded) {
            net().closeFullScreenAd();  // closed early: nothing paid
            frames(kAdLatency + 2);
        }
    }
}

TEST_F(Hub, StoreLinksOpenTheirPagesAndYesQuits) {
    soundPlayer();
    enter("MainMenu");
    struct Case {
        const char* op;
        const char* arg;
        const char* opened;  // "" = nothing
        int clicks;
    };
    // Panel commands and links go through different calls but leave the same kind of record: "url
    // " and the address, or "quit". The lower-case "rate" matches no link and gets no click
    // either.
    const Case cases[] = {
        {"Openlinks", "Rate", "url https://store.example/this-game", 1},
        {"Openlinks", "more", "url https://store.example/developer", 1},
        {"Openlinks", "rate", "", 0},  // texts are exact
        {"GuiButtons", "ppolicy", "url https://store.example/privacy", 1},
        {"GuiButtons", "Yes", "quit", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.arg);
        // Emptied for each row, since the check reads the last record and an old one would hide a
        // link that opened nothing.
        outside.clear();
        AudioRecorder::clear();
        if (std::string(c.op) == "Openlinks") h.gm->openLink(c.arg);
        else h.gm->onPanelButton(c.arg);
        EXPECT_EQ(outside.empty() ? std::string() : outside.back(), c.opened);
        EXPECT_EQ(clicks(), c.clicks);
    }
}

TEST_F(Hub, AStorePageThatIsNotSetOpensNothingAndSaysSo) {
    // Replaces the fixture's store addresses with an empty one and one that is not a web address;
    // both must be refused and logged under their setting's name. The j delimiter is needed
    // because the text contains a parenthesis followed by a quote, which would end a plain raw
    // string.
    settings::loadText(R"j({"store": {"rate": "", "developer": "javascript:alert(1)"}})j");
    enter("MainMenu");
    h.gm->openLink("Rate");
    h.gm->openLink("more");
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(log.count("store.rate"), 1);
    EXPECT_EQ(log.count("store.developer"), 1);
}

TEST_F(Hub, TheSettingsButtonShowsThePanelThenClicks) {
    soundPlayer();
    enter("MainMenu");
    h.gm->openSettings();
    EXPECT_TRUE(h.settings->activeSelf());
    EXPECT_EQ(clicks(), 1);
    // This call adds the second click and leaves home as the only one of the five panels shown.
    h.gm->backFromLevel();
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(shownPanels(), "0");
}

// -- Mainmenu ---------------------------------------------------------------------------

class StartMenu : public MenuTest {
protected:
    StartMenu() {
        // The start menu's scene name has a space, unlike the hub's "MainMenu". The builder
        // refills both pointers on entry, so they are null until a test enters the scene.
        sceneFor("Main Menu", [this](Scene& s) {
            quit = &s.createObject("QuitPanel");
            quit->setActive(false);
            menu = s.createObject("Mainmenu").addComponent<QuitPanelStartMenu>();
            menu->quitPanel = quit;
        });
    }
    SceneObject* quit = nullptr;
    QuitPanelStartMenu* menu = nullptr;
};

TEST_F(StartMenu, ArrivalArrangesTheBanners) {
    adsManager();
    // Leaves exactly the opposite of the expected result, so arrival has to hide the top-centre
    // banner as well as show the other two.
    AdController::instance().hideBanner(AdController::Slot::Medium);
    AdController::instance().hideBanner(AdController::Slot::TopLeft);
    ASSERT_EQ(banners(), "TC ");
    enter("Main Menu");
    EXPECT_EQ(banners(), "TL M ");
}

TEST_F(StartMenu, TheBackKeyTogglesTheQuitPanelAndNoClosesIt) {
    soundPlayer();
    enter("Main Menu");
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_TRUE(quit->activeSelf());
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_FALSE(quit->activeSelf());
    // The third press opens the panel again, so that the cancel below has something to close.
    Input::injectKeyPress(Key::Escape);
    frames(2);
    Time::setTimeScale(0.f);
    menu->cancelQuit();
    EXPECT_FALSE(quit->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(outside.empty());
    // Quitting from here is silent, whereas the hub's "Yes" makes a click.
    menu->confirmQuit();
    EXPECT_EQ(outside, std::vector<std::string>{"quit"});
    EXPECT_EQ(clicks(), 0);
}

TEST_F(StartMenu, PlayLeadsToTheThirdLevelListAndRateOpensTheStore) {
    soundPlayer();
    enter("Main Menu");
    menu->openRatePage();
    EXPECT_EQ(outside, std::vector<std::string>{"url https://store.example/this-game"});
    menu->play();
    // One click from the rate button and one from play.
    EXPECT_EQ(clicks(), 2);
    // The new scene becomes active only once a frame has run, so it cannot be checked straight
    // after play.
    frames(1);
    EXPECT_EQ(active(), "LevelsMenu");
}

}  // namespace
}  // namespace glb::test
