// The second farm menu: its dialogues and back key (mainmenuScript), the level
// list's unlocking and its frame-counted loads (lvlslct, LevelSelection), and
// the gate that keeps a level's finish hidden until the field work is done.
#include "game/frontend/second_menu.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// -- mainmenuScript --------------------------------------------------------------------

class SecondMenu : public MenuTest {
protected:
    // The builder lambda stores pointers into the scene it fills, so tests touch these members
    // only after enter() has brought the scene up.
    SecondMenu() {
        sceneFor("Main Menu", [this](Scene& s) {
            // Placed on, as a scene file might leave them, to see arrival hide them.
            loading = &panel(s, "Loading");
            quitDialogue = &panel(s, "Quit");
            helpDialogue = &panel(s, "Help");
            // Unlike the other panels this one starts hidden, so finding it shown after arrival
            // proves that the menu opened it and not the scene.
            selections = &panel(s, "Selections", nullptr, false);
            menu = s.createObject("Menu").addComponent<SecondMenuDialogs>();
            menu->loadingPanel = loading;
            menu->quitDialog = quitDialogue;
            menu->helpDialog = helpDialogue;
            menu->levelDialog = selections;
            menu->quitOpened = true;  // cleared on arrival
        });
    }
    // Leaves the key released at the end, so that back-to-back calls count as separate presses.
    void back() {
        Input::injectKeyPress(Key::Escape);
        frames(2);  // down in the next frame, up in the one after
    }
    SceneObject* loading = nullptr;
    SceneObject* quitDialogue = nullptr;
    SceneObject* helpDialogue = nullptr;
    SceneObject* selections = nullptr;
    SecondMenuDialogs* menu = nullptr;
};

// The stored value is matched exactly: 10 opens the level choice and is used up (10 becomes 0),
// while 20 opens nothing and stays 20. A check for "10 or more" would fail the third case.
TEST_F(SecondMenu, ArrivalHidesTheDialoguesAndOpensTheLevelChoiceAfterAWin) {
    struct Case {
        int succcessful;
        bool choiceShown;
        int after;
    };
    for (const Case& c : {Case{10, true, 0}, Case{0, false, 0}, Case{20, false, 20}}) {
        SCOPED_TRACE("succcessful " + std::to_string(c.succcessful));
        // Has to be stored before enter(), because the menu reads it on arrival.
        prefs::set(keys::succcessful, c.succcessful);
        enter("Main Menu");
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_FALSE(quitDialogue->activeSelf());
        EXPECT_FALSE(helpDialogue->activeSelf());
        EXPECT_FALSE(menu->quitOpened);
        EXPECT_EQ(selections->activeSelf(), c.choiceShown);
        EXPECT_EQ(prefs::get(keys::succcessful), c.after);
    }
}

// The back key toggles on quitOpened, not on what is visible. Traced: opening sets the flag,
// cancelling hides the dialogue but leaves the flag set, the first press clears it with nothing to
// see, the second opens the dialogue and the third closes it.
TEST_F(SecondMenu, TheBackKeyFollowsTheFlagsNotTheDialogues) {
    enter("Main Menu");
    menu->openQuitDialog();
    EXPECT_TRUE(quitDialogue->activeSelf());
    menu->cancelQuit();
    EXPECT_FALSE(quitDialogue->activeSelf());
    EXPECT_TRUE(menu->quitOpened);  // onNO leaves the flag
    back();
    EXPECT_FALSE(quitDialogue->activeSelf());  // the press only flips the flag back
    back();
    EXPECT_TRUE(quitDialogue->activeSelf());
    back();
    EXPECT_FALSE(quitDialogue->activeSelf());

    // An open help dialogue takes the press, and only that one.
    menu->openHelp();
    EXPECT_TRUE(helpDialogue->activeSelf());
    back();
    EXPECT_FALSE(helpDialogue->activeSelf());
    EXPECT_FALSE(quitDialogue->activeSelf());
    EXPECT_FALSE(menu->helpOpened);
    back();
    EXPECT_TRUE(quitDialogue->activeSelf());

    // back() closes help but keeps its flag: the next press is spent on it.
    menu->cancelQuit();
    menu->quitOpened = false;
    menu->openHelp();
    menu->closeHelp();
    back();
    EXPECT_FALSE(quitDialogue->activeSelf());
    back();
    EXPECT_TRUE(quitDialogue->activeSelf());
}

TEST_F(SecondMenu, PlayYesAndMoreAreSilent) {
    soundPlayer();
    enter("Main Menu");
    menu->openLevelDialog();
    EXPECT_TRUE(selections->activeSelf());
    menu->openDeveloperPage();
    menu->confirmQuit();
    // The vector compares order as well as content: the page is opened first, then the quit is
    // requested, and opening the level list adds nothing to it.
    EXPECT_EQ(outside, (std::vector<std::string>{"url https://store.example/developer", "quit"}));
    EXPECT_EQ(clicks(), 0);
}

// -- lvlslct and LevelSelection ---------------------------------------------------------

class SecondList : public MenuTest {
protected:
    // Builds two equal rows of six locked buttons, one driven by the list and one by the unlocker,
    // so that their answers to the same stored count can be compared. With every button locked at
    // the start, an open one must have been opened by its component.
    SecondList() {
        sceneFor("Main Menu", [this](Scene& s) {
            loading = &panel(s, "Loading", nullptr, false);
            lvls = &panel(s, "Levels");
            list = s.createObject("List").addComponent<SecondMenuLevelList>();
            list->loadingPanel = loading;
            list->listPanel = lvls;
            copy = s.createObject("Copy").addComponent<SecondMenuLevelUnlocker>();
            for (int i = 0; i < 6; ++i) {
                Button* b = s.createObject("Level" + std::to_string(i + 1), lvls).addComponent<Button>();
                b->interactable = false;
                buttons.push_back(b);
                list->levelButtons.emplace_back(b);
                Button* c = s.createObject("Copy" + std::to_string(i + 1), lvls).addComponent<Button>();
                c->interactable = false;
                copies.push_back(c);
                copy->levelButtons.emplace_back(c);
            }
        });
    }
    // Gives a row as one character per button, 'o' for open and '#' for locked: a stored count of
    // 2 reads "ooo###".
    static std::string open(const std::vector<Button*>& bs) {
        std::string out;
        for (Button* b : bs) out += b->interactable ? 'o' : '#';
        return out;
    }
    SceneObject* loading = nullptr;
    SceneObject* lvls = nullptr;
    SecondMenuLevelList* list = nullptr;
    SecondMenuLevelUnlocker* copy = nullptr;
    std::vector<Button*> buttons, copies;
};

// A stored count of n opens n + 1 buttons, so 2 opens three and 4 opens five. The list reads the
// count again while it runs; the copy reads it once, which is why the count is stored before
// enter().
TEST_F(SecondList, ButtonsOpenUpToTheStoredCountAndTheCopyKeepsItsStartCount) {
    prefs::set(keys::levels, 2);
    enter("Main Menu");
    frames(1);
    EXPECT_EQ(open(buttons), "ooo###");
    EXPECT_EQ(open(copies), "ooo###");
    prefs::set(keys::levels, 4);
    frames(1);
    EXPECT_EQ(open(buttons), "ooooo#");
    EXPECT_EQ(open(copies), "ooo###");  // the count it read at start
    // A count of 0 would open one button on a fresh list; the five already open show that the list
    // only ever unlocks.
    prefs::set(keys::levels, 0);
    frames(1);
    EXPECT_EQ(open(buttons), "ooooo#");  // never locked again
    prefs::set(keys::levels, 40);
    frames(1);
    EXPECT_EQ(open(buttons), "oooooo");  // a count past the list opens them all
}

// Levels 7 to 10 reuse scenes from the first six. The frame counts run from the first press: a
// second press that restarted the wait would move the request from pressed + 151 to pressed + 156,
// and one that was accepted would store 3 in levelselect.
TEST_F(SecondList, ALevelLoadsItsScene151FramesLaterInTheBackground) {
    struct Case {
        int level;
        const char* scene;
    };
    const Case cases[] = {{1, "Start Up"}, {2, "Level 1"}, {3, "Spray"}, {4, "Level 2"}, {5, "Level 3"},
                          {6, "Trolly"},   {7, "Start Up"}, {8, "Level 3"}, {9, "Trolly"}, {10, "Start Up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        enter("Main Menu");
        // Forgets the requests made so far, so that the frame checked below belongs to this press
        // and not to an earlier load.
        watch().firstRequest = -1;
        const int64_t pressed = engine.frame() + 1;
        doAt(pressed, [this, c] { list->selectLevel(c.level); });
        doAt(pressed + 5, [this] { list->selectLevel(3); });  // a second press changes nothing
        frames(1);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_EQ(prefs::get(keys::levelselect), c.level);
        // The limit of 200 frames leaves room beyond the expected 152, so a late switch shows up
        // as a wrong frame number.
        const int64_t switched = runUntilScene(c.scene, 200);
        EXPECT_EQ(watch().firstRequest, pressed + 151);
        EXPECT_EQ(switched, pressed + 152);  // background: one frame after the request
        EXPECT_EQ(prefs::get(keys::levelselect), c.level);
    }
}

// Covers both edges of the table, 0 and 11, and a negative number. Each is refused before anything
// changes: the stored 4 survives, the loading panel stays hidden and one line is logged per call,
// three in all.
TEST_F(SecondList, ANumberOutsideTheTableLoadsNothing) {
    enter("Main Menu");
    prefs::set(keys::levelselect, 4);
    for (int level : {0, 11, -1}) {
        list->selectLevel(level);
        EXPECT_FALSE(list->loadingLevel());
    }
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(prefs::get(keys::levelselect), 4);
    EXPECT_EQ(log.count("lvlslct: no scene for level"), 3);
    // Longer than the 152 frames a real selection takes, so a load that had been scheduled anyway
    // would have switched the scene by now.
    frames(160);
    EXPECT_EQ(active(), "Main Menu");
}

TEST_F(SecondList, TheOtherButtons) {
    enter("Main Menu");
    list->closeList();
    EXPECT_FALSE(lvls->activeSelf());
    // This button skips the 151-frame wait of selectLevel(); only the background load's own frame
    // remains.
    list->loadStartUp();
    frames(1);
    EXPECT_EQ(active(), "Main Menu");  // background: a frame later
    frames(1);
    EXPECT_EQ(active(), "Start Up");

    // The scene that list pointed into has been left, so the menu is entered again to get a live
    // one.
    enter("Main Menu");
    list->backToLoading();
    frames(1);
    EXPECT_EQ(active(), "nxt");  // build position 1, at once
}

// -- TaskGate ---------------------------------------------------------------------------

class Gate : public GameTest {
protected:
    // Key and threshold are set while the scene is built, before the gate first runs. The frame
    // after enter() lets it reset the key and hide the finish, so a value stored before level() is
    // a leftover and one stored after it is a report.
    void level(const std::string& key, float atLeast) {
        sceneFor("Level 1", [this, key, atLeast](Scene& s) {
            finish = &s.createObject("Finish");
            hint = &s.createObject("Hint");
            gate = s.createObject("Gate").addComponent<TaskFinishGate>();
            gate->key = key;
            gate->atLeast = atLeast;
            gate->finish = finish;
            gate->hint = hint;
        });
        enter("Level 1");
        frames(1);
    }
    SceneObject* finish = nullptr;
    SceneObject* hint = nullptr;
    TaskFinishGate* gate = nullptr;
};

// The leftover 10 already meets the threshold. Had the gate not zeroed it at the start, the finish
// would open before any work was done.
TEST_F(Gate, TheCropAndHallCountersReportThroughCompleteBG) {
    prefs::set(keys::completeBG, 10);  // left over from an earlier level
    level("completeBG", 10);
    EXPECT_FALSE(finish->activeSelf());
    EXPECT_EQ(prefs::get(keys::completeBG), 0);
    prefs::set(keys::completeBG, 10);
    frames(1);
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(prefs::get(keys::completeBG), 20);  // answered, as the farm's controller does
    EXPECT_TRUE(gate->done);
}

// The same gate on a float key. The leftover 219 is above the threshold and must be cleared; after
// that 216 keeps the finish hidden and 217 opens it, so the comparison includes the threshold
// itself.
TEST_F(Gate, ThePloughCounterReportsItsCountOf220) {
    prefs::set(keys::fasalkatti, 219.f);
    level("fasalkatti", 217);
    EXPECT_FLOAT_EQ(prefs::get(keys::fasalkatti), 0.f);
    prefs::set(keys::fasalkatti, 216.f);
    frames(1);
    EXPECT_FALSE(finish->activeSelf());
    prefs::set(keys::fasalkatti, 217.f);  // 98.64 %, shown as 99
    frames(1);
    EXPECT_TRUE(finish->activeSelf());
    prefs::set(keys::fasalkatti, 0.f);
    frames(1);
    EXPECT_TRUE(finish->activeSelf());  // once open, it stays
}

// With a key it cannot use, the gate logs the error and keeps the finish hidden, so a mistyped key
// leaves the level closed instead of open from the start.
TEST_F(Gate, AKeyThatIsNotANumberKeyOfTheGameIsAContentError) {
    for (const char* key : {"nosuchkey", "gendercheck"}) {
        SCOPED_TRACE(key);
        // Without this the second key could pass on the line logged for the first.
        log.clear();
        level(key, 1);
        EXPECT_TRUE(log.contains("is not a number key of the game"));
        EXPECT_FALSE(finish->activeSelf());
    }
}

}  // namespace
}  // namespace glb::test
