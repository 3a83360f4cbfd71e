// Riding the race cycle: the speed rules, tilt steering, and a ride on the
// engine's physics (pedal, coast, brake, steer and lean, crash and be put
// back on the route); the desktop keys; the track switch.
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/racing/cycle_ride.h"
#include "tests/game/farming/level/level_fixture.h"

namespace glb::test {
namespace {

// Calls nextSpeed() on a cycle outside any scene: the speed goes in as an argument and comes back
// as the result, so no physics is involved.
TEST(CycleSpeed, PedalCoastAndBrake) {
    CycleRide c;
    // With this step, GO from a standstill gains 0.05 to 0.07, roughly 3 units per second each
    // second.
    const float dt = 0.02f;
    struct Case {
        const char* what;
        float v;
        bool go, brake;
        float grade;
        float lo, hi;  // the speed after one step lies in [lo, hi]
    } cases[] = {
        {"GO from a standstill", 0.f, true, false, 0.f, 0.05f, 0.07f},
        {"GO at top speed adds nothing", 11.f, true, false, 0.f, 10.98f, 11.f},
        {"coasting loses a little", 8.f, false, false, 0.f, 7.98f, 7.995f},
        {"the brake wins over GO", 8.f, true, true, 0.f, 7.8f, 7.87f},
        {"braking stops, never backs up", 0.05f, false, true, 0.f, 0.f, 0.f},
        {"a climb slows a coasting cycle more", 8.f, false, false, 0.1f, 7.96f, 7.975f},
        {"a descent speeds it up", 8.f, false, false, -0.1f, 8.005f, 8.02f},
    };
    for (const Case& k : cases) {
        const float v = c.nextSpeed(k.v, k.go, k.brake, k.grade, dt);
        EXPECT_GE(v, k.lo) << k.what;
        EXPECT_LE(v, k.hi) << k.what;
    }
    // Left alone, a cycle at speed comes to a stop.
    float v = 10.f;
    // The count serves twice: the limit of 10000 ends the loop if the speed never reaches 0, and
    // more than 600 steps of 0.02 means over 12 seconds of coasting.
    int steps = 0;
    while (v > 0.f && steps < 10000) v = c.nextSpeed(v, false, false, 0.f, dt), ++steps;
    EXPECT_EQ(v, 0.f);
    EXPECT_GT(steps, 600) << "coasting takes a while";
}

// The expected values fit (offset from the centre - 0.06) / 0.3, with the sign kept and the size
// limited to 1. A tilt of 0.21 gives 0.15 / 0.3 = 0.5; a tilt of 0.09 around a centre of 0.3 is an
// offset of -0.21 and gives -0.5.
TEST(CycleTilt, DeadZoneCentreAndFullLock) {
    struct Case {
        float tilt, centre, steer;
    } cases[] = {
        {0.f, 0.f, 0.f},     {0.05f, 0.f, 0.f},    {-0.05f, 0.f, 0.f}, {0.21f, 0.f, 0.5f},
        {-0.21f, 0.f, -0.5f}, {0.9f, 0.f, 1.f},    {-0.9f, 0.f, -1.f}, {0.3f, 0.3f, 0.f},
        {0.09f, 0.3f, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CycleRide::tiltSteer(c.tilt, c.centre, 0.06f, 0.3f), c.steer, 1e-4f)
            << "tilt " << c.tilt << " centre " << c.centre;
}

// Races count from 1 and the list from 0. Numbers outside the list are clamped to its ends, so 12
// of 10 gives 9, while an empty list gives -1, which must not be used as an index.
TEST(RaceTracks, TheRacesTrackClampedToTheList) {
    EXPECT_EQ(RaceTrackSwitch::trackIndex(1, 10), 0);
    EXPECT_EQ(RaceTrackSwitch::trackIndex(10, 10), 9);
    EXPECT_EQ(RaceTrackSwitch::trackIndex(0, 10), 0) << "the race entered without the menu rides track 1";
    EXPECT_EQ(RaceTrackSwitch::trackIndex(12, 10), 9);
    EXPECT_EQ(RaceTrackSwitch::trackIndex(3, 0), -1);
}

class Ride : public FarmPhysicsTest {
protected:
    void build(Scene& s) {
        SceneObject& road = s.createObject("Road", nullptr);
        road.setTag("RaceTrack");
        // The box is 1 high and centred at -0.5, so the road surface lies at y = 0. Along z it
        // reaches from -100 to 300, which leaves road behind the start as well.
        road.transform().setPosition({0, -0.5f, 100});
        road.addComponent<BoxCollider>()->setSize({400, 1, 400});
        SceneObject& route = s.createObject("Route");
        route.setTag("RaceRoute");
        // Forty points 4 units apart, from z = 0 to z = 156. The crash test depends on this
        // spacing to recognise a route point.
        for (int i = 0; i < 40; ++i) s.createObject("P", &route).transform().setPosition({0, 0.1f, i * 4.f});
        SceneObject& bike = s.createObject("Cycle");
        bike.setTag("Player");
        bike.transform().setPosition({0, 0.05f, 0});
        CharacterController* cc = bike.addComponent<CharacterController>();
        // Half of the height 1.7, so the capsule's foot is at the object's origin and the cycle's
        // y is its height above the road.
        cc->center = {0, 0.85f, 0};
        cc->radius = 0.35f;
        cc->height = 1.7f;
        cycle = bike.addComponent<CycleRide>();
        cycle->leanPivot = &s.createObject("Lean", &bike);
    }
    void start() {
        sceneFor("GamePlay", [this](Scene& s) { build(s); });
        enter("GamePlay");
        // Two frames let the scene start and the cycle settle from its 0.05 drop before a test
        // reads it.
        frames(2);
    }
    // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole number in
    // floating point does not lose one.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    Vec3 at() { return cycle->transform().position(); }
    CycleRide* cycle = nullptr;
};

TEST_F(Ride, PedalCoastBrakeAndSteer) {
    start();
    cycle->pressGo();
    seconds(6.f);
    EXPECT_GT(cycle->speed(), 9.f);
    EXPECT_GT(at().z, 30.f);
    EXPECT_NEAR(at().x, 0.f, 0.05f) << "straight on with no steering";
    EXPECT_NEAR(at().y, 0.f, 0.1f) << "on the road";
    cycle->releaseGo();
    // Kept to bound the coasting loss from both sides: some speed has to go, but less than 1 in a
    // second.
    const float fast = cycle->speed();
    seconds(1.f);
    EXPECT_LT(cycle->speed(), fast);
    EXPECT_GT(cycle->speed(), fast - 1.f) << "coasting keeps most of the speed";
    cycle->pressRight();
    seconds(1.f);
    EXPECT_GT(cycle->heading(), 30.f) << "turning right";
    EXPECT_LT(cycle->lean(), -5.f) << "leaning into the right-hand turn";
    cycle->releaseRight();
    cycle->pressBrake();
    seconds(2.f);
    EXPECT_EQ(cycle->speed(), 0.f) << "the brake stops the cycle";
    // Taken at speed 0, to show that the cycle does not creep afterwards.
    const Vec3 stopped = at();
    seconds(1.f);
    EXPECT_NEAR(at().z, stopped.z, 1e-3f);
    EXPECT_FALSE(cycle->fallen());
}

TEST_F(Ride, DesktopKeysActOnTheirOwnPressAndRelease) {
    start();
    Input::injectKeyDown(Key::W);
    seconds(2.f);
    EXPECT_GT(cycle->speed(), 4.f);
    Input::injectKeyUp(Key::W);
    // Lets the release take effect before the speed is read, so that the comparison covers
    // coasting alone.
    frames(2);
    const float v = cycle->speed();
    seconds(1.f);
    EXPECT_LT(cycle->speed(), v) << "W released: coasting";
    Input::injectKeyDown(Key::Space);
    seconds(2.f);
    EXPECT_EQ(cycle->speed(), 0.f);
    Input::injectKeyUp(Key::Space);
}

TEST_F(Ride, TiltSteersWhenTheSettingSaysSoFromTheTiltHeldAtTheStart) {
    prefs::set(keys::controlcheck, "tilt");
    // Injected before the ride starts, because the tilt found at the start becomes the centre.
    // Setting it after start() would make it a turn to the right.
    Input::injectAcceleration({0.1f, -0.99f, 0.f});  // the device held a little to the right
    frames(1);
    start();
    cycle->pressGo();
    seconds(3.f);
    EXPECT_NEAR(cycle->heading(), 0.f, 0.5f) << "the tilt at the start is straight ahead";
    // 0.04 away from the centre of 0.1, although 0.14 would look like a clear tilt if measured
    // from level.
    Input::injectAcceleration({0.14f, -0.99f, 0.f});  // inside the dead zone
    seconds(1.f);
    EXPECT_NEAR(cycle->heading(), 0.f, 0.5f);
    Input::injectAcceleration({0.5f, -0.85f, 0.f});
    seconds(1.f);
    EXPECT_GT(cycle->heading(), 20.f) << "tilted right: turning right";
    // With the buttons setting the same tilt does nothing.
    prefs::set(keys::controlcheck, "manual");
    seconds(0.5f);  // the bars come back to straight
    const float h = cycle->heading();
    seconds(1.f);
    EXPECT_NEAR(cycle->heading(), h, 0.5f);
    // The injected tilt belongs to the input system and not to the scene, so it is set back to
    // level for whatever runs next.
    Input::injectAcceleration({0.f, -1.f, 0.f});
}

TEST_F(Ride, AHardCrashThrowsTheRiderAndPutsTheCycleBackOnTheRoute) {
    start();
    SceneObject& wall = scene().createObject("Wall");
    // Across the route, with its near face at z = 39.5, far enough from the start for the cycle to
    // arrive at speed.
    wall.transform().setPosition({0, 1, 40});
    wall.addComponent<BoxCollider>()->setSize({10, 2, 1});
    cycle->pressGo();
    // Limits the wait to about 15 seconds, so a cycle that never falls fails the check below
    // instead of hanging the test.
    int frames_ = 0;
    while (!cycle->fallen() && frames_++ < 900) frames(1);
    ASSERT_TRUE(cycle->fallen()) << "the wall at speed throws the rider";
    EXPECT_EQ(cycle->crashes(), 1);
    EXPECT_EQ(cycle->speed(), 0.f);
    cycle->pressGo();  // the controls do nothing while down
    seconds(1.f);
    EXPECT_TRUE(cycle->fallen());
    // Brings the time since the fall to about 2.2 seconds, a little past the two seconds spent
    // down.
    seconds(1.2f);
    EXPECT_FALSE(cycle->fallen()) << "back up after two seconds";
    EXPECT_NEAR(at().x, 0.f, 0.01f) << "on the route";
    EXPECT_NEAR(std::fmod(at().z, 4.f), 0.f, 0.01f) << "at one of its points";
    EXPECT_LT(at().z, 40.f);
    EXPECT_NEAR(cycle->heading(), 0.f, 0.01f) << "facing along the route";

    // Riding gently into the wall only stops the cycle.
    wall.transform().setPosition({0, 1, at().z + 3.f});
    // The wall's near face is now 2.5 units ahead, too close to build up the speed that throws the
    // rider.
    cycle->pressGo();
    seconds(1.5f);
    cycle->releaseGo();
    seconds(2.f);
    // Still the one crash from before, so the touch was not counted.
    EXPECT_EQ(cycle->crashes(), 1);
    EXPECT_FALSE(cycle->fallen());
}

}  // namespace
}  // namespace glb::test
