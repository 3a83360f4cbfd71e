// Rigid bodies: forces and impulses, drag, frozen axes, gravity, moving with
// the transform and bodies made at run time (determinism_test.cpp runs them
// twice).
#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

class Bodies : public PhysicsTest {};

// Expected change of velocity for one addForce call on a body at rest. Impulse and VelocityChange
// act inside the call, so both columns agree; Force and Acceleration wait for the next step, so
// their first column is zero.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vec3 f;
    Vec3 dvAtOnce;    // velocity change before any step
    Vec3 dvOneStep;   // after one step of 0.02 s
};

// Worked rows: an impulse of 8 on mass 4 gives 2 m/s; a force of 100 on mass 2 gives 50 m/s²,
// which over 0.02 s is 1 m/s; an acceleration of 50 over 0.02 s is 1 m/s at any mass.
const ForceCase kForceCases[] = {
    {"impulse divides by mass", ForceMode::Impulse, 4, {8, 0, -2}, {2, 0, -0.5f}, {2, 0, -0.5f}},
    {"impulse on a light body", ForceMode::Impulse, 0.5f, {0, 1, 0}, {0, 2, 0}, {0, 2, 0}},
    {"velocity change ignores mass", ForceMode::VelocityChange, 7, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    {"force acts over the step", ForceMode::Force, 2, {100, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    {"acceleration ignores mass", ForceMode::Acceleration, 9, {0, 0, 50}, {0, 0, 0}, {0, 0, 1}},
};

class ForceTable : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTable, ChangesVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    SceneObject& o = make("Ball", {0, 5, 0});
    o.addComponent<SphereCollider>();
    // The last argument turns gravity off, so the velocity read below comes from addForce alone.
    RigidBody& rb = body(o, c.mass, false);
    rb.setAngularDrag(0);
    steps(1);
    rb.addForce(c.f, c.mode);
    EXPECT_TRUE(approxEqual(rb.velocity(), c.dvAtOnce, 1e-5f)) << c.name;
    steps(1);
    EXPECT_TRUE(approxEqual(rb.velocity(), c.dvOneStep, 1e-5f)) << c.name;
    // A force acts for one step only.
    steps(1);
    EXPECT_TRUE(approxEqual(rb.velocity(), c.dvOneStep, 1e-5f)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceTable, ::testing::ValuesIn(kForceCases));

TEST_F(Bodies, DragSlowsByTheDocumentedFactorEachStep) {
    for (float drag : {0.0f, 1.0f, 5.0f}) {
        SceneObject& o = make("Puck", {0, 5, 0});
        o.addComponent<SphereCollider>();
        RigidBody& rb = body(o, 3, false);
        rb.setDrag(drag);
        rb.setAngularDrag(drag);
        rb.setVelocity({10, 0, 0});
        rb.setAngularVelocity({0, 2, 0});
        steps(25);
        // Each step divides the speed by 1 + drag * 0.02. With drag 5 that is 1.1, and 25 steps
        // keep about 0.092 of it: 10 m/s drops to 0.92. Drag 0 keeps everything.
        const float keep = std::pow(1.0f / (1.0f + drag * 0.02f), 25.0f);
        EXPECT_NEAR(rb.velocity().x, 10 * keep, 1e-3f) << "drag " << drag;
        EXPECT_NEAR(rb.angularVelocity().y, 2 * keep, 1e-3f) << "drag " << drag;
        // Every puck flies the same line from the same start, so the last one has to be gone
        // before the next is made, or the two could touch.
        scene().destroy(o);
        steps(1);
    }
}

// The flags say what must happen under the same pushes in every row: movement along x, movement
// along y, and any change of rotation.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool movesX, movesY;
    bool turns;
};

const FreezeCase kFreezeCases[] = {
    {"nothing frozen", RigidbodyConstraints::None, true, true, true},
    {"all frozen", RigidbodyConstraints::FreezeAll, false, false, false},
    {"height frozen", RigidbodyConstraints::FreezePositionY, true, false, true},
    {"rotation frozen", RigidbodyConstraints::FreezeRotation, true, true, false},
    {"x frozen", RigidbodyConstraints::FreezePositionX, false, true, true},
    // The push at the side only turns it about up, which is frozen.
    {"x and yaw frozen", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY, false, true,
     false},
};

class FreezeTable : public Bodies, public ::testing::WithParamInterface<FreezeCase> {};

// Gravity is on here and gives the movement in y; the pushes along x give the movement in x, and
// the push off the centre gives the turn.
TEST_P(FreezeTable, FrozenAxesDoNotMoveUnderForce) {
    const FreezeCase& c = GetParam();
    SceneObject& o = make("Crate", {1, 5, 2});
    box(o, {1, 1, 1});
    RigidBody& rb = body(o, 2);
    rb.setConstraints(c.constraints);
    // Taken before the first step, so the comparisons below cover all 20 steps.
    const Vec3 p0 = o.transform().position();
    const Quat r0 = o.transform().rotation();
    for (int i = 0; i < 20; ++i) {
        rb.addForce({40, 0, 0});
        rb.addTorque({0, 0, 0}, ForceMode::Force);
        // 30 along z, applied 0.5 to the side in x, is a torque of 15 about the up axis. The
        // offset is in world axes and does not turn with the crate, so the torque stays about up.
        rb.addForceAtPosition({0, 0, 30}, o.transform().position() + Vec3{0.5f, 0, 0});
        // Writing the velocity directly must not get a body past a frozen axis either.
        rb.setVelocity(rb.velocity() + Vec3{0.1f, 0, 0});
        steps(1);
    }
    const Vec3 p = o.transform().position();
    // Compared exactly: a frozen axis may not drift by even the last bit.
    EXPECT_EQ(p.x != p0.x, c.movesX) << c.name;
    EXPECT_EQ(p.y != p0.y, c.movesY) << c.name;
    EXPECT_EQ(!(o.transform().rotation() == r0), c.turns) << c.name;

    // Freeing every axis lets it move again.
    rb.freezeNone();
    const Vec3 p1 = o.transform().position();
    // On mass 2 this push gives 40 / 2 * 0.02 = 0.4 m/s, about 0.04 m in five steps, enough to
    // show even in the row where everything was frozen.
    rb.addForce({40, 0, 0});
    steps(5);
    EXPECT_GT(o.transform().position().x, p1.x) << c.name;
    EXPECT_LT(o.transform().position().y, p1.y) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeTable, ::testing::ValuesIn(kFreezeCases));

TEST_F(Bodies, GravitySwitchAndKinematicBodies) {
    SceneObject& a = make("Falls", {0, 10, 0});
    a.addComponent<SphereCollider>();
    RigidBody& fall = body(a, 1);
    SceneObject& b = make("Floats", {3, 10, 0});
    b.addComponent<SphereCollider>();
    RigidBody& floats = body(b, 1, false);
    SceneObject& k = make("Lift", {6, 10, 0});
    box(k, {1, 1, 1});
    RigidBody& lift = body(k, 1);
    lift.setKinematic(true);
    lift.addForce({0, 0, 1000}, ForceMode::Impulse);  // nothing pushes a kinematic body
    // 50 steps of 0.02 s are one second, so the falling ball reaches -9.81 m/s. The three objects
    // stand 3 m apart and never touch.
    steps(50);
    EXPECT_NEAR(fall.velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(b.transform().position(), (Vec3{3, 10, 0}));
    EXPECT_EQ(k.transform().position(), (Vec3{6, 10, 0}));
    // Switching gravity on mid-flight makes it fall; off again keeps its speed.
    floats.setUseGravity(true);
    steps(10);
    EXPECT_NEAR(floats.velocity().y, -9.81f * 0.2f, 1e-3f);
    floats.setUseGravity(false);
    const float v = floats.velocity().y;
    steps(10);
    EXPECT_FLOAT_EQ(floats.velocity().y, v);
}

TEST_F(Bodies, AKinematicBodyMovedByItsTransformPushesDynamicOnes) {
    ground();
    SceneObject& crate = make("Crate", {0, 0.5f, 0});
    box(crate, {1, 1, 1});
    body(crate, 1);
    SceneObject& pusher = make("Pusher", {-2, 0.5f, 0});
    box(pusher, {1, 1, 1});
    body(pusher, 1).setKinematic(true);
    steps(10);
    // The pusher travels 3 m, from -2 to 1, and first has to close a gap of 1 m. Its front face
    // ends at 1.5, so the crate, half a metre deep on that side, must be at about 2 or beyond.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().translate({0.05f, 0, 0});  // 2.5 m/s
        steps(1);
    }
    // The pusher went where it was put; the crate was shoved ahead of it.
    EXPECT_NEAR(pusher.transform().position().x, 1, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 1.9f);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
    SceneObject& o = make("Ball", {0, 5, 0});
    o.addComponent<SphereCollider>();
    RigidBody& rb = body(o, 1, false);
    rb.setVelocity({1, 0, 0});
    steps(10);
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-5f);
    o.transform().setPosition({20, 1, -3});
    // The step starts from the new place: 20 plus 1 m/s * 0.02 s is 20.02. A body that ignored the
    // move would be back near 0.22.
    steps(1);
    EXPECT_NEAR(o.transform().position().x, 20.02f, 1e-4f);
    EXPECT_NEAR(o.transform().position().z, -3, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
    // A parent moved by game code carries its body with it.
    SceneObject& holder = make("Holder", {0, 0, 0});
    o.setParent(&holder);
    // Only the parent's transform is written. The ball sits at height 1 under it, so it has to end
    // at 101.
    holder.transform().setPosition({0, 100, 0});
    steps(1);
    EXPECT_NEAR(o.transform().position().y, 101, 1e-3f);
}

TEST_F(Bodies, BodyAndColliderAddedAtRunTimeTakeAnImpulseAndLand) {
    ground();
    SceneObject& part = make("Wreck", {0, 3, 0});
    steps(5);
    // The body is added before its collider, to an object that has already lived through five
    // steps, and must take mass and impulse without waiting for another step: 40 / 5 = 8 and 60 /
    // 5 = 12.
    RigidBody* rb = part.addComponent<RigidBody>();
    rb->setMass(5);
    box(part, {1, 1, 1});
    rb->addForce({40, 60, 0}, ForceMode::Impulse);
    EXPECT_TRUE(approxEqual(rb->velocity(), {8, 12, 0}, 1e-5f));
    steps(5);
    EXPECT_GT(part.transform().position().y, 3);
    EXPECT_GT(part.transform().position().x, 0.5f);
    // Six seconds: the flight takes about 2.6 s, up to roughly 10 m and down again, and the rest
    // is for sliding to a halt.
    steps(300);
    // It came down on the ground and stays on top of it.
    EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(length(rb->velocity()), 0.05f);
}

TEST_F(Bodies, StepsFollowScaledTimeAndStopAtTimeScaleZero) {
    SceneObject& o = make("Ball", {0, 0, 0});
    o.addComponent<SphereCollider>();
    body(o, 1, false).setVelocity({1, 0, 0});
    steps(10);
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-5f);
    Time::setTimeScale(0);
    steps(10);
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-5f);
    Time::setTimeScale(0.5f);
    steps(10);  // five steps of 0.02 s
    EXPECT_NEAR(o.transform().position().x, 0.3f, 1e-5f);
    // The scale is set on Time and not on this scene, so it is put back to 1 before the test ends.
    Time::setTimeScale(1);
}

// The settings differ from one another and between axes, so a value that was dropped or mixed up
// shows.
TEST_F(Bodies, ACopyCarriesEverySetting) {
    SceneObject& original = make("Crate", {0, 5, 0});
    auto* b = original.addComponent<BoxCollider>();
    b->setSize({2, 1, 3});
    b->setCenter({0, 0.5f, 0});
    RigidBody& rb = body(original, 7, false);
    rb.setDrag(0.5f);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    SceneObject& wheelObject = make("Wheel", {1, 4.5f, 1}, &original);
    auto* w = wheelObject.addComponent<WheelCollider>();
    w->radius = 0.35f;
    w->spring = 12000;
    SceneObject& copy = scene().instantiate(original, Vec3{10, 5, 0}, Quat::identity());
    steps(1);
    auto* cb = copy.getComponent<BoxCollider>();
    auto* crb = copy.getComponent<RigidBody>();
    ASSERT_TRUE(cb && crb);
    EXPECT_EQ(cb->size(), (Vec3{2, 1, 3}));
    EXPECT_EQ(cb->center(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(crb->mass(), 7);
    EXPECT_EQ(crb->drag(), 0.5f);
    EXPECT_FALSE(crb->useGravity());
    EXPECT_EQ(crb->constraints(), RigidbodyConstraints::FreezeRotation);
    auto* cw = copy.findChild("Wheel")->getComponent<WheelCollider>();
    EXPECT_EQ(cw->radius, 0.35f);
    EXPECT_EQ(cw->spring, 12000);
    // The copied wheel must belong to the copied body, not still point at the original's.
    EXPECT_EQ(cw->attachedRigidbody(), crb);
    // Its shape is in the world where the copy is.
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({10, 20, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.object, &copy);
    EXPECT_NEAR(hit.point.y, 6, 1e-4f);  // centre 5.5, half height 0.5
}

TEST_F(Bodies, CentreOfMassFollowsCollidersUntilSet) {
    SceneObject& o = make("Cart", {0, 5, 0});
    SceneObject& front = make("Front", {0, 5, 2}, &o);
    box(front, {1, 1, 1});
    box(o, {1, 1, 1});
    RigidBody& rb = body(o, 10, false);
    // Two equal boxes, at z 0 and z 2 of the cart, balance at z 1. The child's collider counts
    // towards its parent's body.
    EXPECT_TRUE(approxEqual(rb.centerOfMass(), {0, 0, 1}, 1e-5f));
    rb.setCenterOfMass({0, -0.75f, 0.5f});
    EXPECT_TRUE(approxEqual(rb.centerOfMass(), {0, -0.75f, 0.5f}, 1e-6f));
    EXPECT_TRUE(approxEqual(rb.worldCenterOfMass(), {0, 4.25f, 0.5f}, 1e-5f));
    // The object stays where it is when its centre of mass moves.
    steps(3);
    // A step that wrote the centre of mass back as the object's position would leave it at height
    // 4.25 instead of 5.
    EXPECT_TRUE(approxEqual(o.transform().position(), {0, 5, 0}, 1e-5f));
}


}  // namespace
}  // namespace glb::test

namespace glb::test {
namespace {

TEST_F(Bodies, AnObjectKeptAcrossScenesKeepsItsBodyWhenTheSceneEnds) {
    ground();
    SceneObject& player = make("Player", {0, 0.5f, 0});
    box(player, {1, 1, 1});
    RigidBody& rb = body(player, 2);
    // The references to the player and its body are used after the scene is replaced, which holds
    // only because the object was taken out of that scene's lifetime here.
    player.keepAcrossScenes();
    steps(30);
    // Still standing on the ground of the scene it came from.
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.02f);
    engine().replaceActiveScene(std::make_unique<Scene>("Next", 1));
    steps(10);
    // The new scene has no ground: it falls, as a body of the persistent scene.
    EXPECT_LT(rb.velocity().y, -1.5f);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({0, 20, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.object, &player);
    // The same body object must still answer for the shape in the world, not a new one made for
    // the next scene.
    EXPECT_EQ(hit.rigidbody, &rb);
}

}  // namespace
}  // namespace glb::test
