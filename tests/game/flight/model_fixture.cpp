/*
 * Sets up the headless engine that the flight model tests run on and builds the ground and
 * aeroplane they place in it. The constructor puts the process-wide state in order (profile,
 * shared statics, screen size) before creating the engine, and the destructor clears up after it
 * so the next test starts afresh. pitchUp() and heading() read the aeroplane's attitude from its
 * forward vector.
 */
#include "tests/game/flight/model_fixture.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/module.h"
#include "engine/ui/module.h"
#include "game/core/shared.h"
#include "game/flight/clouds.h"
#include "game/module.h"

namespace glb::test {

FlightModelTest::FlightModelTest() : profile(Profile::open(":memory:")) {
    logging::setEcho(false);
    // A static initialiser runs once per process, so the types are registered once however many
    // tests construct the fixture.
    static const bool registered = (registerPhysicsTypes(), registerUiTypes(), registerGameTypes(), true);
    (void)registered;
    Profile::setCurrent(profile.get());
    resetSharedStatics();
    CloudSet::resetShared();
    Screen::setSize(1280, 720);
    EngineConfig config;
    config.fixedDt = 0.02;
    engine_ = std::make_unique<Engine>(config);
    Input::reset();
    AppConfig app;
    app.headless = true;
    app.render = RenderBackend::None;
    engine_->addSubsystem(makeInputSystem(app));
    engine_->addSubsystem(makePhysicsSystem(app));
}

FlightModelTest::~FlightModelTest() {
    // The engine goes first, while the profile is still current for whatever its teardown touches.
    engine_.reset();
    Input::reset();
    Time::setTimeScale(1.f);
    Profile::setCurrent(nullptr);
}

void FlightModelTest::ground() {
    SceneObject& g = scene().createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->setSize({4000, 1, 4000});
}

FlightModelTest::Plane FlightModelTest::plane(Vec3 at, float headingDegrees, bool gravity) {
    Plane p;
    SceneObject& o = scene().createObject("Aeroplane");
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, headingDegrees, 0});
    o.addComponent<BoxCollider>()->setSize({2, 2, 12});
    p.root = &o;
    p.body = o.addComponent<RigidBody>();
    p.body->setMass(1);
    p.body->setDrag(0);
    p.body->setUseGravity(gravity);
    p.model = o.addComponent<AeroplaneFlightModel>();
    p.input = o.addComponent<AeroplaneInput>();
    p.gear = o.addComponent<LandingGear>();
    return p;
}

float FlightModelTest::pitchUp(const Plane& p) {
    const Vec3 f = p.root->transform().forward();
    // Measured against the horizontal length, so a vertical nose gives 90 without a division by
    // zero.
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 57.29578f;
}

float FlightModelTest::heading(const Plane& p) {
    const Vec3 f = p.root->transform().forward();
    // Facing +z is 0 and +x is 90.
    return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace glb::test
