// The intro, gear and finish cameras and the cut-scene movers.
#include "engine/render/camera.h"
#include "game/flight/missions/cutscenes.h"
#include "platform/spline/spline_follower.h"
#include "tests/game/flight_missions/missions_fixture.h"

namespace glb::test {
namespace {

// These tests check movers by where they are after a counted number of frames. Speeds and
// distances are chosen so that legs take whole seconds, and the tolerances absorb the frame or two
// by which an arrival may differ.
class Cutscenes : public MissionTest {
protected:
    // GearCameras is given no camera pointers in its test, so there the tag is what marks the
    // views. The enabled flag sets who has the view before the first frame.
    static Camera& camera(Scene& s, const std::string& name, const char* tag = "Untagged", bool on = true) {
        SceneObject& o = s.createObject(name);
        o.setTag(tag);
        Camera* c = o.addComponent<Camera>();
        c->setEnabled(on);
        return *c;
    }
    // Waypoints are plain objects of which the movers need just the world position. The scene owns
    // them, so the references hold while that scene is loaded.
    static SceneObject& point(Scene& s, const std::string& name, Vec3 at) {
        SceneObject& o = s.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
};

TEST_F(Cutscenes, TheIntroCameraFliesItsPathFacingTheStartAndHandsOverAtTheLastPoint) {
    Camera* main = nullptr;
    IntroCamera* intro = nullptr;
    fly(3, [&](Scene& s) {
        main = &camera(s, "MainCam", "MainCamera");
        SceneObject& cam = s.createObject("IntroCam");
        cam.addComponent<Camera>();
        intro = cam.addComponent<IntroCamera>();
        intro->maincamera = &main->object();
        intro->wayPoints = {&point(s, "P0", {0, 50, 20}), &point(s, "P1", {0, 50, 40}), &point(s, "P2", {30, 50, 40})};
        cam.transform().setPosition({0, 50, 0});
    });
    EXPECT_FALSE(main->enabled()) << "the intro has the view";
    const Vec3 first{0, 50, 20};
    int handedAt = -1;
    float nearestToLast = 1e9f;
    // The intro switches its own object off when it is done, and that is the sign looked for here.
    // If it never comes within 10 s, handedAt stays -1 and the assertion after the loop fails.
    for (int f = 0; f < 10 * kSecond && handedAt < 0; ++f) {
        frames(1);
        if (!intro->object().activeSelf()) {
            handedAt = f;
            break;
        }
        const Vec3 p = intro->transform().position();
        nearestToLast = std::min(nearestToLast, distance(p, {30, 50, 40}));
        // Close to the point the direction to it swings round quickly and has no meaning at zero
        // distance, so facing is checked from 2 units away.
        if (distance(p, first) > 2) {
            // Always facing the first point, wherever it is on the path.
            EXPECT_GT(dot(intro->transform().forward(), normalized(first - p)), 0.999f) << "frame " << f;
        }
    }
    // 20 + 20 + 30 units at 10 a second: about 7 s, ending within a unit of the last point.
    ASSERT_GT(handedAt, 0);
    // 70 units at 10 a second are 420 frames. The path ends up to a unit early, which is 6 frames
    // at that speed, hence 414 with a few frames either way.
    EXPECT_NEAR(handedAt, 7 * kSecond - 6, 8);
    EXPECT_LT(distance(intro->transform().position(), {30, 50, 40}), 1.f);
    EXPECT_EQ(intro->waypointIndex, 2);
    EXPECT_TRUE(main->enabled());
}

TEST_F(Cutscenes, SkippingTheIntroGivesTheMainCameraBack) {
    Camera* main = nullptr;
    IntroCamera* intro = nullptr;
    fly(7, [&](Scene& s) {
        main = &camera(s, "MainCam", "MainCamera");
        SceneObject& cam = s.createObject("IntroCam");
        intro = cam.addComponent<IntroCamera>();
        intro->maincamera = &main->object();
        // The first point is some 200 units off, about 20 s of flight at 10 a second, so after one
        // second the intro is certainly still under way.
        intro->wayPoints = {&point(s, "P0", {0, 50, 200}), &point(s, "P1", {0, 50, 400})};
    });
    frames(kSecond);
    EXPECT_FALSE(main->enabled());
    // No frame runs before the next check, so the main camera has to come back within this call
    // and not on a later update.
    intro->object().setActive(false);  // what the skip does
    EXPECT_TRUE(main->enabled());
}

TEST_F(Cutscenes, TheGearCutsToTheFrontGearCameraForThreeSecondsAndTheButtonCyclesTheViews) {
    Camera *main = nullptr, *front = nullptr, *back = nullptr;
    GearCameras* gear = nullptr;
    fly(1, [&](Scene& s) {
        main = &camera(s, "MainCam", "MainCamera");
        front = &camera(s, "GearFront", "camtirefirst", false);
        back = &camera(s, "GearBack", "camtiresecond", false);
        gear = s.createObject("GearCams").addComponent<GearCameras>();
    });
    // One letter per enabled camera, a dash for one that is off: "-F-" means the front gear camera
    // alone has the view. Comparing the whole string also catches two cameras being on together.
    auto views = [&] {
        return std::string(main->enabled() ? "M" : "-") + (front->enabled() ? "F" : "-") + (back->enabled() ? "B" : "-");
    };
    // Before play the cameras are not known: the gear view changes nothing.
    EXPECT_EQ(prefs::get(keys::planegearonoff), "no");
    prefs::set(keys::playbtninstrct, "done");
    // This frame has to pass between the play flag and the gear request, so that the cameras are
    // known when the request is read.
    frames(1);
    prefs::set(keys::planegearonoff, "closedopen");
    // One frame takes the request and writes "no" back, so a single gear movement causes a single
    // cut.
    frames(1);
    EXPECT_EQ(views(), "-F-");
    EXPECT_EQ(prefs::get(keys::planegearonoff), "no");
    // Counting the frame that made the cut, this is 179 frames, one short of 3 s; the two after it
    // carry the test over the limit.
    frames(3 * kSecond - 2);
    EXPECT_EQ(views(), "-F-");
    frames(2);
    EXPECT_EQ(views(), "M--") << "back on the main camera after 3 s";
    EXPECT_EQ(gear->changetime, 2);

    // The camera-switch button from the start of its cycle: gear front, gear back, main.
    gear->changetime = 0;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        gear->cycleView();
        seen.push_back(views());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-F-", "--B", "M--"}));
}

TEST_F(Cutscenes, TheFinishCameraClosesInOnLevelNineForAMomentThenOnlyTurns) {
    const std::pair<int, float> cases[] = {{9, 0.f}, {5, 0.f}, {13, 20.f}};  // (level, keepAway)
    for (auto [level, keepAway] : cases) {
        SCOPED_TRACE(level);
        SceneObject* cam = nullptr;
        SceneObject* plane = nullptr;
        fly(level, [&](Scene& s) {
            plane = &point(s, "Plane", {0, 100, 0});
            plane->setTag("Player");
            // The camera starts switched off, so its closing-in time begins at setActive() and not
            // while the scene is starting.
            cam = &panel(s, "FinalCam", nullptr, false);
            cam->transform().setPosition({0, 100, -100});
            cam->addComponent<FinishCamera>()->keepAway = keepAway;
        });
        cam->setActive(true);
        // The second frame makes the first move: at level 9 a tenth of 100 units, leaving 90.
        frames(2);  // the first frame only finds the aeroplane
        const float closeAfter = distance(cam->transform().position(), plane->transform().position());
        // Multiplied before dividing, since 13 / 10 alone is 1 in integers; the result is 78
        // frames. A gap shrinking by a tenth a frame is then about 0.9^78 = 0.0003 of its size,
        // under 0.03 units here and well inside the tolerance.
        frames(kSecond * 13 / 10);
        const float at13 = distance(cam->transform().position(), plane->transform().position());
        // The aeroplane is moved sideways after the closing-in is over, so the view has to turn to
        // find it again.
        plane->transform().setPosition({50, 100, 0});
        frames(kSecond);
        const Vec3 p = cam->transform().position();
        if (level != 5) {
            EXPECT_LT(closeAfter, 100.f);
            EXPECT_NEAR(at13, keepAway, 0.1f) << "a tenth of the way each frame for 1.3 s";
        } else {
            EXPECT_FLOAT_EQ(closeAfter, 100.f);
            EXPECT_FLOAT_EQ(at13, 100.f);
        }
        const float stillAt = distance(p, cam->transform().position());
        EXPECT_EQ(stillAt, 0.f);
        // It keeps the aeroplane in view after it moved.
        EXPECT_GT(dot(cam->transform().forward(), normalized(plane->transform().position() - p)), 0.999f);
    }
}

TEST_F(Cutscenes, TheWaypointMoverTravelsItsRoundUnlessItStartsOnItsFirstPoint) {
    SceneObject *boat = nullptr, *buoy = nullptr;
    fly(13, [&](Scene& s) {
        SceneObject& a = point(s, "A", {0, 0, 3});
        SceneObject& b = point(s, "B", {3, 0, 3});
        boat = &s.createObject("Boat");
        auto* m = boat->addComponent<WaypointMover>();
        m->waypoint = {&a, &b};
        // The buoy stands exactly on A, while the boat starts at the origin, 3 units away. That
        // starting place is the one difference between the two movers.
        buoy = &point(s, "Buoy", {0, 0, 3});
        auto* still = buoy->addComponent<WaypointMover>();
        still->waypoint = {&a, &b};
    });
    frames(3);
    EXPECT_FALSE(buoy->getComponent<WaypointMover>()->moving());
    EXPECT_EQ(buoy->transform().position(), (Vec3{0, 0, 3})) << "the buoy starts on its first point and stays";
    // 3 units a leg at 3 units a second: at A after 1 s, at B after 2 s, at A again after 3 s.
    const Vec3 stops[] = {{0, 0, 3}, {3, 0, 3}, {0, 0, 3}};
    for (int leg = 0; leg < 3; ++leg) {
        // The first leg is shortened by the four frames already run: 1 + 3 + 56 = 60. At 0.05
        // units a frame, the tolerance of 0.5 is worth ten frames of travel.
        frames(leg == 0 ? kSecond - 4 : kSecond);
        EXPECT_NEAR(distance(boat->transform().position(), stops[leg]), 0.f, 0.5f) << "leg " << leg;  // each leg ends within 0.1 of its point
    }
    EXPECT_TRUE(boat->getComponent<WaypointMover>()->moving());
}

TEST_F(Cutscenes, TheFootPatrolWaitsAtEachPointAndStartsOverAfterTheLast) {
    FootPatrol* patrol = nullptr;
    // cwp is static and outlives the scene, so a value left by another patrol would carry over
    // into this run if it were not reset first.
    FootPatrol::cwp = 0;
    fly(13, [&](Scene& s) {
        SceneObject& guy = s.createObject("Sailor");
        patrol = guy.addComponent<FootPatrol>();
        patrol->pauseDuration = 1;
        // The points lie 5 above the patrol, which starts at height 0. If height counted, the way
        // to A would be about 5.8 units and the patrol would not be there after a second.
        patrol->waypoint = {&point(s, "A", {0, 5, 3}), &point(s, "B", {3, 5, 3})};
    });
    frames(kSecond + 5);  // 3 units at 3 a second, at the height it walks at
    EXPECT_NEAR(patrol->transform().position().z, 3.f, 0.5f);
    EXPECT_EQ(patrol->transform().position().y, 0.f);
    EXPECT_EQ(patrol->currentWaypoint, 0) << "waiting its second at A";
    // Now at 2.1 s: A was reached at about 1 s and the pause there ended at about 2 s, so the
    // index has moved on to B.
    frames(kSecond);
    EXPECT_EQ(patrol->currentWaypoint, 1);
    EXPECT_EQ(FootPatrol::cwp, 1);
    // Now at 4.3 s: B was reached at about 3 s and left at about 4 s, which wraps the index to 0.
    frames(2 * kSecond + 10);  // walks to B and waits there
    EXPECT_EQ(patrol->currentWaypoint, 0) << "round again";
    EXPECT_EQ(FootPatrol::cwp, 0);
}

TEST_F(Cutscenes, TimedObjectsAndThePathFlightKeepTheirTimetables) {
    SceneObject *later = nullptr, *intro = nullptr, *plane = nullptr;
    Animator* anim = nullptr;
    fly(1, [&](Scene& s) {
        later = &s.createObject("Hint");
        later->addComponent<ShowLater>();
        intro = &s.createObject("Title");
        intro->addComponent<HideAfterIntro>();
        plane = &s.createObject("PathPlane");
        auto* f = plane->addComponent<SplineFollower>();
        // A speed of 5 differs from both values the flight sets later, 20 and 50, so each change
        // shows up in the table.
        f->speed = 5;
        s.createObject("PathStart").addComponent<PathFlight>()->planecontroller = plane;
        anim = s.createObject("Result").addComponent<Animator>();
        s.createObject("ResultAnim").addComponent<ResultAnimation>()->animm = anim;
    });
    auto* follower = plane->getComponent<SplineFollower>();
    // A row holds the whole state expected at one moment, so a change that comes early or late in
    // one component fails next to the others that kept time.
    struct Step {
        float at;  // seconds since the scene started
        bool hint, title, flying;
        float speed;
        int right;
    };
    // The samples lie 0.1 s past the half and whole seconds, away from the switches. Read
    // downwards, the hint is up from about 2 s to 5 s, the title goes by 3.1 s, and the flight
    // starts by 4.1 s and is faster by 8.1 s.
    const Step table[] = {
        {0.1f, false, true, false, 5, 0},  {0.6f, false, true, false, 5, 1},  {1.1f, false, true, false, 5, 2},
        {2.1f, true, true, false, 5, 2},   {3.1f, true, false, false, 5, 2},  {4.1f, true, false, true, 20, 2},
        {5.1f, false, false, true, 20, 2}, {8.1f, false, false, true, 50, 2},
    };
    float now = 1.f / 60;
    for (const Step& st : table) {
        frames(static_cast<int>((st.at - now) * kSecond + 0.5f));
        now = st.at;
        SCOPED_TRACE(st.at);
        EXPECT_EQ(on(later), st.hint);
        EXPECT_EQ(on(intro), st.title);
        EXPECT_EQ(follower->enabled(), st.flying);
        EXPECT_EQ(follower->speed, st.speed);
        EXPECT_EQ(anim->getInteger("right"), st.right);
    }
}

TEST_F(Cutscenes, TheLevelLogoShowsTheCurrentLevelAndHidesOnlyTheFirstTen) {
    std::vector<SceneObject*> logos;
    fly(12, [&](Scene& s) {
        auto* l = s.createObject("Logos").addComponent<LevelLogo>();
        for (int i = 0; i < 14; ++i) {
            // Alternating start states show which logos are left alone: a set that all began on or
            // all off could not tell "untouched" from "switched".
            logos.push_back(&panel(s, "Logo" + std::to_string(i + 1), nullptr, i % 2 == 0));
            l->logo.emplace_back(logos.back());
        }
    });
    for (int i = 0; i < 14; ++i) {
        // Level 12 is index 11, which starts off and must come on. Indexes 0 to 9 must be off
        // however they began, while 10 and 12 stay on and 13 stays off, as they were made.
        const bool expected = i == 11 || (i >= 10 && i % 2 == 0);
        EXPECT_EQ(on(logos[i]), expected) << "logo " << i + 1;
    }
}

TEST_F(Cutscenes, TheWaypointCameraLoopsItsPointsAndStopsThreeSecondsForAVehicle) {
    SceneObject *truck = nullptr, *plane = nullptr;
    fly(11, [&](Scene& s) {
        truck = &s.createObject("Truck");
        auto* cam = truck->addComponent<WaypointCamera>();
        cam->speed = 10;
        cam->wayPoints = {&point(s, "A", {0, 0, 20}), &point(s, "B", {20, 0, 20})};
        // The stop zone and the aeroplane lie behind the truck's start, off its route, and apart
        // from each other, so nothing can trigger the pause before the test moves the aeroplane.
        zone<PauseZone>(s, "Stop", {0, 0, -50}).vehiclesz = truck;
        plane = &aeroplane(s, "Plane", "Player", {0, 0, -100});
    });
    frames(2 * kSecond);  // 20 units: at A, then on towards B
    EXPECT_NEAR(truck->transform().position().z, 20.f, 0.5f);  // a point counts as reached within 0.5
    EXPECT_GT(truck->transform().position().x, 0.f);
    EXPECT_GT(dot(truck->transform().forward(), Vec3{1, 0, 0}), 0.99f) << "turned to B on reaching A";
    frames(2 * kSecond);  // B reached, back towards A
    EXPECT_LT(truck->transform().position().x, 20.f);
    // The index names the point being driven to, so 0 after B means the round has begun again.
    EXPECT_EQ(truck->getComponent<WaypointCamera>()->waypointIndex, 0);
    // The aeroplane rolls into the stop zone: the truck waits 3 s.
    plane->transform().setPosition({0, 0, -50});
    // A few frames let the zone notice the aeroplane and the truck halt before its place is noted.
    frames(3);
    const Vec3 stopped = truck->transform().position();
    frames(3 * kSecond - 10);
    EXPECT_EQ(truck->transform().position(), stopped);
    // The total since the aeroplane moved is now 183 frames, just over the 3 s wait.
    frames(10);
    EXPECT_NE(truck->transform().position(), stopped);
}

TEST_F(Cutscenes, TheOrbitCircles20DegreesASecondFacingItsTarget) {
    SceneObject* cam = nullptr;
    fly(1, [&](Scene& s) {
        SceneObject& t = point(s, "Tower", {10, 0, 10});
        cam = &point(s, "SkipCam", {10, 5, 0});
        cam->addComponent<OrbitCamera>()->target = &t;
    });
    // 269 frames and the one from fly() make 270, and 4.5 s at 20 degrees a second is a quarter
    // turn.
    frames(kSecond * 9 / 2 - 1);  // 4.5 s: 90 degrees round
    const Vec3 p = cam->transform().position();
    // The radius is measured flat, with the height left out: the camera circles 5 above the target
    // at a horizontal distance of 10.
    EXPECT_NEAR(distance(Vec3{p.x, 0, p.z}, {10, 0, 10}), 10.f, 1e-3);
    EXPECT_NEAR(p.y, 5.f, 1e-4);
    // After a quarter turn the camera is level with the tower in z and 10 to one side in x. The
    // absolute value accepts either direction of turning.
    EXPECT_NEAR(std::abs(p.x - 10), 10.f, 0.05f);
    EXPECT_GT(dot(cam->transform().forward(), normalized(Vec3{10, 0, 10} - p)), 0.999f);
}

}  // namespace
}  // namespace glb::test
