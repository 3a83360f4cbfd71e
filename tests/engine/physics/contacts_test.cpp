// Contacts: trigger enter / stay / exit, collisions with their impulse, who
// hears them, and colliders that go away mid-contact.
#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

class Contacts : public PhysicsTest {
protected:
    // A 2 m trigger cube at the origin with a logger.
    ContactLog& zone(const std::string& name = "Zone", Vec3 at = {0, 0, 0}) {
        SceneObject& z = make(name, at);
        box(z, {2, 2, 2}, true);
        return *z.addComponent<ContactLog>();
    }
    // A small ball flying along +x at 5 m/s without gravity, starting at x.
    SceneObject& ball(const std::string& name, float x, float z = 0) {
        SceneObject& b = make(name, {x, 0, z});
        b.addComponent<SphereCollider>()->setRadius(0.25f);
        body(b, 1, false).setVelocity({5, 0, 0});
        return b;
    }
};

TEST_F(Contacts, ABodyPassingThroughATriggerEntersOnceStaysAndExitsOnce) {
    ContactLog& z = zone();
    SceneObject& b = ball("Ball", -3);
    ContactLog& heard = *b.addComponent<ContactLog>();
    steps(60);  // 6 m at 0.1 m a step: through the 2 m cube and out
    EXPECT_EQ(z.count("enter:Ball"), 1);
    EXPECT_EQ(z.count("exit:Ball"), 1);
    // Inside for (2 + 0.5) m minus the entering step: every step in between stays.
    const int stays = z.count("stay:Ball");
    EXPECT_GE(stays, 22);
    EXPECT_LE(stays, 25);
    // In order: enter, the stays, exit.
    EXPECT_EQ(z.summary(), "enter:Ball stay*" + std::to_string(stays) + ":Ball exit:Ball");
    // The body's side hears the same with the trigger as the other.
    EXPECT_EQ(heard.summary(), "enter:Zone stay*" + std::to_string(stays) + ":Zone exit:Zone");
}

TEST_F(Contacts, AFastBodyDoesNotSkipAThinTrigger) {
    // 60 m/s is 1.2 m a step; the gate is 0.1 m thick.
    SceneObject& gate = make("Gate", {0.05f, 0, 0});
    box(gate, {0.1f, 4, 4}, true);
    ContactLog& g = *gate.addComponent<ContactLog>();
    SceneObject& plane = make("Plane", {-3.02f, 0, 0});
    box(plane, {0.5f, 0.2f, 0.5f});
    body(plane, 1, false).setVelocity({60, 0, 0});
    steps(10);
    EXPECT_EQ(g.summary(), "enter:Plane exit:Plane");
    // A trigger riding on the fast body sweeps too.
    SceneObject& probe = make("Probe", {-3.02f, 0, 1});
    body(probe, 1, false).setVelocity({60, 0, 0});
    SceneObject& sensor = make("Sensor", {-3.02f, 0, 1}, &probe);
    box(sensor, {0.3f, 0.3f, 0.3f}, true);
    g.events.clear();
    steps(10);
    EXPECT_EQ(g.summary(), "enter:Sensor exit:Sensor");
}

TEST_F(Contacts, AFastBodyDoesNotTunnelThroughAThinWall) {
    SceneObject& wall = make("Wall", {0.05f, 0, 0});
    box(wall, {0.1f, 4, 4});
    SceneObject& shot = make("Shot", {-3.02f, 0, 0});
    shot.addComponent<SphereCollider>()->setRadius(0.25f);
    body(shot, 1, false).setVelocity({100, 0, 0});  // 2 m a step
    ContactLog& log = *shot.addComponent<ContactLog>();
    steps(10);
    EXPECT_LT(shot.transform().position().x, 0);
    EXPECT_EQ(log.count("collision:Wall"), 1);
}

TEST_F(Contacts, TwoBodiesInOneTriggerAreToldApart) {
    ContactLog& z = zone();
    ball("A", -2, -0.5f);
    SceneObject& b = ball("B", -4, 0.5f);
    steps(15);
    EXPECT_EQ(z.count("enter:A"), 1);
    EXPECT_EQ(z.count("enter:B"), 0);
    steps(20);
    EXPECT_EQ(z.count("enter:B"), 1);
    EXPECT_GT(z.count("stay:A"), 0);
    EXPECT_GT(z.count("stay:B"), 0);
    // B stops inside; A goes on and leaves.
    b.getComponent<RigidBody>()->setVelocity({});
    steps(20);
    EXPECT_EQ(z.count("exit:A"), 1);
    EXPECT_EQ(z.count("exit:B"), 0);
    z.events.clear();
    steps(3);
    EXPECT_EQ(z.summary(), "stay*3:B");
}

TEST_F(Contacts, ABodyAtRestInATriggerStaysEveryStepAsleepOrAwake) {
    ground();
    ContactLog& z = zone("Zone", {0, 1, 0});
    SceneObject& crate = make("Crate", {0, 0.5f, 0});
    box(crate, {1, 1, 1});
    RigidBody& rb = body(crate, 1);
    steps(200);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(z.summary(), "enter:Crate stay*199:Crate");
    // Woken and pushed out, it leaves once.
    rb.addForce({0, 0, 20}, ForceMode::VelocityChange);
    steps(30);
    EXPECT_EQ(z.count("exit:Crate"), 1);
}

// What ends a contact mid-overlap: nothing more is heard, on either side,
// and nothing crashes; coming back while still overlapping enters afresh.
struct EndCase {
    const char* name;
    std::function<void(SceneObject& zone, SceneObject& ball)> end;
    std::function<void(SceneObject& zone, SceneObject& ball)> back;  // null: gone for good
};

const EndCase kEndCases[] = {
    {"trigger switched off", [](SceneObject& z, SceneObject&) { z.getComponent<BoxCollider>()->setEnabled(false); },
     [](SceneObject& z, SceneObject&) { z.getComponent<BoxCollider>()->setEnabled(true); }},
    {"ball's collider switched off",
     [](SceneObject&, SceneObject& b) { b.getComponent<SphereCollider>()->setEnabled(false); },
     [](SceneObject&, SceneObject& b) { b.getComponent<SphereCollider>()->setEnabled(true); }},
    {"ball's body switched off", [](SceneObject&, SceneObject& b) { b.getComponent<RigidBody>()->setEnabled(false); },
     [](SceneObject&, SceneObject& b) { b.getComponent<RigidBody>()->setEnabled(true); }},
    {"trigger object deactivated", [](SceneObject& z, SceneObject&) { z.setActive(false); },
     [](SceneObject& z, SceneObject&) { z.setActive(true); }},
    {"ball deactivated", [](SceneObject&, SceneObject& b) { b.setActive(false); },
     [](SceneObject&, SceneObject& b) { b.setActive(true); }},
    {"ball destroyed", [](SceneObject&, SceneObject& b) { b.scene().destroy(b); }, nullptr},
    {"trigger destroyed", [](SceneObject& z, SceneObject&) { z.scene().destroy(z); }, nullptr},
};

class EndTable : public Contacts, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTable, StopsTheContactSilently) {
    const EndCase& c = GetParam();
    ContactLog& z = zone();
    SceneObject& zo = z.object();
    SceneObject& b = make("Ball", {0, 0, 0});
    b.addComponent<SphereCollider>()->setRadius(0.25f);
    body(b, 1, false);
    ContactLog& heard = *b.addComponent<ContactLog>();
    steps(3);
    ASSERT_EQ(z.summary(), "enter:Ball stay*2:Ball") << c.name;
    // Also the collider reference the game holds stays usable.
    Ref<Collider> held(b.getComponent<SphereCollider>());
    Ref<ContactLog> zoneLog(&z), ballLog(&heard);
    c.end(zo, b);
    z.events.clear();
    heard.events.clear();
    steps(5);
    if (zoneLog) {
        EXPECT_EQ(zoneLog->summary(), "") << c.name;
    }
    if (ballLog) {
        EXPECT_EQ(ballLog->summary(), "") << c.name;
    }
    if (held) held->isTrigger();
    if (!c.back) {
        EXPECT_TRUE(!zoneLog || !ballLog) << c.name;
        return;
    }
    c.back(zo, b);
    steps(2);
    EXPECT_EQ(z.summary(), "enter:Ball stay:Ball") << c.name;
    EXPECT_EQ(heard.summary(), "enter:Zone stay:Zone") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ends, EndTable, ::testing::ValuesIn(kEndCases));

TEST_F(Contacts, ATriggerSwitchedOffByAnEnterHandlerGivesNoFurtherEvents) {
    // The field-piece pattern: the tool's trigger switches the piece's collider off.
    ContactLog& tool = zone("Tool");
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 3; ++i) {
        SceneObject& p = make("Piece" + std::to_string(i), {-0.5f + 0.5f * i, 0, 0});
        box(p, {0.2f, 0.2f, 0.2f}, true);
        pieces.push_back(&p);
    }
    // The tool rides on a body (a pair needs one).
    body(tool.object(), 1, false);
    tool.onEnter = [](ContactLog&, Collider& other) { other.setEnabled(false); };
    steps(10);
    EXPECT_EQ(tool.summary(), "enter:Piece0 enter:Piece1 enter:Piece2");
    for (SceneObject* p : pieces) EXPECT_FALSE(p->getComponent<BoxCollider>()->enabled());
}

TEST_F(Contacts, APairNeedsABodyOnOneSide) {
    // Static triggers and static solids never pair, however they overlap.
    ContactLog& z = zone();
    box(make("Wall", {0.5f, 0, 0}), {1, 1, 1});
    box(make("OtherZone", {-0.5f, 0, 0}), {1, 1, 1}, true);
    SceneObject& mover = make("Mover", {0, 0, 0.5f});
    box(mover, {0.5f, 0.5f, 0.5f});
    steps(5);
    // Moved by game code, still static.
    mover.transform().setPosition({0, 0, -0.5f});
    steps(5);
    EXPECT_EQ(z.summary(), "");
    // A kinematic body counts.
    body(mover).setKinematic(true);
    steps(2);
    EXPECT_EQ(z.summary(), "enter:Mover stay:Mover");
}

TEST_F(Contacts, ChildCollidersAreHeardByTheirObjectAndTheBodysObject) {
    ContactLog& z = zone();
    SceneObject& car = make("Car", {-3, 0, 0});
    ContactLog& carLog = *car.addComponent<ContactLog>();
    SceneObject& plough = make("Plough", {-3, 0, 0.2f}, &car);
    box(plough, {0.5f, 0.5f, 0.5f}, true);
    ContactLog& ploughLog = *plough.addComponent<ContactLog>();
    SceneObject& hull = make("Hull", {-3, 0, -0.2f}, &car);
    hull.addComponent<SphereCollider>()->setRadius(0.2f);
    body(car, 1, false).setVelocity({5, 0, 0});
    steps(30);
    EXPECT_EQ(ploughLog.count("enter:Zone"), 1);
    EXPECT_EQ(carLog.count("enter:Zone"), 2);  // the plough's and the hull's
    EXPECT_EQ(z.count("enter:Plough"), 1);
    EXPECT_EQ(z.count("enter:Hull"), 1);
    // Switched-off behaviours still hear.
    ploughLog.setEnabled(false);
    steps(30);
    EXPECT_EQ(ploughLog.count("exit:Zone"), 1);
}

TEST_F(Contacts, CollisionEnterCarriesTheOtherObjectAndTheImpulse) {
    ground();
    SceneObject& crate = make("Crate", {0, 0.5f, 0});
    box(crate, {1, 1, 1});
    body(crate, 5);
    ContactLog& crateLog = *crate.addComponent<ContactLog>();
    SceneObject& g = *scene().find("/Ground");
    ContactLog& groundLog = *g.addComponent<ContactLog>();
    steps(20);
    crateLog.events.clear();
    crateLog.collisions.clear();
    groundLog.events.clear();
    // A ball thrown at the crate.
    SceneObject& b = make("Ball", {-3, 0.5f, 0});
    b.addComponent<SphereCollider>()->setRadius(0.25f);
    RigidBody& rb = body(b, 2, false);
    rb.setVelocity({10, 0, 0});
    ContactLog& ballLog = *b.addComponent<ContactLog>();
    steps(40);
    ASSERT_EQ(ballLog.count("collision:Crate"), 1) << ballLog.summary();
    EXPECT_EQ(crateLog.count("collision:Ball"), 1);
    EXPECT_EQ(groundLog.summary(), "");  // resting contacts do not repeat
    const Collision& seenByBall = ballLog.collisions[0];
    EXPECT_EQ(seenByBall.object, &crate);
    EXPECT_EQ(seenByBall.rigidbody, crate.getComponent<RigidBody>());
    EXPECT_LT(seenByBall.impulse.x, -1.0f);  // the crate pushed the ball back
    EXPECT_GT(seenByBall.relativeVelocity.x, -11.0f);
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_LT(seenByBall.contacts[0].normal.x, -0.9f);  // from the crate towards the ball
    const Collision& seenByCrate = crateLog.collisions[0];
    EXPECT_NEAR(seenByCrate.impulse.x, -seenByBall.impulse.x, 1e-4f);
}

}  // namespace
}  // namespace glb::test
