// The driving components as a scene file names them: every field and bound
// operation of a small farm file resolves, and its pedal, steering wheel and
// view button drive the tractor and the camera through the UI.
#include "engine/content/content.h"
#include "game/farming/camera_follow.h"
#include "tests/game/farming/drive/drive_fixture.h"

namespace glb::test {
namespace {

std::string driveDir() { return std::string(GLB_SOURCE_DIR) + "/tests/game/farming/drive/fixtures/drive"; }

class DriveSceneFile : public DriveTest {
protected:
    void enterFile() {
        engine_->scenes().setBuild(readBuild(driveDir()));
        engine_->scenes().setSource(std::make_shared<FileSceneSource>(driveDir()));
        ASSERT_TRUE(engine_->scenes().load("farm"));
        frames(1);
        ASSERT_EQ(engine_->scenes().activeName(), "farm");
    }
    template <class T>
    T& at(const std::string& path) {
        SceneObject* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

TEST_F(DriveSceneFile, EveryFieldAndOperationOfTheFileResolves) {
    for (const ContentProblem& p : checkContent(driveDir())) ADD_FAILURE() << p.text();
}

TEST_F(DriveSceneFile, PedalWheelAndViewButtonWork) {
    enterFile();
    auto& tractor = at<TractorDrive>("/Player");
    auto& wheel = at<SteeringWheel>("/Steer");
    auto& pedal = at<EventTrigger>("/Canvas/HUD/Race");
    frames(30);
    EXPECT_FLOAT_EQ(tractor.maxMotorTorque, 600.f);

    PointerEvent e;
    pedal.onPointer(PointerEventType::Down, e);
    EXPECT_FLOAT_EQ(tractor.pedal, 1.f);
    // A quarter turn clockwise on the wheel the steering script hooked.
    auto& hooks = at<EventTrigger>("/Canvas/HUD/Wheel");
    const Vec2 c = wheel.centre();
    e.position = c + Vec2{0, 100};
    hooks.onPointer(PointerEventType::Down, e);
    e.position = c + Vec2{100, 0};
    hooks.onPointer(PointerEventType::Drag, e);
    EXPECT_NEAR(wheel.angle(), 90, 1e-3f);
    frames(100);
    const Transform& player = scene().find("/Player")->transform();
    EXPECT_GT(player.position().z, 1.f);
    EXPECT_GT(player.forward().x, 0.05f);
    EXPECT_GT(tractor.currentSpeed, 0.f);
    pedal.onPointer(PointerEventType::Up, e);
    frames(1);
    EXPECT_FLOAT_EQ(at<WheelCollider>("/Player/RL").brakeTorque, 5.f);

    at<Button>("/Canvas/HUD/View").click();
    EXPECT_EQ(at<ViewpointChaseCamera>("/Camera").view(), 1);
}

}  // namespace
}  // namespace glb::test
