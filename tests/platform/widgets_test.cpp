// The small controls: prize wheel, joystick, spline follower and minimap,
// run in an engine frame by frame.
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/input/virtual_input.h"
#include "platform/joystick/joystick.h"
#include "platform/minimap/minimap.h"
#include "platform/spline/spline_follower.h"
#include "platform/wheel/prize_wheel.h"
#include "tests/platform/platform_fixture.h"

namespace glb::test {
namespace {

// The payouts a wheel's sectors are bound to: counts calls and remembers the
// angle the wheel showed at each.
class WheelProbe : public Behaviour {
public:
    // Makes hit() callable by name, so that the bindings below can refer to it as
    // "WheelProbe.hit".
    static void describe(Schema<WheelProbe>& s) { s.op("hit", &WheelProbe::hit); }
    // Reads the shown sector during the call itself, because the check is about what the wheel
    // displays at the moment of payout and not some frames later.
    void hit(int sector) {
        hits.push_back(sector);
        shownAtHit.push_back(wheel ? wheel->shownSector() : -1);
    }
    PrizeWheel* wheel = nullptr;
    std::vector<int> hits, shownAtHit;
};

class Widgets : public PlatformTest {
protected:
    Widgets() {
        // The registry is global and outlives each test, while this constructor runs for every one
        // of them, so the type is added only the first time.
        if (!Registry::global().find("WheelProbe")) Registry::global().add<WheelProbe>("WheelProbe");
    }

    // Builds a wheel whose sector i calls hit(i) on a probe attached to the same object, so the
    // numbers in probe->hits are sector indices. The scene owns both components; the caller only
    // gets references to them.
    PrizeWheel& makeWheel(int sectors, WheelProbe*& probe) {
        SceneObject& o = scene().createObject("Wheel");
        probe = o.addComponent<WheelProbe>();
        PrizeWheel* w = o.addComponent<PrizeWheel>();
        probe->wheel = w;
        for (int i = 0; i < sectors; ++i) {
            OpBinding b;
            b.target.reset(&o);
            b.op = "WheelProbe.hit";
            b.arg.value = i;
            w->sectors.push_back(b);
        }
        return *w;
    }
};

TEST_F(Widgets, TheWheelShowsTheSectorUnderThePointer) {
    WheelProbe* probe;
    PrizeWheel& wheel = makeWheel(8, probe);  // 45 degrees a sector
    const std::pair<float, int> table[] = {{0, 0},   {22, 0},   {23, 1},  {45, 1},  {90, 2},
                                           {359, 0}, {338, 0},  {337, 7}, {-45, 7}, {720 + 90, 2}};
    // Sectors are centred on multiples of 45 degrees, so sector 0 reaches 22.5 degrees to either
    // side: 22 still gives 0 and 23 gives 1. Likewise 337 / 45 is 7.49 and rounds to 7, while 338
    // rounds to 8, which wraps to 0. Negative angles and whole extra turns wrap too: 810 - 720 =
    // 90 gives sector 2.
    for (auto [angle, sector] : table) EXPECT_EQ(wheel.sectorAt(angle), sector) << angle;
}

TEST_F(Widgets, EachSpinPaysOnceAtTheSectorTheWheelShowsWhenItStops) {
    WheelProbe* probe;
    PrizeWheel& wheel = makeWheel(12, probe);
    wheel.spinSeconds = 1.f;
    std::vector<int> targets;
    for (int spin = 0; spin < 25; ++spin) {
        wheel.spin();
        ASSERT_TRUE(wheel.spinning());
        // Had this restarted the spin or queued another, the frame count or the number of hits
        // below would be off.
        wheel.spin();    // pressed again while turning: ignored
        wheel.close();   // closing while turning: ignored
        // Read after the two ignored calls, so a target changed by either of them would be the one
        // compared with the payout.
        targets.push_back(wheel.targetSector());
        float last = wheel.object().transform().localEulerAngles().z;
        int frames = 0;
        float turned = 0;
        while (wheel.spinning() && frames < 200) {
            this->frames(1);
            ++frames;
            float a = wheel.object().transform().localEulerAngles().z;
            // The angle wraps at 360, so adding 360 before fmod gives the forward step: from 350
            // to 10 it is 10 - 350 + 360 = 20. This holds as long as the wheel turns less than
            // once per frame.
            turned += std::fmod(a - last + 360.f, 360.f);
            last = a;
        }
        ASSERT_FALSE(wheel.spinning());
        // One second at 60 frames a second, give or take a frame for rounding.
        EXPECT_NEAR(frames, 60, 1);
        EXPECT_GT(turned, 360.f * 4) << "a spin turns several times";
        ASSERT_EQ(probe->hits.size(), static_cast<std::size_t>(spin + 1));
        EXPECT_EQ(probe->hits.back(), probe->shownAtHit.back());
        EXPECT_EQ(probe->hits.back(), targets.back());
        this->frames(3);
        EXPECT_EQ(probe->hits.size(), static_cast<std::size_t>(spin + 1)) << "no payout after the stop";
    }
    // std::unique only removes equal neighbours, so the list is sorted first; the distance to the
    // returned end is then the number of different sectors.
    std::sort(targets.begin(), targets.end());
    EXPECT_GT(std::unique(targets.begin(), targets.end()) - targets.begin(), 4) << "random sectors";
}

TEST_F(Widgets, TheWheelEasesOut) {
    WheelProbe* probe;
    PrizeWheel& wheel = makeWheel(6, probe);
    wheel.spinSeconds = 2.f;
    wheel.spin();
    float last = 0, firstStep = -1, lastStep = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        float a = wheel.object().transform().localEulerAngles().z;
        float step = std::fmod(a - last + 360.f, 360.f);
        // The starting value of -1 marks that no step has been taken yet, since a real step is
        // never negative here.
        if (firstStep < 0) firstStep = step;
        lastStep = step;
        last = a;
    }
    // The small constant keeps a wheel that does not move from passing: with both steps at 0 the
    // comparison 0 > 0.001 fails.
    EXPECT_GT(firstStep, 20 * lastStep + 1e-3f);
}

TEST_F(Widgets, CloseRunsItsBindingsAndHidesThePanel) {
    WheelProbe* probe;
    PrizeWheel& wheel = makeWheel(4, probe);
    SceneObject& panel = scene().createObject("Panel");
    wheel.panel.reset(&panel);
    OpBinding b;
    b.target.reset(&wheel.object());
    b.op = "WheelProbe.hit";
    b.arg.value = 99;
    wheel.onClose.push_back(b);
    wheel.close();
    EXPECT_FALSE(panel.activeSelf());
    // The wheel's sectors use 0 to 3, so a lone 99 shows that the close binding ran once and that
    // no sector paid out.
    EXPECT_EQ(probe->hits, std::vector<int>{99});
}

TEST_F(Widgets, AWheelWithoutSectorsIsAContentError) {
    WheelProbe* probe;
    PrizeWheel& wheel = makeWheel(0, probe);
    LogCapture log;
    // With nothing to land on, spin() has to refuse and report it, and must not start a turn that
    // has no target.
    wheel.spin();
    EXPECT_FALSE(wheel.spinning());
    EXPECT_TRUE(log.contains("no sectors"));
}

TEST_F(Widgets, TheJoystickGivesTwoAxesAndMarksItselfTouched) {
    SceneObject& o = scene().createObject("Stick");
    o.transform().setPosition({200, 150, 0});  // the widget's pivot in UI pixels
    SceneObject& knob = scene().createObject("Knob", &o);
    Joystick* j = o.addComponent<Joystick>();
    j->radius = 100;
    j->knob.reset(&knob);
    // A joystick is looked up by the name of its axis, and it is registered as soon as the
    // component is added, before any frame has run.
    ASSERT_EQ(Joystick::named("Horizontal"), j);
    EXPECT_EQ(profile->getString("joystickStatecheck"), "");

    struct Case {
        Vec2 at;
        Vec2 axes;
    };
    const Case cases[] = {
        {{200, 150}, {0, 0}},
        {{300, 150}, {1, 0}},
        {{150, 200}, {-0.5f, 0.5f}},
        {{200, 0}, {0, -1}},         // beyond the radius: held at the rim
        {{500, 550}, {0.6f, 0.8f}},  // the direction kept
    };
    j->press({200, 150});
    EXPECT_TRUE(j->touched());
    EXPECT_EQ(profile->getString("joystickStatecheck"), "true");
    for (const Case& c : cases) {
        // Each axis is the offset from the pivot divided by the radius: (150, 200) gives -50 / 100
        // and 50 / 100. A longer offset is cut to length 1: (500, 550) is (300, 400) away, 500
        // long, and becomes (0.6, 0.8).
        j->moveTo(c.at);
        EXPECT_NEAR(j->horizontal(), c.axes.x, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(j->vertical(), c.axes.y, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(VirtualInput::axis("Horizontal"), c.axes.x, 1e-4f);
        EXPECT_NEAR(VirtualInput::axis("Vertical"), c.axes.y, 1e-4f);
        // The knob sits at the axes times the radius, so beyond the rim it stops 100 pixels from
        // the centre and does not follow the finger.
        EXPECT_NEAR(knob.transform().localPosition().x, c.axes.x * 100, 1e-2f);
    }
    j->release();
    EXPECT_FALSE(j->touched());
    EXPECT_EQ(j->axes().x, 0);
    EXPECT_EQ(VirtualInput::axis("Vertical"), 0);
    EXPECT_EQ(knob.transform().localPosition().x, 0);
    j->moveTo({300, 150});  // a move without a press does nothing
    EXPECT_EQ(j->horizontal(), 0);

    o.setActive(false);
    EXPECT_EQ(Joystick::named("Horizontal"), nullptr);
    EXPECT_FALSE(VirtualInput::axisExists("Horizontal")) << "the axes go with the joystick";
}

// Drives the widget through its pointer handler directly, with no input subsystem involved; a drag
// of 25 pixels over a radius of 50 gives 0.5.
TEST_F(Widgets, TheJoystickFollowsPointerEvents) {
    SceneObject& o = scene().createObject("Stick");
    o.transform().setPosition({100, 100, 0});
    Joystick* j = o.addComponent<Joystick>();
    j->radius = 50;
    PointerEvent e;
    e.position = {100, 100};
    ASSERT_TRUE(j->handlesPointer(PointerEventType::Down));
    j->onPointer(PointerEventType::Down, e);
    e.position = {125, 100};
    j->onPointer(PointerEventType::Drag, e);
    EXPECT_NEAR(j->horizontal(), 0.5f, 1e-4f);
    j->onPointer(PointerEventType::Up, e);
    EXPECT_EQ(j->horizontal(), 0);
}

// Puts a follower on the corners of a square with sides of 100, starting towards +x. The scene
// owns it, so the reference is good only while the object lives.
SplineFollower& makeFollower(Scene& scene, SplineFollower::Wrap wrap) {
    SceneObject& o = scene.createObject("Plane");
    SplineFollower* f = o.addComponent<SplineFollower>();
    f->points = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    f->wrap = wrap;
    f->speed = 30;
    // The curve is computed from the points and the wrap mode, so it has to be rebuilt once both
    // are set.
    f->rebuild();
    return *f;
}

TEST_F(Widgets, TheSplinePassesItsPointsAndMovesAtASteadySpeed) {
    SplineFollower& f = makeFollower(scene(), SplineFollower::Wrap::Loop);
    const CatmullRomPath& c = f.curve();
    // A loop adds a segment from the last point back to the first, so four points make four
    // segments.
    ASSERT_EQ(c.segments(), 4);
    // point() takes a curve parameter in which whole numbers are the control points, unlike
    // pointAt(), which takes a distance along the path.
    for (int i = 0; i < 4; ++i) EXPECT_LT(distance(c.point(static_cast<float>(i)), f.points[i]), 1e-3f);
    EXPECT_GT(c.length(), 400.f) << "a smooth loop round a square is longer than its sides";
    EXPECT_LT(c.length(), 480.f);

    // Arc-length steps: equal moves along the path cover equal chords (for short steps).
    float d = 0;
    Vec3 prev = c.pointAt(d);
    for (int i = 0; i < 40; ++i) {
        d += 5;
        Vec3 p = c.pointAt(d);
        // A chord is slightly shorter than the arc it spans where the path bends, hence the
        // tolerance. Stepping by curve parameter instead of by distance would give uneven moves
        // and fail here.
        EXPECT_NEAR(distance(prev, p), 5.f, 0.25f) << "at " << d;
        prev = p;
    }
}

TEST_F(Widgets, TheFollowerMovesTurnsAndLoopsWhileEnabled) {
    SplineFollower& f = makeFollower(scene(), SplineFollower::Wrap::Loop);
    Transform& t = f.object().transform();
    frames(1);
    const float len = f.curve().length();
    // A speed of 30 units a second for one sixtieth of a second gives 0.5.
    EXPECT_NEAR(f.distance, 30.f / 60.f, 1e-3f);
    EXPECT_GT(t.position().x, 0.f);
    // It faces along the path.
    EXPECT_GT(dot(t.forward(), f.curve().directionAt(f.distance)), 0.99f);

    f.setEnabled(false);
    Vec3 held = t.position();
    frames(30);
    EXPECT_EQ(t.position(), held) << "disabled: it stays";
    f.setEnabled(true);

    f.speed = len;  // one lap a second
    frames(60);
    // Sixty frames cover exactly one length of the loop, so the distance wraps round to the 0.5 it
    // had before.
    EXPECT_NEAR(f.distance, 0.5f, 0.05f) << "round once and on from where it was";

    f.backward();
    const float before = f.distance;
    frames(1);
    // The distance is about 0.5 and a frame's step is over 6, so going back passes below zero;
    // adding len keeps the expected value within the loop.
    EXPECT_NEAR(f.distance, std::fmod(before - len / 60.f + len, len), 1e-2f);
    EXPECT_LT(dot(t.forward(), f.curve().directionAt(f.distance)), -0.99f) << "facing the way it goes";
}

TEST_F(Widgets, FollowerEnds) {
    {
        SplineFollower& once = makeFollower(scene(), SplineFollower::Wrap::Once);
        // One second at this speed covers 1000 units, far more than the open path holds, so the
        // follower must stop at the last point and not run past it.
        once.speed = 1000;
        frames(60);
        EXPECT_TRUE(once.finished());
        EXPECT_NEAR(once.distance, once.curve().length(), 1e-3f);
        EXPECT_LT(distance(once.object().transform().position(), Vec3{0, 0, 100}), 1e-2f);
    }
    {
        SplineFollower& pp = makeFollower(scene(), SplineFollower::Wrap::PingPong);
        const float len = pp.curve().length();
        pp.speed = len * 1.5f;  // one and a half lengths a second
        frames(60);
        // After 1.5 lengths the follower has used one to reach the end and half of one to come
        // back, so the distance is half the length.
        EXPECT_NEAR(pp.distance, len * 0.5f, len * 0.02f) << "out to the end and half way back";
    }
}

TEST_F(Widgets, TheFollowerReadsItsPointsFromAPathObject) {
    SceneObject& path = scene().createObject("Path");
    // The children stand at z = 0, 50 and 100 and take the place of the point list, which stays
    // empty in this test.
    for (int i = 0; i < 3; ++i) scene().createObject("P", &path).transform().setPosition({0, 0, 50.f * i});
    SceneObject& o = scene().createObject("Plane");
    SplineFollower* f = o.addComponent<SplineFollower>();
    f->wrap = SplineFollower::Wrap::Once;
    f->path.reset(&path);
    f->rebuild();
    EXPECT_NEAR(f->curve().length(), 100.f, 1e-2f);  // a straight line through three points
}

TEST_F(Widgets, TheMinimapFollowsItsTargetAndPlacesMarkers) {
    SceneObject& plane = scene().createObject("Plane");
    plane.transform().setPosition({10, 50, 10});
    SceneObject& cam = scene().createObject("MapCamera");
    SceneObject& image = scene().createObject("MapImage");
    Minimap* map = image.addComponent<Minimap>();
    map->target.reset(&plane);
    map->camera.reset(&cam);
    // Marker positions are offsets from the target divided by half of this, 200: 110 - 10 = 100
    // gives 0.5, -190 - 10 = -200 gives -1, and -290 - 10 = -300 gives -1.5. The height difference
    // of 50 does not count.
    map->viewSize = 400;
    map->mapRadius = 100;
    map->height = 150;

    struct Mark {
        Vec3 at;
        Vec2 expected;
        bool onMap;
    };
    const Mark marks[] = {
        {{10, 0, 110}, {0, 0.5f}, true},    // ahead (world forward): up the map
        {{-190, 0, 10}, {-1, 0}, true},     // at the left edge
        {{10, 0, -290}, {0, -1.5f}, false}, // beyond the bottom edge
    };
    std::vector<SceneObject*> icons;
    for (const Mark& m : marks) {
        SceneObject& o = scene().createObject("Target");
        o.transform().setPosition(m.at);
        SceneObject& icon = scene().createObject("Icon", &image);
        o.addComponent<MinimapMarker>()->icon.reset(&icon);
        icons.push_back(&icon);
    }
    SceneObject& off = scene().createObject("Unmarked");
    off.addComponent<MinimapMarker>()->setEnabled(false);

    frames(1);
    // The camera hangs above the target by the map's height: 50 + 150 = 200.
    EXPECT_EQ(cam.transform().position(), (Vec3{10, 200, 10}));
    EXPECT_GT(dot(cam.transform().forward(), Vec3{0, -1, 0}), 0.999f) << "looking straight down";
    ASSERT_EQ(map->marks().size(), 3u) << "the disabled marker is not shown";
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(map->marks()[i].position.x, marks[i].expected.x, 1e-4f);
        EXPECT_NEAR(map->marks()[i].position.y, marks[i].expected.y, 1e-4f);
        // A marker at exactly -1 still counts as on the map. One beyond the edge keeps its true
        // position in the list, and only its icon is hidden.
        EXPECT_EQ(map->marks()[i].onMap, marks[i].onMap);
        EXPECT_EQ(icons[i]->activeSelf(), marks[i].onMap);
        if (marks[i].onMap) {
            // Icons are placed at the map position times mapRadius, so 0.5 becomes 50.
            EXPECT_NEAR(icons[i]->transform().localPosition().y, marks[i].expected.y * 100, 1e-2f);
        }
    }

    // Turning with the target: what is ahead of the plane is up the map.
    map->rotateWithTarget = true;
    // Turned by 90 degrees, the plane looks along +x, so a marker 100 units away on that axis is
    // straight ahead and must land at (0, 0.5), where the unrotated map would show it at the
    // right.
    plane.transform().setRotation(Quat::euler(0, 90, 0));  // facing world +x
    // This marker has no icon set; it still has to appear in the list of marks.
    scene().createObject("Ahead").addComponent<MinimapMarker>();
    scene().findByName("Ahead")->transform().setPosition({110, 0, 10});
    frames(1);
    // The newest marker is expected at the end of the list, just as the earlier checks match marks
    // to markers by order of creation.
    const Minimap::Mark& ahead = map->marks().back();
    EXPECT_NEAR(ahead.position.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.position.y, 0.5f, 1e-4f);
    EXPECT_GT(dot(cam.transform().up(), Vec3{1, 0, 0}), 0.999f) << "the picture's top is the plane's heading";

    plane.setActive(false);
    // The map still refers to the destroyed plane, so the frames that follow also check that it
    // notices the loss and empties its list.
    scene().destroy(plane);
    frames(2);
    EXPECT_TRUE(map->marks().empty()) << "no target, no markers";
}

}  // namespace
}  // namespace glb::test
