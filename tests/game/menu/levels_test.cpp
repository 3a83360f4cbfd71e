// The level lists' parts: swipe pages, the arrow-scrolled strip, the pulsing
// highlight, the level readouts, the distance bars and the third level list.
#include <cmath>

#include "engine/ui/ui_rect.h"
#include "game/frontend/levels_lists.h"
#include "game/frontend/levels_texts.h"
#include "game/frontend/levels_third.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// -- PageSwiper -------------------------------------------------------------------------

// The flight list's moving content, three screens wide, under a canvas, with
// its page dots and arrows.
class Pages : public MenuTest {
protected:
    Pages() {
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            SceneObject& content = s.createObject("Content", &canvas);
            // Three pages side by side, page 1 on screen: from the left edge.
            UiRect* r = content.addComponent<UiRect>();
            // Anchors and pivot all sit at the left middle, so the object's position is the left
            // edge of the content. Page n then rests at home - (n - 1) * 1280, and the width of
            // 3840 is three such pages.
            r->setAnchors({0.f, 0.5f}, {0.f, 0.5f});
            r->pivot = {0.f, 0.5f};
            r->sizeDelta = {3840, 400};
            content.addComponent<Image>();
            swiper = content.addComponent<FlightPageSwiper>();
            for (int i = 0; i < 3; ++i)
                swiper->pageDots.emplace_back(&s.createObject("Dot" + std::to_string(i), &canvas));
            swiper->leftArrow = s.createObject("Left", &canvas).addComponent<Button>();
            swiper->rightArrow = s.createObject("Right", &canvas).addComponent<Button>();
        });
    }
    // One frame runs before home is read, and the tests measure their offsets from the place the
    // swiper itself recorded rather than from a fixed number.
    void SetUp() override {
        soundPlayer();
        enter("MainMenu");
        frames(1);
        home = swiper->panelLocation.x;
    }
    float x() { return swiper->transform().position().x; }
    // A horizontal drag on the content by `share` of the screen width (positive: to the left).
    void swipe(float share) {
        // A share of 0.25 moves the finger 320 units, from 800 to 480. The ten frames afterwards
        // cover the press, the eight moves and the release, so the page is decided by the time
        // this returns.
        const float from = 800.f;
        Input::injectDrag(0, {from, 360.f}, {from - share * 1280.f, 360.f}, 8);
        frames(10);
    }
    // At 60 frames a second 40 frames are about 0.67 s, which leaves a margin over the glide.
    void settle() { frames(40); }  // a glide is 0.5 s
    // One character per page dot, '*' for the lit one, then the two arrows, with '-' for an arrow
    // that can't be pressed. "*.. ->" is page 1 with only the right arrow usable.
    std::string dots() {
        std::string out;
        for (const Ref<SceneObject>& d : swiper->pageDots) out += d->activeSelf() ? '*' : '.';
        return out + (swiper->leftArrow->interactable ? " <" : " -") +
               (swiper->rightArrow->interactable ? ">" : "-");
    }

    FlightPageSwiper* swiper = nullptr;
    float home = 0.f;
};

TEST_F(Pages, TheRestingPlaceIsWhereTheCanvasPutTheContent) {
    EXPECT_NEAR(home, 0.f, 1e-3f);  // the left edge of the screen
    EXPECT_EQ(swiper->currentPage, 1);
    EXPECT_EQ(dots(), "*.. ->");
}

TEST_F(Pages, SwipesTurnPagesPastTheThresholdAndGlideBackOtherwise) {
    struct Step {
        float share;
        int page;
        float pagesFromHome;
        const char* dots;
    };
    // The rows are one continuous run: each starts on the page the row before it ended on, so
    // reordering them changes the expected values. Together they place the threshold above 0.19
    // and no higher than 0.25 of the screen width.
    const Step steps[] = {
        {0.15f, 1, 0, "*.. ->"},   // short of the threshold: back
        {0.25f, 2, 1, ".*. <>"},   // to the left: next page
        {0.25f, 3, 2, "..* <-"},
        {0.25f, 3, 2, "..* <-"},   // no page beyond the last: back to page 3
        {-0.25f, 2, 1, ".*. <>"},  // to the right: previous page
        {-0.19f, 2, 1, ".*. <>"},
        {-0.25f, 1, 0, "*.. ->"},
        {-0.4f, 1, 0, "*.. ->"},   // no page before the first
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("swipe " + std::to_string(s.share));
        swipe(s.share);
        settle();
        EXPECT_EQ(swiper->currentPage, s.page);
        // On page 3 this is home - 2560. The recorded place is checked as well as the visible one,
        // because the next swipe is measured from it.
        EXPECT_NEAR(x(), home - s.pagesFromHome * 1280.f, 1e-2f);
        EXPECT_NEAR(swiper->panelLocation.x, home - s.pagesFromHome * 1280.f, 1e-2f);
        EXPECT_EQ(dots(), s.dots);
        EXPECT_EQ(swiper->gliding(), 0);
    }
}

TEST_F(Pages, TheContentFollowsTheFingerWhileDragging) {
    Input::injectDrag(0, {800.f, 360.f}, {480.f, 360.f}, 8);
    frames(9);  // the press and every move, not yet the release
    // The finger went from 800 to 480 and the content moved by the same 320, while the page number
    // waits for the release.
    EXPECT_NEAR(x(), home - 320.f, 1e-2f);
    EXPECT_EQ(swiper->currentPage, 1);
    frames(1);
    // The glide starts from where the finger left the content and eases out.
    EXPECT_GT(swiper->gliding(), 0);
    const float early = x();
    // The glide is heading for home - 1280, so after its first frame the content must be a little
    // past 320 but still short of 400. A jump straight to the page, or a restart from home, would
    // fall outside these bounds.
    EXPECT_LT(early, home - 320.f);
    EXPECT_GT(early, home - 400.f);
    settle();
    EXPECT_NEAR(x(), home - 1280.f, 1e-2f);
}

TEST_F(Pages, ArrowsJumpTheContentAndGlideToThePage) {
    struct Step {
        bool right;
        int page;
        float pagesFromHome;
    };
    // Also one continuous run, with each press starting from the page the previous one settled on.
    const Step steps[] = {
        {false, 1, 0},  // left on page 1: stays, after the jump
        {true, 2, 1},
        {true, 3, 2},
        {true, 3, 2},   // right on page 3: the jump, and back to page 3
        {false, 2, 1},
    };
    const int before = clicks();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.right ? "right" : "left") + " to page " + std::to_string(s.page));
        const float from = swiper->panelLocation.x;
        s.right ? swiper->swipeRight() : swiper->swipeLeft();
        EXPECT_EQ(swiper->lastArrowSwipe, s.right ? 600.f : -300.f);
        // The jump goes left for both buttons. In the last row the content leaves -2560 for about
        // -3560 and then glides right to -1280. The bound is 990 rather than 1000 to allow for
        // glide movement that has already happened.
        EXPECT_LT(x(), from - 990.f);  // jumped 1000 to the left, the glide barely begun
        settle();
        EXPECT_EQ(swiper->currentPage, s.page);
        EXPECT_NEAR(x(), home - s.pagesFromHome * 1280.f, 1e-2f);
    }
    // All five presses click, including the two that stay on their page.
    EXPECT_EQ(clicks() - before, 5);
}

TEST_F(Pages, AGlideStartedDuringAnotherEndsLastAtItsTarget) {
    swiper->swipeRight();
    frames(10);
    // Ten frames are about 0.17 s, so the first glide is still running and two glides now move the
    // same content. The one started later finishes later, so its target, page 3, is what remains.
    swiper->swipeRight();
    EXPECT_EQ(swiper->gliding(), 2);
    settle();
    EXPECT_EQ(swiper->currentPage, 3);
    EXPECT_NEAR(x(), home - 2560.f, 1e-2f);
    EXPECT_EQ(swiper->gliding(), 0);
}

// -- NEXTBACKSCROL ----------------------------------------------------------------------

class Strip : public MenuTest {
protected:
    Strip() {
        // The strip reaches its scrollbar and arrows through references, so they are created
        // first. The pointers kept here are renewed whenever the scene is entered.
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            bar = s.createObject("Scrollbar", &canvas).addComponent<Scrollbar>();
            next = &s.createObject("Next", &canvas);
            prev = &s.createObject("Prev", &canvas);
            strip = s.createObject("Strip").addComponent<LevelPageScroller>();
            strip->scrollbar = bar;
            strip->nextArrow = next;
            strip->previousArrow = prev;
        });
    }
    Scrollbar* bar = nullptr;
    SceneObject* next = nullptr;
    SceneObject* prev = nullptr;
    LevelPageScroller* strip = nullptr;
};

TEST_F(Strip, TheStartingPositionFollowsLevels0TwoLevelsAStep) {
    // The expected position is levels0 / 2 rounded down: 6 and 7 both give 3, 13 gives 6. It is
    // read straight after enter, without running a frame.
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (int levels0 = 0; levels0 < 14; ++levels0) {
        SCOPED_TRACE("levels0 " + std::to_string(levels0));
        prefs::set(keys::levelsSlot, 0, levels0);
        enter("MainMenu");
        EXPECT_EQ(LevelPageScroller::position, expected[levels0]);
    }
    // Outside 0..13 the last position of the run is kept, across scene loads.
    for (int levels0 : {14, 19, -1}) {
        SCOPED_TRACE("levels0 " + std::to_string(levels0));
        prefs::set(keys::levelsSlot, 0, levels0);
        enter("MainMenu");
        EXPECT_EQ(LevelPageScroller::position, 6);
    }
}

TEST_F(Strip, EachPositionSetsTheScrollbarAndTheArrows) {
    struct Row {
        float value;
        bool prevShown;
        bool nextShown;
    };
    const Row rows[] = {{0.f, false, true},        {0.1532746f, true, true}, {0.3159805f, true, true},
                        {0.4773858f, true, true},  {0.6386573f, true, true}, {0.7982723f, true, true},
                        {0.9570027f, true, false}};
    soundPlayer();
    enter("MainMenu");
    // Runs one step beyond the last row, so the eighth check shows that a press at position 6
    // changed nothing. The checks come before the press, and the scrollbar and arrows are compared
    // only after a frame has run.
    for (int pos = 0; pos <= 7; ++pos) {
        SCOPED_TRACE("after " + std::to_string(pos) + " presses of next");
        frames(1);
        const Row& r = rows[std::min(pos, 6)];  // next stops at 6
        EXPECT_EQ(LevelPageScroller::position, std::min(pos, 6));
        EXPECT_FLOAT_EQ(bar->value(), r.value);
        EXPECT_EQ(prev->activeSelf(), r.prevShown);
        EXPECT_EQ(next->activeSelf(), r.nextShown);
        strip->scrollNext();
    }
    // Six presses lead from 6 to 0 and three more are spent at the end.
    for (int i = 0; i < 9; ++i) strip->scrollPrevious();
    frames(1);
    EXPECT_EQ(LevelPageScroller::position, 0);  // prev stops at 0
    EXPECT_FALSE(prev->activeSelf());
    // Presses at either end of the strip click too, hence 17 in total.
    EXPECT_EQ(clicks(), 8 + 9);
}

// -- maxirotation -----------------------------------------------------------------------

TEST_F(MenuTest, TheHighlightTiltsToNinetyDegreesInNineSecondsAndBack) {
    LevelButtonPulse* m = nullptr;
    sceneFor("MainMenu", [&m](Scene& s) {
        SceneObject& b = s.createObject("LevelButton");
        m = b.addComponent<LevelButtonPulse>();
        m->setEnabled(false);  // turned on by the mode choice
    });
    enter("MainMenu");
    frames(60);
    EXPECT_EQ(m->elapsed(), 0.f);  // off: it does not count
    m->setEnabled(true);
    // Compares the direction the object faces instead of its Euler angles, since a pitch of 90
    // degrees has more than one set of angles for the same rotation.
    auto tiltIs = [&](float degrees) {
        const Vec3 f = m->transform().localRotation() * Vec3::forward();
        const Vec3 e = Quat::euler(degrees, 0, 0) * Vec3::forward();
        EXPECT_NEAR(f.y, e.y, 1e-3f) << "at t " << m->elapsed();
        EXPECT_NEAR(f.z, e.z, 1e-3f) << "at t " << m->elapsed();
    };
    struct Step {
        int frames;
        float degrees;
    };
    // 1 s: -10; 9 s: -90; 13.5 s: on the way back, -45; 18 s: upright again.
    const Step steps[] = {{60, -10.f}, {480, -90.f}, {270, -45.f}, {270, 0.f}};
    // The frames add up from step to step: 60, 540, 810 and 1080, which is 1, 9, 13.5 and 18 s. At
    // ten degrees a second the 270 frames of the third step take the tilt from -90 back to -45.
    for (const Step& s : steps) {
        frames(s.frames);
        tiltIs(s.degrees);
    }
    Time::setTimeScale(0.f);
    // Without the pause these 30 frames would tilt it by another five degrees.
    frames(30);
    tiltIs(0.f);  // scaled time: a pause holds it
}

// -- level readouts and distance bars ---------------------------------------------------

TEST_F(MenuTest, LevelReadoutsShowTheCurrentLevel) {
    Text* once = nullptr;
    Text* every = nullptr;
    Text* failed = nullptr;
    sceneFor("level1", [&](Scene& s) {
        once = s.createObject("Mission").addComponent<Text>();
        once->object().addComponent<MissionNumberLabel>();
        every = s.createObject("Levels").addComponent<Text>();
        // This label is given the Text it writes to, while the other two labels sit on the same
        // object as theirs.
        s.createObject("LevelsReadout").addComponent<LevelNumberLabel>()->text = every;
        failed = s.createObject("Failed").addComponent<Text>();
        failed->object().addComponent<MissionFailedLabel>();
    });
    // Set before entering, because the mission label takes the number only once, when it is
    // created.
    LevelChoice::currentLevel = 7;
    enter("level1");
    frames(1);
    EXPECT_EQ(once->text, "Mission 7");
    EXPECT_EQ(every->text, "LEVELS : 7");
    EXPECT_EQ(failed->text, "Mission 7 is failed");
    LevelChoice::currentLevel = 12;
    frames(1);
    EXPECT_EQ(once->text, "Mission 7");  // written when the panel was made
    EXPECT_EQ(every->text, "LEVELS : 12");
    EXPECT_EQ(failed->text, "Mission 12 is failed");
}

TEST_F(MenuTest, DistanceBarsShowTheStraightLineDistanceToTheirEndpoint) {
    Slider* first = nullptr;
    Slider* second = nullptr;
    SceneObject* goal = nullptr;
    SceneObject* plane = nullptr;
    sceneFor("level1", [&](Scene& s) {
        goal = &s.createObject("Goal");
        // The plane starts at the origin, so the distance is the root of 9 + 16 + 144, which is
        // 13.
        goal->transform().setPosition({3, 4, 12});
        first = s.createObject("Bar1").addComponent<Slider>();
        first->maxValue = 1000;
        second = s.createObject("Bar2").addComponent<Slider>();
        // Smaller than that distance on purpose: the second slider stops at 10 while the first,
        // with room up to 1000, shows 13.
        second->maxValue = 10;
        plane = &s.createObject("Plane");
        auto* p = plane->addComponent<PlayerDistanceBar>();
        p->endPoint = goal;
        p->playerBar = first;
        auto* q = plane->addComponent<SecondDistanceBar>();
        q->endPoint = goal;
        q->secondBar = second;
    });
    enter("level1");
    frames(1);
    EXPECT_FLOAT_EQ(first->value(), 13.f);
    EXPECT_FLOAT_EQ(second->value(), 10.f);  // the slider's range is content
    // Only z differs now, by 2, which fits the range of both sliders.
    plane->transform().setPosition({3, 4, 10});
    frames(1);
    EXPECT_FLOAT_EQ(first->value(), 2.f);
    EXPECT_FLOAT_EQ(second->value(), 2.f);
}

// -- Levelsslection ---------------------------------------------------------------------

class ThirdList : public MenuTest {
protected:
    ThirdList() {
        sceneFor("LevelsMenu", [this](Scene& s) {
            loading = &s.createObject("Loading");
            list = s.createObject("Levelsslection").addComponent<ThirdLevelList>();
            list->loadingPanel = loading;
            // Twenty overlays, although the list follows only the first nineteen, so the last one
            // shows what is left alone. The overlays vector grows with each entry to the scene, so
            // locks() is meant for tests that enter it once.
            for (int i = 0; i < 20; ++i) {
                overlays.push_back(&s.createObject("Lock" + std::to_string(i)));
                list->lockOverlays.emplace_back(overlays.back());
            }
        });
    }
    // One character per overlay in level order, '#' while it still covers its level.
    std::string locks() {
        std::string out;
        for (SceneObject* o : overlays) out += o->activeSelf() ? '#' : '.';
        return out;
    }
    SceneObject* loading = nullptr;
    ThirdLevelList* list = nullptr;
    std::vector<SceneObject*> overlays;
};

TEST_F(ThirdList, ArrivalAppliesTheStoredSoundHidesLoadingAndArrangesBanners) {
    adsManager();
    struct Case {
        int soundd;
        float volume;
    };
    // 10 turns the sound fully on, 20 turns it off, and 0 leaves the volume as it was. The 0.4 set
    // before each entry differs from both results, so an untouched volume can be told from an
    // applied one.
    for (const Case& c : {Case{10, 1.f}, Case{20, 0.f}, Case{0, 0.4f}}) {
        SCOPED_TRACE("soundd " + std::to_string(c.soundd));
        AudioListener::setVolume(0.4f);
        prefs::set(keys::soundd, c.soundd);
        enter("LevelsMenu");
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume);
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_EQ(banners(), "TL ");
    }
}

TEST_F(ThirdList, OverlaysOpenByUnlockedExceptTwelveWhichLevel14Opens) {
    enter("LevelsMenu");
    EXPECT_EQ(locks(), "####################");  // nothing writes the keys
    // A value of n opens the first n overlays, and the change shows after the next frame.
    prefs::set(keys::Unlocked, 5);
    frames(1);
    EXPECT_EQ(locks(), ".....###############");
    prefs::set(keys::Unlocked, 30);
    frames(1);
    EXPECT_EQ(locks(), "............#......#");  // 12 waits for "Level14"; 19 and on are not followed
    prefs::set(keys::Level14, 13);
    frames(1);
    EXPECT_EQ(locks(), "...................#");
    // Lowering the value shows that overlays are only ever hidden: what 30 opened stays open at 0.
    prefs::set(keys::Unlocked, 0);
    frames(1);
    EXPECT_EQ(locks(), "...................#");  // never locked again
}

TEST_F(ThirdList, ALevelButtonShowsLoadingThenAnInterstitialThenTheMainMenu) {
    adsManager();
    enter("LevelsMenu");
    // The presses are scheduled for coming frames, so the waits below can be counted exactly from
    // the frame of the first press.
    const int64_t pressed = engine.frame() + 1;
    doAt(pressed, [this] { list->pressLevelButton("7"); });
    doAt(pressed + 1, [this] { list->pressLevelButton("8"); });  // a second press changes nothing
    watch();
    int64_t adFrame = -1;
    // The limit of 60 keeps the test from hanging if the menu never loads. The expected request
    // comes 48 frames from here, one before the press and 47 after it.
    for (int i = 0; i < 60 && active() == "LevelsMenu"; ++i) {
        frames(1);
        if (engine.frame() == pressed) {
            EXPECT_TRUE(loading->activeSelf());
        }
        if (adFrame < 0 && fullScreenShowing()) adFrame = engine.frame();
    }
    // Counted from the first press. Had the second press, a frame later, restarted the wait, the
    // advertisement would come at 32.
    EXPECT_EQ(adFrame, pressed + 31);
    EXPECT_EQ(watch().firstRequest, pressed + 31 + 16);
    EXPECT_EQ(active(), "MainMenu");
}

TEST_F(ThirdList, OnlyTheTextsOneToTwentyAreLevels) {
    enter("LevelsMenu");
    // The text has to match exactly: "07" and " 1" would be valid levels if they were read as
    // numbers, yet they are refused. The refused texts come before "20", because that press leaves
    // the list loading.
    for (const char* name : {"0", "21", "", "abc", "07", " 1"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        list->pressLevelButton(name);
        EXPECT_FALSE(list->loading());
        EXPECT_FALSE(loading->activeSelf());
    }
    list->pressLevelButton("20");
    EXPECT_TRUE(list->loading());
}

TEST_F(ThirdList, BackResumesTimeAndLoadsTheMainMenu) {
    enter("LevelsMenu");
    Time::setTimeScale(0.f);
    list->backToMenu();
    // Checked before a frame runs: time resumes within the call itself, while the scene changes on
    // the next frame.
    EXPECT_EQ(Time::timeScale(), 1.f);
    frames(1);
    EXPECT_EQ(active(), "MainMenu");
}

}  // namespace
}  // namespace glb::test
