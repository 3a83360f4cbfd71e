// The level start panel: the plane panel (set-up by the level's plane size,
// purchases, trials, the level start and its scene), the statistic bars of the
// plane on trial, and the pilot panel.
#include <map>

#include "engine/core/scene_manager.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/frontend/pilot_select.h"
#include "game/frontend/showroom_stats.h"
#include "platform/spline/spline_follower.h"
#include "tests/game/hub/hub_fixture.h"

namespace glb::test {
namespace {

using PlanePanelTest = HubTest;
using LevelList = LevelChoice::LevelList;

// Gives the indexes of the objects whose own active flag is set, in list order: off, on, off, on
// yields {1, 3}. An empty result means nothing in the list is shown, which lets one comparison
// check both what is up and what is down.
std::vector<int> shownOf(const std::vector<SceneObject*>& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
}

// Covers the choice between the two plane lists on entering the hub. Only the list of the size the
// level needs shows a model; the other must come out empty. The keys are not treated alike on a
// fresh profile: a small-plane level leaves 0 in both, while a big-plane level writes only the big
// one.
TEST_F(PlanePanelTest, SetUpShowsTheStoredPlaneOfTheSizeTheLevelNeeds) {
    struct Case {
        const char* name;
        int level;
        int storedBig;    // -1: absent
        int storedSmall;  // -1: absent
        std::vector<int> big, small;
        int bigAfter, smallAfter;  // -1: still absent
    };
    const Case cases[] = {
        {"fresh, big-plane level", 5, -1, -1, {0}, {}, 0, -1},
        {"fresh, small-plane level", 4, -1, -1, {}, {0}, 0, 0},
        {"stored big plane", 1, 3, 2, {3}, {}, 3, 2},
        {"stored small plane", 13, 3, 5, {}, {5}, 3, 5},
        {"damaged index", 2, 40, -1, {0}, {}, 40, -1},  // item 0, key left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshProfile();
        // The level and both stored planes are in place before enterHub, because set-up is what
        // reads them. The checks follow straight after it, with no frame asked for here.
        LevelChoice::chooseLevel(c.level);
        if (c.storedBig >= 0) prefs::set(keys::planselectedbig, c.storedBig);
        if (c.storedSmall >= 0) prefs::set(keys::planselectedsmall, c.storedSmall);
        enterHub();
        EXPECT_EQ(shownOf(hub.bigModels), c.big);
        EXPECT_EQ(shownOf(hub.smallModels), c.small);
        // The first select button of both sizes is up, whichever size the level calls for.
        EXPECT_TRUE(hub.bigSelect[0]->activeSelf());
        EXPECT_TRUE(hub.smallSelect[0]->activeSelf());
        // has() is asked first so that an absent key, reported as -1, is told apart from a stored
        // plane 0.
        EXPECT_EQ(prefs::has(keys::planselectedbig) ? prefs::get(keys::planselectedbig) : -1, c.bigAfter);
        EXPECT_EQ(prefs::has(keys::planselectedsmall) ? prefs::get(keys::planselectedsmall) : -1, c.smallAfter);
    }
    // Counted after the whole loop: only the last case stores 40, and its bad index must be logged
    // a single time.
    EXPECT_EQ(log.count("\"planselectedbig\" holds 40"), 1);
}

// The hub is entered once and then gets several level choices in a row, so each round must also
// clear what the round before it put on display.
TEST_F(PlanePanelTest, AChosenLevelShowsItsStoredPlaneOnce) {
    prefs::set(keys::planselectedbig, 6);
    prefs::set(keys::planselectedsmall, 2);
    enterHub();
    for (int level : {9, 10, 3}) {
        SCOPED_TRACE(level);
        LevelChoice::chooseLevel(level);
        // The key works as a one-shot request: the frame that sees 1 refreshes the models and puts
        // it back to 0. It has to be raised again for every level, and after the level is chosen.
        prefs::set(keys::onebool, 1);
        frames(1);
        // The size comes from the same rule the panel uses, so this loop tests the refresh, not
        // the rule. The table in the set-up test pins actual levels: 5 is big, 4 is small.
        const bool big = LevelChoice::bigPlaneLevel(level);
        EXPECT_EQ(shownOf(hub.bigModels), big ? std::vector<int>{6} : std::vector<int>{});
        EXPECT_EQ(shownOf(hub.smallModels), big ? std::vector<int>{} : std::vector<int>{2});
        EXPECT_EQ(prefs::get(keys::onebool), 0);
    }
}

// A press has three possible outcomes: the plane is bought, the not-enough-cash panel opens, or
// nothing happens at all. The last covers planes without a price, which must not be reported as a
// lack of cash.
TEST_F(PlanePanelTest, BuyingAPlaneTakesItsPriceAndOwnsItsKey) {
    struct Case {
        bool big;
        int plane;
        int cash;
        int cashAfter;
        bool owned;
        bool refused;  // the not-enough-cash panel
    };
    // The prices show in the cash left over. Big plane 3 costs 30000: exactly that much buys it
    // and leaves 0, while 29999 is refused and kept whole. Big plane 10 turns 150000 into 10000,
    // so it costs 140000.
    const Case cases[] = {
        {true, 3, 30000, 0, true, false},
        {true, 3, 29999, 29999, false, true},
        {true, 10, 150000, 10000, true, false},
        {true, 11, 1000000, 1000000, false, false},   // no such plane: nothing but the click
        {true, 0, 1000000, 1000000, true, false},     // plane 0 is free already
        {false, 7, 100000, 0, true, false},
        {false, 1, 10000, 0, true, false},
        {false, 8, 1000000, 1000000, false, false},   // has a key but no price
        {false, 4, 100, 100, false, true},
    };
    enterHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.big ? "big " : "small ") << c.plane << " with " << c.cash);
        // Ownership must not carry over: the first case buys big plane 3, and the second needs it
        // unowned again. The refusal panel is closed for the same reason, as a refusal leaves it
        // open.
        freshProfile();
        hub.planeBuyPanel->setActive(false);
        prefs::set(keys::totalCash, c.cash);
        press([&] { c.big ? hub.planes->buyBigPlane(c.plane) : hub.planes->buySmallPlane(c.plane); });
        EXPECT_EQ(prefs::get(keys::totalCash), c.cashAfter);
        EXPECT_EQ(c.big ? PlanePanel::bigOwned(c.plane) : PlanePanel::smallOwned(c.plane), c.owned);
        EXPECT_EQ(hub.planeBuyPanel->activeSelf(), c.refused);
    }
    // Nine cases, nine presses: each one clicks, including those that buy nothing.
    EXPECT_EQ(clicks(), 9);
}

// Ownership lives in the profile keys, not in the panel. A plane bought here therefore counts as
// the showroom's vehicle of the same number, and a key written from elsewhere hides the panel's
// buttons too.
TEST_F(PlanePanelTest, OwnedPlanesLoseTheirBuyAndTrialButtonsAndShareKeysWithTheShowroom) {
    prefs::set(keys::totalCash, 30000);
    enterHub();
    press([&] { hub.planes->buyBigPlane(3); });
    frames(1);
    // Buy buttons are indexed by plane, trial buttons by plane minus one, since plane 0 has no
    // trial: plane 3 is bigBuy[3] but bigTrial[2]. The frame before this is needed because the
    // buttons are sorted out per frame, not by the purchase.
    EXPECT_FALSE(hub.bigBuy[3]->activeSelf());
    EXPECT_FALSE(hub.bigTrial[2]->activeSelf());
    EXPECT_FALSE(hub.bigBuy[4]->activeSelf());  // not the plane on display
    EXPECT_FALSE(hub.bigBuy[0]->activeSelf());  // plane 0: never for sale
    EXPECT_FALSE(hub.smallBuy[0]->activeSelf());
    EXPECT_EQ(prefs::get(keys::unlock, 3), 3);
    EXPECT_TRUE(ShowroomCamera::vehicleOwned(3));
    // The showroom's vehicle 3, browsed to, is offered for play, not for sale.
    for (int i = 0; i < 3; ++i) press([&] { hub.camera->showNextVehicle(); });
    // The showroom lists are offset in the same way: vehicle 3 is select[3] but buy[2].
    EXPECT_TRUE(hub.select[3]->activeSelf());
    EXPECT_FALSE(hub.buy[2]->activeSelf());
    // Written straight to the profile with no press, so the buttons can only go if the panel's
    // frame reads the keys afresh.
    prefs::setOwned(keys::unlock_small, 5);
    frames(1);
    EXPECT_FALSE(hub.smallBuy[5]->activeSelf());
    EXPECT_FALSE(hub.smallTrial[4]->activeSelf());
}

// With plane 0 on display on a fresh profile, the panel must not offer the
// buttons of any other plane: a press on BUY or FLY acts on what is shown.
TEST_F(PlanePanelTest, OnlyThePlaneOnDisplayHasItsButtons) {
    // The order is big select, big buy, small select, small buy; the expected values below read in
    // that order.
    auto shownButtons = [&] {
        return std::vector<std::vector<int>>{shownOf(hub.bigSelect), shownOf(hub.bigBuy), shownOf(hub.smallSelect),
                                             shownOf(hub.smallBuy)};
    };
    prefs::set(keys::totalCash, 1000000);
    enterHub();
    // The scene file leaves every button on; the panel's frame sorts them out.
    for (auto* list : {&hub.bigSelect, &hub.bigBuy, &hub.smallSelect, &hub.smallBuy})
        for (SceneObject* b : *list) b->setActive(true);
    frames(1);
    using V = std::vector<std::vector<int>>;
    EXPECT_EQ(shownButtons(), (V{{0}, {}, {0}, {}}));  // plane 0 is owned: FLY only
    // A trial puts another plane on display. Plane 4 is not owned, so both its select and buy
    // buttons show, while the small lists keep plane 0.
    press([&] { hub.planes->tryBigPlane(4); });
    frames(1);
    EXPECT_EQ(shownButtons(), (V{{4}, {4}, {0}, {}}));
    press([&] { hub.planes->trySmallPlane(7); });
    press([&] { hub.planes->buySmallPlane(7); });
    frames(1);
    EXPECT_EQ(shownButtons(), (V{{4}, {4}, {7}, {}})) << "the bought plane keeps FLY; the extra buy entry stays off";
    EXPECT_TRUE(PlanePanel::smallOwned(7));
    EXPECT_FALSE(PlanePanel::bigOwned(10));
}

TEST_F(PlanePanelTest, ATrialFliesThePlaneForwardWithItsButtonsAndTellsTheBars) {
    enterHub();
    // All select buttons are switched on first, so the trial has to turn the other ones off and
    // cannot pass by leaving them alone.
    for (SceneObject* b : hub.bigSelect) b->setActive(true);
    press([&] { hub.planes->tryBigPlane(4); });
    for (int i = 0; i < PlanePanel::kBigPlanes; ++i) {
        const auto* f = hub.bigModels[i]->getComponent<SplineFollower>();
        EXPECT_EQ(f->direction, i == 4 ? SplineFollower::Direction::Forward : SplineFollower::Direction::Backward) << i;
        EXPECT_EQ(hub.bigSelect[i]->activeSelf(), i == 4) << i;
    }
    EXPECT_TRUE(hub.bigModels[4]->activeSelf());
    // This is the hand-over to the statistic bars: one key holds the plane's index, the other
    // holds "done" to announce a new trial. The bars clear the announcement once they have
    // restarted.
    EXPECT_EQ(prefs::get(keys::carselect_tempo), 4);
    EXPECT_EQ(prefs::get(keys::carselect_tempo_bigbool), "done");
    frames(1);
    // Its buy button goes again with the frame once owned; unowned it stays.
    EXPECT_TRUE(hub.bigBuy[4]->activeSelf());

    press([&] { hub.planes->trySmallPlane(6); });
    EXPECT_TRUE(hub.smallModels[6]->activeSelf());
    EXPECT_EQ(hub.smallModels[6]->getComponent<SplineFollower>()->direction, SplineFollower::Direction::Forward);
    EXPECT_EQ(shownOf(hub.smallSelect), std::vector<int>{6});
    EXPECT_EQ(prefs::get(keys::carselect_tempo_small), 6);
    EXPECT_EQ(prefs::get(keys::carselect_tempo_smallbool), "done");
    EXPECT_EQ(prefs::get(keys::carselect_tempo), 4) << "the big trial is left as it was";

    // An index past the last big plane is logged and dropped before anything is stored, so the
    // earlier trial of plane 4 stays in the key.
    press([&] { hub.planes->tryBigPlane(11); });
    EXPECT_EQ(prefs::get(keys::carselect_tempo), 4);
    EXPECT_EQ(log.count("has no plane 11"), 1);
}

// The press stores the plane, shows the loading panel and starts a frame count; the scene is
// requested when the count runs out. Which scene it is depends on the list the level was chosen
// from, not on the plane.
TEST_F(PlanePanelTest, StartingALevelLoadsItsScene71FramesLaterOnce) {
    struct Case {
        LevelList from;
        const char* scene;
    };
    for (const Case c : {Case{LevelList::Flight, scenes::level1}, Case{LevelList::Mode, scenes::farm}}) {
        SCOPED_TRACE(c.scene);
        LevelChoice::chosenFrom = c.from;
        enterHub();
        press([&] { hub.planes->startWithBigPlane(5); });
        // Taken after the first press and before the second. If the second press restarted the
        // count, the switch would come later than 72 frames from here and the last check would
        // fail.
        const int64_t pressed = engine.frame();
        EXPECT_EQ(prefs::get(keys::planselectedbig), 5);
        EXPECT_TRUE(hub.loadingPanel->activeSelf());
        EXPECT_TRUE(hub.planes->loading());
        // A second press changes the plane, not the start.
        press([&] { hub.planes->startWithSmallPlane(2); });
        EXPECT_EQ(prefs::get(keys::planselectedsmall), 2);
        const int64_t switched = runUntilScene(c.scene, 200);
        // The request in the frame 71 on, the background switch one frame later.
        EXPECT_EQ(switched, pressed + 71 + 1);
    }
}

TEST_F(PlanePanelTest, LeavingThePanelWhileItCountsStopsTheLoadAndLetsTheNextPressStartAgain) {
    LevelChoice::chosenFrom = LevelList::Flight;
    enterHub();
    press([&] { hub.planes->startWithBigPlane(1); });
    // The 10 counted frames and the 100 spent switched off add up to well over 72, so a count that
    // carried on while the panel was off would have left MainMenu by now.
    frames(10);
    hub.planes->object().setActive(false);  // back out of the level start panel
    frames(100);
    EXPECT_EQ(active(), "MainMenu");
    hub.planes->object().setActive(true);
    // The new press must count in full: 72 frames to the switch, not the 62 that would remain if
    // the first 10 were kept.
    press([&] { hub.planes->startWithBigPlane(1); });
    const int64_t pressed = engine.frame();
    EXPECT_EQ(runUntilScene(scenes::level1, 200), pressed + 72);
}

TEST_F(PlanePanelTest, TheLevelButtonStartsTheSameLoaderWithoutTouchingThePlanes) {
    LevelChoice::chosenFrom = LevelList::Flight;
    prefs::set(keys::planselectedbig, 2);
    enterHub();
    press([&] { hub.planes->startChosenLevel(7); });
    EXPECT_TRUE(hub.loadingPanel->activeSelf());
    // Only the arrival in the scene matters here; the exact frame is checked by the tests above.
    EXPECT_EQ(runUntilScene(scenes::level1, 200) > 0, true);
    EXPECT_EQ(prefs::get(keys::planselectedbig), 2);
    EXPECT_FALSE(prefs::has(keys::planselectedsmall));
}

// -- statistic bars -------------------------------------------------------------------

class StatBars : public HubTest {
protected:
    // Builds the bars with their sliders in MainMenu and enters it. The scene owns the component
    // after attach, so the returned reference is good only while that scene lives. A key that
    // should count from the first frame must be set before this call.
    PlaneStatBars& bars() {
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& o = s.createObject("Bars");
            auto c = std::make_unique<PlaneStatBars>();
            // The first entry spells out std::pair so that the element type can be deduced; the
            // braces after it convert to that type.
            for (auto [ref, name] : {std::pair{&c->comfort, "Comfort"}, {&c->brakes, "Brakes"},
                                     {&c->engine, "Engine"}, {&c->landinggear, "Gear"}}) {
                Slider* sl = s.createObject(name, &o).addComponent<Slider>();
                sl->maxValue = 2;  // room above 1 to see an overshoot
                ref->reset(sl);
            }
            c->attachTo(o, Registry::global().of<PlaneStatBars>());
            bars_ = static_cast<PlaneStatBars*>(o.attach(std::move(c)));
        });
        enter("MainMenu");
        return *bars_;
    }
    PlaneStatBars* bars_ = nullptr;
};

// The rates per second follow from the half-second values: comfort 0.8, brakes 0.6, engine 0.4,
// landing gear 0.2. So 30 frames of 1/60 s bring comfort to 0.8 * 0.5 = 0.4.
TEST_F(StatBars, BarsGrowAtTheirRatesAndStopJustPastTheTrialPlanesValues) {
    prefs::set(keys::carselect_tempo, 9);
    PlaneStatBars& b = bars();
    frames(30);  // half a second
    EXPECT_NEAR(b.shown().comfort, 0.4f, 1e-4f);
    EXPECT_NEAR(b.shown().brakes, 0.3f, 1e-4f);
    EXPECT_NEAR(b.shown().engine, 0.2f, 1e-4f);
    EXPECT_NEAR(b.shown().landinggear, 0.1f, 1e-4f);
    EXPECT_NEAR(b.comfort->value(), 0.4f, 1e-4f);
    // Ten more seconds are ample even for the slowest bar, which needs 1.0 / 0.2 = 5 seconds to
    // reach its target.
    frames(600);
    const float step = 1.f / 60.f;
    // Each stops on the first frame above its target: at most one step past it.
    EXPECT_GT(b.shown().comfort, 1.05f);
    // One frame of comfort is 0.8 / 60, about 0.0133, so it must come to rest between 1.05 and
    // about 1.0633. The last term only allows for float rounding.
    EXPECT_LE(b.shown().comfort, 1.05f + 0.8f * step + 1e-5f);
    EXPECT_GT(b.shown().landinggear, 1.0f);
    EXPECT_LE(b.shown().landinggear, 1.0f + 0.2f * step + 1e-5f);
    EXPECT_NEAR(b.comfort->value(), b.shown().comfort, 1e-6f);
    EXPECT_NEAR(b.landinggear->value(), b.shown().landinggear, 1e-6f);
}

// The big trial's index picks the row if it is a valid big plane, even when the small one is valid
// too (10 and 7). Otherwise the small index decides, and if neither fits, the targets are kept.
TEST_F(StatBars, ANewTrialStartsTheBarsFromZeroAndPicksItsRow) {
    PlaneStatBars& b = bars();
    struct Case {
        int big;   // "carselect_tempo"
        int small; // "carselect_tempo_small"
        PlaneStatBars::Stats targets;
    };
    // The order matters: the last case expects the targets left by the one before it, which is why
    // both list the same numbers.
    const Case cases[] = {
        {0, 0, {0.5f, 0.6f, 0.3f, 0.4f}},
        {4, 0, {0.3f, 1.0f, 0.8f, 0.9f}},
        {10, 7, {1.0f, 0.9f, 0.9f, 0.9f}},
        {12, 3, {0.9f, 0.3f, 0.9f, 0.6f}},   // not a big plane: the small one's row
        {-1, 7, {0.4f, 0.5f, 0.7f, 0.3f}},
        {12, 9, {0.4f, 0.5f, 0.7f, 0.3f}},   // neither: the targets stay
    };
    // The two announcements are raised in turn, and either one restarts the bars without deciding
    // the row: case {4, 0} is announced by the small key yet gets big plane 4's row.
    const char* keysToRaise[] = {"carselect_tempo_bigbool", "carselect_tempo_smallbool"};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.big << " / " << c.small);
        // Lets the bars grow first; a restart from zero would not be noticeable on bars that are
        // still empty.
        frames(20);
        ASSERT_GT(b.shown().comfort, 0.f);
        prefs::set(keys::carselect_tempo, c.big);
        prefs::set(keys::carselect_tempo_small, c.small);
        profile->setString(keysToRaise[n++ % 2], "done");
        frames(1);
        // The reset and the first growth fall in the same frame, so the bar reads 0.8 / 60, about
        // 0.0133, and not 0.
        EXPECT_NEAR(b.shown().comfort, 0.8f / 60.f, 1e-5f) << "grown one frame from 0";
        EXPECT_NEAR(b.shown().landinggear, 0.2f / 60.f, 1e-5f);
        EXPECT_EQ(prefs::get(keys::carselect_tempo_bigbool) == "done", false);
        EXPECT_EQ(prefs::get(keys::carselect_tempo_smallbool) == "done", false);
        EXPECT_FLOAT_EQ(b.comfortTarget, c.targets.comfort);
        EXPECT_FLOAT_EQ(b.brakesTarget, c.targets.brakes);
        EXPECT_FLOAT_EQ(b.engineTarget, c.targets.engine);
        EXPECT_FLOAT_EQ(b.landingGearTarget, c.targets.landinggear);
    }
}

// -- pilot panel ----------------------------------------------------------------------

class PilotPanel : public HubTest {
protected:
    // Sets up the scene for MainMenu; each test enters it before touching the pointers. The
    // choices are children of the profile panel, the portraits are not, so closing the panel does
    // not take the chosen portrait with it.
    PilotPanel() {
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& o = s.createObject("Pilot");
            auto c = std::make_unique<PilotPicker>();
            SceneObject& panel = s.createObject("Profile", &o);
            // Starts hidden, so that openPanel has something to prove.
            panel.setActive(false);
            c->profilePanel.reset(&panel);
            for (int i = 0; i < PilotPicker::kPortraits; ++i) {
                choices.push_back(&s.createObject("Choice" + std::to_string(i), &panel));
                c->portraitChoices.emplace_back(choices.back());
                portraits.push_back(&s.createObject("Portrait" + std::to_string(i), &o));
                c->profilePortraits.emplace_back(portraits.back());
            }
            for (auto [ref, name] : {std::pair{&c->maleDotOn, "MaleOn"}, {&c->maleDotOff, "MaleOff"},
                                     {&c->femaleDotOn, "FemaleOn"}, {&c->femaleDotOff, "FemaleOff"},
                                     {&c->maleAvatar, "Male"}, {&c->femaleAvatar, "Female"}}) {
                dots[name] = &s.createObject(name, &o);
                ref->reset(dots[name]);
            }
            c->attachTo(o, Registry::global().of<PilotPicker>());
            pilot = static_cast<PilotPicker*>(o.attach(std::move(c)));
        });
    }
    PilotPicker* pilot = nullptr;
    std::vector<SceneObject*> choices, portraits;
    std::map<std::string, SceneObject*> dots;
};

// Picking stores the portrait at once and marks it in the panel; confirming reads the stored index
// back, shows that portrait and closes the panel.
TEST_F(PilotPanel, APickedPortraitIsStoredAndShownOnTheProfileButton) {
    enter("MainMenu");
    press([&] { pilot->openPanel(); });
    EXPECT_TRUE(pilot->profilePanel->activeSelf());
    press([&] { pilot->pickPortrait(6); });
    EXPECT_EQ(shownOf(choices), std::vector<int>{6});
    EXPECT_EQ(prefs::get(keys::profileselected), 6);
    press([&] { pilot->confirmPortrait(); });
    EXPECT_EQ(shownOf(portraits), std::vector<int>{6});
    EXPECT_FALSE(pilot->profilePanel->activeSelf());
    press([&] { pilot->pickPortrait(10); });  // no such portrait
    EXPECT_EQ(prefs::get(keys::profileselected), 6);
    // A damaged store shows portrait 0.
    prefs::set(keys::profileselected, 31);
    press([&] { pilot->confirmPortrait(); });
    EXPECT_EQ(shownOf(portraits), std::vector<int>{0});
    // Open, two picks and two confirms: the pick of the portrait that does not exist clicks as
    // well.
    EXPECT_EQ(clicks(), 5);
}

TEST_F(PilotPanel, AvatarsSwitchTheirDotsAndStoreTheChoice) {
    enter("MainMenu");
    // Female, male, female: the switch is tried in both directions, and each choice has to undo
    // all the objects of the one before.
    for (bool male : {false, true, false}) {
        press([&] { male ? pilot->chooseMaleAvatar() : pilot->chooseFemaleAvatar(); });
        EXPECT_EQ(prefs::get(keys::gendercheck), male ? "male" : "female");
        EXPECT_EQ(dots["MaleOn"]->activeSelf(), male);
        EXPECT_EQ(dots["MaleOff"]->activeSelf(), !male);
        EXPECT_EQ(dots["FemaleOn"]->activeSelf(), !male);
        EXPECT_EQ(dots["FemaleOff"]->activeSelf(), male);
        EXPECT_EQ(dots["Male"]->activeSelf(), male);
        EXPECT_EQ(dots["Female"]->activeSelf(), !male);
    }
}

TEST_F(PilotPanel, ClosingShowsAnInterstitialOnlyPastTheFirstLevel) {
    enter("MainMenu");
    frames(3);  // the interstitial loaded
    // Level 2 comes last because it is the one that puts an ad up; earlier in the list, that ad
    // could still be showing when a lower level is checked.
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        LevelChoice::currentLevel = level;
        press([&] { pilot->closePanel(); });
        frames(1);
        EXPECT_EQ(fullScreenAdUp(ads::AdFormat::Interstitial), level > 1);
    }
}

}  // namespace
}  // namespace glb::test
