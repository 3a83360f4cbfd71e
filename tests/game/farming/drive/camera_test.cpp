// The follow cameras: the chase camera's damping, its short-way turning and
// exact distance, SmoothFollow's views, and the components that only turn.
#include <cmath>

#include "game/farming/camera_follow.h"
#include "tests/game/farming/drive/drive_fixture.h"

namespace glb::test {
namespace {

// Heading gap between a camera and its target after one frame of `dt`.
struct DampingCase {
    const char* component;
    double dt;
    float targetHeading, cameraHeading;
    float expectedHeading;
};

const DampingCase kDamping[] = {
    {"SmoothFollow", 1.0 / 30, 90, 0, 9},        // the 90-degree gap shrinks to 81
    {"RMCSmoothFollow", 1.0 / 30, 90, 0, 9},
    {"camsmoothfollow", 1.0 / 30, 90, 0, 9},
    {"SmoothFollow", 1.0 / 3, 90, 0, 90},        // parameter clamped to 1: there at once
    {"RMCSmoothFollow", 0.5, 90, 0, 90},
    {"SmoothFollow", 1.0 / 30, 350, 10, 8},      // through 0, not through 180
    {"camsmoothfollow", 1.0 / 30, 10, 350, 352},
};

class ChaseCamera : public DriveTest, public ::testing::WithParamInterface<DampingCase> {
protected:
    ChaseCamera() : DriveTest(GetParam().dt) {}
};

TEST_P(ChaseCamera, ClosesTheDampedFractionOfTheGaps) {
    const DampingCase& c = GetParam();
        SceneObject& target = make("Target", {3, 2, 4});
    target.transform().setEulerAngles({0, c.targetHeading, 0});
    SceneObject& cam = make("Camera", {3, 0, -6});
    cam.transform().setEulerAngles({0, c.cameraHeading, 0});
    Component* comp = cam.addComponent(*Registry::global().find(c.component));
    ASSERT_NE(comp, nullptr);
    // Every chase camera has the same fields; give them one setting.
    for (auto [field, value] : {std::pair{"distance", 10.f}, {"height", 5.f}, {"heightDamping", 2.f},
                                {"rotationDamping", 3.f}})
        ASSERT_TRUE(comp->typeInfo().field(field)->set(*comp, FieldValue(value)));
    ASSERT_TRUE(comp->typeInfo().field("target")->set(*comp, FieldValue(ObjectLink{&target})));
    frames(1);

    const Transform& t = cam.transform();
    EXPECT_NEAR(deltaAngle(t.eulerAngles().y, c.expectedHeading), 0, 0.01f);
    // Horizontal distance exact; height closes 2 x dt of its 7-unit gap.
    Vec3 flat = target.transform().position() - t.position();
    flat.y = 0;
    EXPECT_NEAR(length(flat), 10, 1e-3f);
    EXPECT_NEAR(t.position().y, lerp(0, 7, 2 * static_cast<float>(c.dt)), 1e-3f);
    // Facing the target.
    EXPECT_NEAR(dot(t.forward(), normalized(target.transform().position() - t.position())), 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Damping, ChaseCamera, ::testing::ValuesIn(kDamping));

class FollowCameras : public DriveTest {
protected:
    FollowCameras() : DriveTest(1.0 / 60.0) {}
};

TEST_F(FollowCameras, WithoutATargetNothingMoves) {
    SceneObject& cam = make("Cam", {1, 2, 3});
    cam.addComponent<ViewpointChaseCamera>();
    cam.addComponent<MenuChaseCamera>();
    cam.addComponent<FrameChaseCamera>();
    cam.addComponent<TargetFacer>();
    frames(5);
    EXPECT_NEAR(distance(cam.transform().position(), Vec3{1, 2, 3}), 0, 1e-6f);
}

TEST_F(FollowCameras, SmoothFollowViews) {
    SceneObject& target = make("Target", {0, 0, 10});
    SceneObject& point = make("Second", {1, 0, 0});
    SceneObject& cam = make("Cam", {0, 0, 0});
    auto* f = cam.addComponent<ViewpointChaseCamera>();
    f->target = &target;
    f->rightViewpoint = &point;
    f->leftViewpoint = &point;
    f->topViewpoint = &point;

    for (int i = 1; i <= 4; ++i) {
        f->nextView();
        EXPECT_EQ(f->view(), i % 4);
    }
    // View 1: 0.1 units a frame towards a viewpoint 1 unit away.
    f->showRightView();
    frames(9);
    EXPECT_NEAR(cam.transform().position().x, 0.9f, 1e-4f);
    frames(1);
    EXPECT_NEAR(distance(cam.transform().position(), point.transform().position()), 0, 1e-5f);
    frames(3);
    EXPECT_NEAR(distance(cam.transform().position(), point.transform().position()), 0, 1e-5f);
    EXPECT_NEAR(dot(cam.transform().forward(), normalized(Vec3{-1, 0, 10})), 1, 1e-4f);
    // Back to the chase view.
    f->showChaseView();
    frames(1);
    EXPECT_NEAR(cam.transform().position().y, 5 * 2 / 60.f, 1e-4f);
}

TEST_F(FollowCameras, CameramoveCirclesItsTargetFacingIt) {
    SceneObject& target = make("Target", {0, 0, 0});
    SceneObject& cam = make("Cam", {0, 0, -10});
    auto* m = cam.addComponent<TargetCircler>();
    m->target = &target;
    frames(180);  // 0.5 degrees a frame: a quarter turn
    const Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, -10, 1e-2f);  // a positive turn about up is to the right: -z swings to -x
    EXPECT_NEAR(p.z, 0, 1e-2f);
    EXPECT_NEAR(dot(cam.transform().forward(), normalized(-p)), 1, 1e-4f);
}

TEST_F(FollowCameras, TurnersFaceTheirTargets) {
    SceneObject& camera = make("Camera", {10, 0, 0});
    SceneObject& plane = make("Plane", {0, 5, 0});
    SceneObject& player = make("Tractor", {0, 0, 10});
    player.setTag("Playertest");
    SceneObject& a = make("A", {0, 0, 0});
    a.addComponent<BriefCameraFacer>();
    SceneObject& b = make("B", {0, 0, 0});
    b.addComponent<PlaneFacer>()->plane = &plane;
    SceneObject& c = make("C", {0, 0, 0});
    c.addComponent<PlayerPlaneFacer>()->plane = &plane;
    SceneObject& d = make("D", {0, 0, 0});
    d.addComponent<TaggedTargetFacer>();
    SceneObject& e = make("E", {0, 0, 0});
    e.addComponent<TargetFacer>()->target = &camera;
    frames(1);
    EXPECT_NEAR(dot(a.transform().forward(), Vec3{1, 0, 0}), 1, 1e-4f);
    EXPECT_NEAR(dot(b.transform().forward(), Vec3{0, 1, 0}), 1, 1e-3f);
    EXPECT_NEAR(dot(c.transform().forward(), Vec3{0, 1, 0}), 1, 1e-3f);
    EXPECT_NEAR(dot(d.transform().forward(), Vec3{0, 0, 1}), 1, 1e-4f);
    EXPECT_NEAR(dot(e.transform().forward(), Vec3{1, 0, 0}), 1, 1e-4f);
    EXPECT_NEAR(distance(e.transform().position(), Vec3{}), 0, 1e-6f);
    // lookscript follows the tagged object each frame.
    player.transform().setPosition({-10, 0, 0});
    frames(1);
    EXPECT_NEAR(dot(d.transform().forward(), Vec3{-1, 0, 0}), 1, 1e-4f);
}

TEST_F(FollowCameras, CameraLookAtRemovesItself2sAfterBeingEnabled) {
    make("Camera", {0, 0, 10});
    SceneObject& marker = make("Marker");
    marker.setActive(false);
    marker.addComponent<BriefCameraFacer>();
    frames(30);
    Ref<SceneObject> ref(&marker);
    marker.setActive(true);
    frames(1);
    EXPECT_NEAR(dot(marker.transform().forward(), Vec3{0, 0, 1}), 1, 1e-4f);
    frames(115);  // 1.93 s after enabling
    EXPECT_TRUE(ref);
    frames(10);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace glb::test
