// The showroom half of CameraClass: arrival, browsing, buying, choosing a
// vehicle, the camera that follows the display object, and the click rule.
#include <cmath>

#include "engine/audio/recorder.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "tests/game/hub/hub_fixture.h"

namespace glb::test {
namespace {

using Showroom = HubTest;
using LevelList = LevelChoice::LevelList;

TEST_F(Showroom, ArrivalResumesTimeAndOpensTheModeListOnlyForItsOwnReturnRequest) {
    struct Case {
        int completNext;
        LevelList chosenFrom;
        bool listOpens;
        int completNextAfter;
    };
    const Case cases[] = {
        {10, LevelList::Mode, true, 100},
        {10, LevelList::Flight, false, 10},  // the flight pages' request: left for them
        {100, LevelList::Mode, false, 100},  // already consumed
        {0, LevelList::Mode, false, 0},
        {20, LevelList::Mode, false, 20},    // the ads start-up's value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "completNext " << c.completNext << ", from "
                                        << (c.chosenFrom == LevelList::Mode ? "modes" : "flight"));
        prefs::set(keys::completNext, c.completNext);
        LevelChoice::chosenFrom = c.chosenFrom;
        Time::setTimeScale(0.f);
        enterHub(false);
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(hub.backdrop->activeSelf());
        EXPECT_EQ(hub.hubPanels[1]->activeSelf(), c.listOpens);
        EXPECT_EQ(hub.hubPanels[4]->activeSelf(), !c.listOpens);
        EXPECT_FALSE(hub.hubPanels[0]->activeSelf());
        EXPECT_EQ(prefs::get(keys::completNext), c.completNextAfter);
        frames(1);
        // Position 0 on arrival: its select button (from the first frame), no buy buttons.
        EXPECT_EQ(hub.camera->displayPosition, 0);
        EXPECT_TRUE(hub.select[0]->activeSelf());
        for (int k = 1; k < ShowroomCamera::kVehicles; ++k) EXPECT_FALSE(hub.select[k]->activeSelf()) << k;
        for (SceneObject* b : hub.buy) EXPECT_FALSE(b->activeSelf());
    }
}

TEST_F(Showroom, AReturnBeforeAnyModeWasChosenOpensFarmingsList) {
    struct Case {
        int storedMode;  // 0: never chosen
        int completNext;
        int modeAfter;
    };
    const Case cases[] = {
        {0, 10, 1},    // a reward from the home screen on a fresh profile: farming, level 1 open
        {2, 10, 2},    // a chosen mode stays
        {0, 100, 0},   // no return request: nothing is chosen for the player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.storedMode << ", completNext " << c.completNext);
        freshProfile();
        if (c.storedMode) prefs::set(keys::modeselectionz, c.storedMode);
        prefs::set(keys::completNext, c.completNext);
        enterHub(false);
        frames(1);
        EXPECT_EQ(prefs::get(keys::modeselectionz), c.modeAfter);
        EXPECT_EQ(hub.levelOpen(0), c.modeAfter != 0);
        EXPECT_FALSE(hub.levelOpen(1));
    }
}

TEST_F(Showroom, BrowsingWrapsRoundSixPositionsAndShowsTheRightButtons) {
    prefs::setOwned(keys::unlock, 2);
    enterHub(false);
    struct Step {
        bool next;
        int position;
    };
    // 0 -> 1 -> 2 -> ... -> 5 -> 0, then back 0 -> 5 -> 4.
    const Step steps[] = {{true, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}, {true, 0},
                          {false, 5}, {false, 4}, {false, 3}, {false, 2}, {false, 1}, {false, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.next ? "next to " : "previous to ") << s.position);
        press([&] { s.next ? hub.camera->showNextVehicle() : hub.camera->showPreviousVehicle(); });
        frames(1);
        EXPECT_EQ(hub.camera->displayPosition, s.position);
        EXPECT_EQ(prefs::get(keys::carselected), s.position);
        EXPECT_TRUE(hub.fireworks->activeSelf());
        // The display object is put back at its place, turned by the direction.
        const Vec3 p = hub.display->transform().localPosition();
        EXPECT_NEAR(p.x, -2.0691f, 1e-4f);
        EXPECT_NEAR(p.y, 0.27f, 1e-4f);
        EXPECT_NEAR(p.z, 1.8828f, 1e-4f);
        EXPECT_NEAR(hub.display->transform().localEulerAngles().y, s.next ? 123.f : 128.f, 1e-3f);
        for (int p2 = 0; p2 < ShowroomCamera::kShowroomPositions; ++p2) {
            const bool owned = p2 == 0 || p2 == 2;
            EXPECT_EQ(hub.select[p2]->activeSelf(), p2 == s.position && owned) << "select " << p2;
            if (p2 >= 1) {
                EXPECT_EQ(hub.buy[p2 - 1]->activeSelf(), p2 == s.position && !owned) << "buy " << p2;
            }
        }
    }
    // Browsing plays its own sound, never the click.
    EXPECT_EQ(browseSounds(), 12);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(Showroom, BuyingTakesTheCashOrShowsThePanelAndHidesTheBuyButtonEitherWay) {
    prefs::set(keys::totalCash, 2500);
    enterHub(false);
    press([&] { hub.camera->showNextVehicle(); });
    press([&] { hub.camera->showNextVehicle(); });  // position 2
    ASSERT_TRUE(hub.buy[1]->activeSelf());
    press([&] { hub.camera->buyVehicle<2>(); });
    EXPECT_EQ(prefs::get(keys::totalCash), 500);
    EXPECT_EQ(prefs::get(keys::unlock, 2), 2);
    EXPECT_TRUE(hub.select[2]->activeSelf());
    EXPECT_FALSE(hub.buy[1]->activeSelf());
    EXPECT_FALSE(hub.buyPanel->activeSelf());

    press([&] { hub.camera->showNextVehicle(); });  // position 3: too dear
    ASSERT_TRUE(hub.buy[2]->activeSelf());
    press([&] { hub.camera->buyVehicle<3>(); });
    EXPECT_EQ(prefs::get(keys::totalCash), 500);
    EXPECT_EQ(prefs::get(keys::unlock, 3), 0);
    EXPECT_TRUE(hub.buyPanel->activeSelf());
    EXPECT_FALSE(hub.buy[2]->activeSelf());
    EXPECT_FALSE(hub.select[3]->activeSelf());
    frames(3);
    EXPECT_FALSE(hub.buy[2]->activeSelf()) << "a refused vehicle shows no button until browsed again";
    press([&] { hub.camera->closeBuyPanel(); });
    EXPECT_FALSE(hub.buyPanel->activeSelf());
    press([&] { hub.camera->showNextVehicle(); });
    press([&] { hub.camera->showPreviousVehicle(); });
    EXPECT_TRUE(hub.buy[2]->activeSelf());

    // A vehicle owned through its big plane (the same key) is owned here too.
    prefs::setOwned(keys::unlock, 4);
    press([&] { hub.camera->showNextVehicle(); });
    EXPECT_TRUE(hub.select[4]->activeSelf());
    EXPECT_FALSE(hub.buy[3]->activeSelf());
    // Every frame hides the buy buttons of owned vehicles, browsable or not.
    hub.buy[11]->setActive(true);
    prefs::setOwned(keys::unlock, 12);
    frames(1);
    EXPECT_FALSE(hub.buy[11]->activeSelf());
    EXPECT_EQ(clicks(), 3);  // two buys and the panel's close
}

TEST_F(Showroom, ChoosingAVehicleStoresItAndOpensTheModePanelATenthOfASecondLater) {
    enterHub(false);
    prefs::setOwned(keys::unlock, 7);
    for (SceneObject* o : hub.lockOverlays) o->setActive(false);
    press([&] { hub.camera->chooseVehicle<7>(); });
    const int64_t pressed = engine.frame();
    EXPECT_EQ(prefs::get(keys::carselectednow), 7);
    EXPECT_EQ(clicks(), 1);
    // 0.1 s of 1/60 s frames: the frame six frames on.
    while (!hub.modePanel->activeSelf() && engine.frame() < pressed + 30) frames(1);
    EXPECT_EQ(engine.frame(), pressed + 6);
    for (SceneObject* p : hub.hubPanels) EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(hub.backdrop->activeSelf());
    // The first eight levels are covered; the rest stay as they were.
    for (int i = 0; i < HubTest::kLevelButtons; ++i) EXPECT_EQ(hub.lockOverlays[i]->activeSelf(), i < 8) << i;
    EXPECT_EQ(clicks(), 1) << "the mode panel opens without a click";
}

TEST_F(Showroom, TheCameraLooksAtTheDisplayObjectEveryFrame) {
    enterHub(false);
    for (Vec3 at : {Vec3{3, 0.5f, 4}, Vec3{-6, 1, 2}}) {
        hub.display->transform().setPosition(at);
        frames(1);
        EXPECT_NEAR(hub.camera->lookAtPoint.x, at.x, 1e-5f);
        EXPECT_NEAR(hub.camera->lookAtPoint.z, at.z, 1e-5f);
        const Transform& t = hub.camera->transform();
        const Vec3 toTarget = normalized(at - t.position());
        EXPECT_GT(dot(t.forward(), toTarget), 0.9999f);
    }
}

TEST_F(Showroom, BadVehicleNumbersAreLoggedAndChangeNothing) {
    prefs::set(keys::totalCash, 100000);
    enterHub(false);
    hub.camera->buy(20);
    hub.camera->buy(0);
    hub.camera->choose(-1);
    hub.camera->choose(20);
    frames(10);
    EXPECT_EQ(prefs::get(keys::totalCash), 100000);
    EXPECT_FALSE(prefs::has(keys::carselectednow));
    EXPECT_FALSE(hub.modePanel->activeSelf());
    EXPECT_EQ(log.count("has no vehicle"), 4);
}

}  // namespace
}  // namespace glb::test
