/*
 * Sets up the small world the driving tests run in and fills it on request. The constructor opens
 * an in-memory profile, makes it current and builds an engine with input and physics, stepped by
 * the `dt` a test passes. The helpers then add objects to the current scene through make(): a
 * ground slab, the body and wheels of a vehicle, or an on-screen steering wheel. steeringWheel()
 * must come before pointer(), which sends its events to the wheel stored there.
 */
#include "tests/game/farming/drive/drive_fixture.h"

#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/physics/module.h"
#include "engine/ui/module.h"
#include "game/module.h"

namespace glb::test {

DriveTest::DriveTest(double dt) : profile(Profile::open(":memory:")) {
    logging::setEcho(false);
    // The comma expression registers the types once per process, during the first fixture's
    // construction.
    static const bool registered = (registerPhysicsTypes(), registerUiTypes(), registerGameTypes(), true);
    (void)registered;
    Profile::setCurrent(profile.get());
    Screen::setSize(1280, 720);
    EngineConfig config;
    config.fixedDt = dt;
    engine_ = std::make_unique<Engine>(config);
    Input::reset();
    engine_->addSubsystem(makeInputSystem(AppConfig{}));
    engine_->addSubsystem(makePhysicsSystem(AppConfig{}));
}

DriveTest::~DriveTest() {
    // The engine goes first, while the profile member is still alive. Input and the time scale are
    // shared by the whole process, so they are put back for the next test.
    engine_.reset();
    Input::reset();
    Time::setTimeScale(1.f);
}

SceneObject& DriveTest::make(const std::string& name, Vec3 position, SceneObject* parent) {
    SceneObject& o = scene().createObject(name, parent);
    o.transform().setPosition(position);
    return o;
}

void DriveTest::ground() {
    // The slab is 1 thick and centred at -0.5, which puts its top at height 0.
    SceneObject& g = make("Ground", {0, -0.5f, 0});
    g.addComponent<BoxCollider>()->setSize({400, 1, 400});
}

DriveTest::Vehicle DriveTest::buildVehicle(FarmVehicle* drive, SceneObject& root, Vec3 at) {
    Vehicle v;
    v.root = &root;
    v.drive = drive;
    root.addComponent<BoxCollider>()->setSize({2, 0.5f, 4});
    v.rb = root.addComponent<RigidBody>();
    v.rb->setMass(1000);
    auto wheel = [&](const char* name, float x, float z, int mesh) {
        // Wheel positions are offsets from `at`, so the caller must already have placed the root
        // there.
        SceneObject& w = make(name, at + Vec3{x, -0.2f, z}, &root);
        auto* wc = w.addComponent<WheelCollider>();
        wc->radius = 0.4f;
        v.meshes[mesh] = &make(std::string(name) + "Mesh", at + Vec3{x, -0.2f, z}, &root);
        return wc;
    };
    v.fl = wheel("FL", -0.9f, 1.4f, 0);
    v.fr = wheel("FR", 0.9f, 1.4f, 1);
    v.rl = wheel("RL", -0.9f, -1.4f, 2);
    v.rr = wheel("RR", 0.9f, -1.4f, 3);
    drive->frontLeftWheel = v.fl;
    drive->frontRightWheel = v.fr;
    drive->rearLeftWheel = v.rl;
    drive->rearRightWheel = v.rr;
    drive->frontLeftMesh = v.meshes[0];
    drive->frontRightMesh = v.meshes[1];
    drive->rearLeftMesh = v.meshes[2];
    drive->rearRightMesh = v.meshes[3];
    return v;
}

SteeringWheel& DriveTest::steeringWheel() {
    SceneObject& canvas = make("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& image = make("SteerImage", {}, &canvas);
    auto* rect = image.addComponent<UiRect>();
    rect->sizeDelta = {200, 200};
    rect->anchoredPosition = {0, 0};
    auto* img = image.addComponent<Image>();
    SceneObject& steer = make("Steer");
    wheel_ = steer.addComponent<SteeringWheel>();
    wheel_->wheelImage = img;
    return *wheel_;
}

void DriveTest::pointer(PointerEventType type, Vec2 position) {
    // A failed assertion here leaves this helper, not the calling test.
    ASSERT_NE(wheel_, nullptr);
    auto* trigger = wheel_->wheelImage->object().getComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr) << "the wheel hooks its image before its first frame";
    PointerEvent e;
    e.position = position;
    trigger->onPointer(type, e);
}

}  // namespace glb::test
