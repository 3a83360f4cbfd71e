// Queries: ray casts (texture coordinates on mesh colliders, layers,
// triggers), the character controller, particle hits and the debug view.
#include <cmath>

#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

class Queries : public PhysicsTest {};

struct UvCase {
    const char* name;
    Vec3 position;
    float yaw;   // degrees about up
    Vec3 scale;
    Vec3 rayFrom;
    Vec2 uv;
};

// The plane mesh is 10 x 10 on XZ: u runs from 0 at x = -5 to 1 at x = +5, v
// from 0 at z = -5 to 1 at z = +5 (in the object's frame).
const UvCase kUvCases[] = {
    {"centre", {10, 0, 0}, 0, {2, 1, 2}, {10, 5, 0}, {0.5f, 0.5f}},
    {"off centre", {10, 0, 0}, 0, {2, 1, 2}, {2.5f, 5, 5}, {0.125f, 0.75f}},
    {"near a corner", {10, 0, 0}, 0, {2, 1, 2}, {19, 5, -9.9f}, {0.95f, 0.005f}},
    {"turned half round", {0, 1, 0}, 180, {1, 1, 1}, {2, 6, 3}, {0.3f, 0.2f}},
    {"turned a quarter right", {0, 0, 0}, 90, {1, 1, 1}, {1, 3, -2}, {0.7f, 0.6f}},
};

class UvTable : public Queries, public ::testing::WithParamInterface<UvCase> {};

// The hit must be taken back through the object's turn and scale before it is mapped to the mesh.
// In the off centre row, x is (2.5 - 10) / 2 = -3.75 in the object's frame, so u = (-3.75 + 5) /
// 10 = 0.125; z is 5 / 2 = 2.5, so v = 0.75.
TEST_P(UvTable, RayDownOntoAMeshPlaneGivesItsTextureCoordinate) {
    const UvCase& c = GetParam();
    SceneObject& field = make("Field", c.position);
    field.transform().setEulerAngles({0, c.yaw, 0});
    field.transform().setLocalScale(c.scale);
    field.addComponent<MeshCollider>()->setMeshName("plane");
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(c.rayFrom, Vec3::down(), hit)) << c.name;
    EXPECT_EQ(hit.object, &field);
    EXPECT_NEAR(hit.distance, c.rayFrom.y - c.position.y, 1e-4f);
    EXPECT_TRUE(approxEqual(hit.point, {c.rayFrom.x, c.position.y, c.rayFrom.z}, 1e-4f));
    EXPECT_TRUE(approxEqual(hit.normal, Vec3::up(), 1e-4f));
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f) << c.name;
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f) << c.name;
    EXPECT_GE(hit.triangleIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Points, UvTable, ::testing::ValuesIn(kUvCases));

TEST_F(Queries, MissesReportNoHit) {
    SceneObject& field = make("Field", {0, 0, 0});
    field.addComponent<MeshCollider>()->setMeshName("plane");
    steps(1);
    // The plane ends at x = 5, so the ray at x = 6 passes it by, and the ray of length 4.9 stops
    // 0.1 above it. A zero direction must count as a miss too.
    struct Miss {
        const char* name;
        Vec3 from, dir;
        float length;
    } misses[] = {
        {"beside the plane", {6, 5, 0}, Vec3::down(), kInfinity},
        {"pointing away", {0, 5, 0}, Vec3::up(), kInfinity},
        {"too short", {0, 5, 0}, Vec3::down(), 4.9f},
        {"no direction", {0, 5, 0}, {}, kInfinity},
    };
    for (const Miss& m : misses) {
        RaycastHit hit;
        hit.distance = 123;
        EXPECT_FALSE(physics::raycast(m.from, m.dir, hit, m.length)) << m.name;
        EXPECT_EQ(hit.object, nullptr) << m.name;
        EXPECT_TRUE(physics::raycastAll(m.from, m.dir, m.length).empty()) << m.name;
    }
    // A box collider hit has no texture coordinate.
    box(make("Crate", {3, 0, 3}), {1, 1, 1});
    RaycastHit hit;
    // No step has run since the crate was added, yet the ray must meet its top at y = 0.5 before
    // the plane at y = 0.
    ASSERT_TRUE(physics::raycast({3, 5, 3}, Vec3::down(), hit));
    EXPECT_EQ(hit.object->name(), "Crate");
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_EQ(hit.textureCoord, (Vec2{0, 0}));
}

// Rays against a turned and stretched box: where they enter, the face's
// normal, and no hit for a ray that starts inside it.
TEST_F(Queries, RaysEnterATurnedStretchedBoxThroughTheRightFace) {
    // 2 x 1 x 4, turned a quarter about up and stretched twice upwards: in the
    // world it spans x -2..2, y 1..3, z -1..1.
    SceneObject& crate = make("Crate", {0, 2, 0});
    crate.transform().setEulerAngles({0, 90, 0});
    crate.transform().setLocalScale({1, 2, 1});
    box(crate, {2, 1, 4});
    steps(1);
    // For a miss, distance and normal are fillers that the loop does not read. The slanted ray
    // onto the top falls from y = 12 to y = 3 while it moves 9 along x, so it lands at x = -1
    // after 9 * sqrt(2); the steeper one is already below the box when it gets to x = -2.
    struct RayCase {
        const char* name;
        Vec3 from, dir;
        bool hits;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"down onto the top", {1.5f, 10, 0.5f}, Vec3::down(), true, 7, Vec3::up()},
        {"along x into the end", {-10, 2, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        {"up into the bottom", {0, -4, -0.9f}, Vec3::up(), true, 5, Vec3::down()},
        {"slanted onto the top", {-10, 12, 0}, {1, -1, 0}, true, 9 * std::sqrt(2.0f), Vec3::up()},
        {"slanted past the end", {-10, 12, 0}, {1, -2, 0}, false, 0, {}},
        {"along z past the side", {0, 2, -10}, {0.2f, 0, 1}, true, std::sqrt(9 * 9 + 1.8f * 1.8f), {0, 0, -1}},
        {"beside it", {2.5f, 10, 0}, Vec3::down(), false, 0, {}},
        {"from inside", {0, 2, 0}, Vec3::down(), false, 0, {}},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        const bool hits = physics::raycast(c.from, c.dir, hit);
        ASSERT_EQ(hits, c.hits) << c.name;
        EXPECT_EQ(physics::raycastAll(c.from, c.dir).size(), c.hits ? 1u : 0u) << c.name;
        if (!hits) continue;
        EXPECT_EQ(hit.object, &crate) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_TRUE(approxEqual(hit.normal, c.normal, 1e-3f)) << c.name;
        // Some directions are not of unit length, so they are normalised here: the distance is in
        // world units, not in multiples of the direction.
        EXPECT_TRUE(approxEqual(hit.point, c.from + normalized(c.dir) * c.distance, 1e-3f)) << c.name;
    }
}

// The colliders are stacked under the ray: the zone spans y 2..4, the crate 1..2 and the floor
// -0.5..0.5, so from y = 10 they are met at distances 6, 8 and 9.5. The first three casts peel
// them off from the top.
TEST_F(Queries, LayersTriggersAndAllHits) {
    SceneObject& floor = make("Floor", {0, 0, 0});
    box(floor, {10, 1, 10});
    SceneObject& zone = make("Zone", {0, 3, 0});
    box(zone, {2, 2, 2}, true);
    SceneObject& crate = make("Crate", {0, 1.5f, 0});
    box(crate, {1, 1, 1});
    crate.setLayer(5);
    steps(1);
    const Vec3 from{0, 10, 0};
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(from, Vec3::down(), kInfinity, kAllLayers, hit));
    EXPECT_EQ(hit.object, &zone);
    ASSERT_TRUE(physics::raycast(from, Vec3::down(), kInfinity, kAllLayers, hit, false));
    EXPECT_EQ(hit.object, &crate);
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    // Layers are bits of the mask, so clearing bit 5 hides the crate, while the false still hides
    // the trigger zone.
    ASSERT_TRUE(physics::raycast(from, Vec3::down(), kInfinity, kAllLayers & ~(1u << 5), hit, false));
    EXPECT_EQ(hit.object, &floor);
    // The "ignore ray casts" layer is left out by default.
    crate.setLayer(kIgnoreRaycastLayer);
    zone.setLayer(kIgnoreRaycastLayer);
    ASSERT_TRUE(physics::raycast(from, Vec3::down(), hit));
    EXPECT_EQ(hit.object, &floor);
    auto all = physics::raycastAll(from, Vec3::down(), kInfinity, kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object, &zone);
    EXPECT_EQ(all[1].object, &crate);
    EXPECT_EQ(all[2].object, &floor);
    // Moved by game code between steps: the query sees it where it is now.
    crate.transform().setPosition({20, 1.5f, 0});
    ASSERT_TRUE(physics::raycast({20, 10, 0}, Vec3::down(), kInfinity, kAllLayers, hit));
    EXPECT_EQ(hit.object, &crate);
}

TEST_F(Queries, ACharacterControllerSlidesAlongAWallAndReportsIt) {
    SceneObject& wall = make("Wall", {2, 1, 0});
    box(wall, {1, 4, 20});
    SceneObject& walker = make("Walker", {0, 1, 0});
    auto* cc = walker.addComponent<CharacterController>();
    ContactLog& log = *walker.addComponent<ContactLog>();
    steps(1);
    // The wall's near face is at x = 2 - 0.5 = 1.5. Thirty moves ask for 6 along x and 3 along z,
    // and the wall must take away only the x part.
    for (int i = 0; i < 30; ++i) {
        cc->move({0.2f, 0, 0.1f});
        steps(1);
    }
    const Vec3 p = walker.transform().position();
    EXPECT_NEAR(p.x, 1.5f - cc->radius, 0.05f);  // stopped at the wall face
    // The check above lets the walker stop up to 0.05 short of the wall; this one lets it go no
    // more than 0.0001 into it.
    EXPECT_LT(p.x, 1.5f - cc->radius + 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 0.05f);                // slid along it the whole way
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    ASSERT_GT(log.count("hit:Wall"), 0);
    const ControllerHit& h = log.controllerHits.back();
    EXPECT_NEAR(h.normal.x, -1, 1e-3f);
    EXPECT_EQ(h.collider, wall.getComponent<BoxCollider>());
    EXPECT_FALSE(cc->isGrounded());
    // Walking down onto a floor: grounded, and the floor is a hit too.
    box(make("Floor", {0, -0.5f, 0}), {20, 1, 20});
    log.events.clear();
    // The floor cuts the drop of 2 short, and the move returns what was really covered: the gap
    // between the walker's underside and the floor's top at y = 0.
    Vec3 moved = cc->move({0, -2, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(moved.y, -(1 - cc->height / 2), 0.05f);
    EXPECT_EQ(log.count("hit:Floor"), 1);
    // A trigger never blocks it but sees it.
    const Vec3 at = walker.transform().position();
    SceneObject& zone = make("Zone", at + Vec3{0, 0, -3});
    box(zone, {2, 3, 1}, true);
    ContactLog& zl = *zone.addComponent<ContactLog>();
    cc->move({0, 0, -3});
    EXPECT_NEAR(walker.transform().position().z, at.z - 3, 1e-4f);
    // Contacts with the zone are told by the steps, not by the move: the first step after it gives
    // the enter, the second the stay. Once the walker has moved out, one more step gives the exit.
    steps(2);
    EXPECT_EQ(zl.summary(), "enter:Walker stay:Walker");
    cc->move({0, 0, -3});
    steps(1);
    EXPECT_EQ(zl.summary(), "enter:Walker stay:Walker exit:Walker");
}

struct StepCase {
    const char* name;
    float height;  // of the block in the way
    bool climbs;
};

const StepCase kStepCases[] = {
    {"a kerb is climbed", 0.2f, true},
    {"a block as high as the step offset is climbed", 0.28f, true},
    {"a wall is not", 1.0f, false},
};

class StepTable : public Queries, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTable, StepsUpToTheStepOffsetAreClimbed) {
    const StepCase& c = GetParam();
    box(make("Floor", {0, -0.5f, 0}), {20, 1, 20});
    box(make("Block", {3.5f, c.height / 2, 0}), {4, c.height, 4});
    SceneObject& walker = make("Walker", {0, 1.01f, 0});
    auto* cc = walker.addComponent<CharacterController>();
    steps(1);
    for (int i = 0; i < 20; ++i) {
        // The small downward part brings the walker down the 0.01 it starts above the floor and
        // keeps it pressed to the ground, so that it counts as grounded. Twenty moves ask for 3
        // along x, which leaves a walker that climbed still over the block, whose sides are at x =
        // 1.5 and 5.5.
        cc->move({0.15f, -0.05f, 0});
        steps(1);
    }
    const Vec3 p = walker.transform().position();
    if (c.climbs) {
        EXPECT_GT(p.x, 1.6f) << c.name;
        // On the floor the walker's centre rests at y = 1, so on the block it is at 1 plus the
        // height, 1.2 for the kerb.
        EXPECT_NEAR(p.y, 1 + c.height, 0.05f) << c.name;
        EXPECT_TRUE(cc->isGrounded()) << c.name;
    } else {
        EXPECT_NEAR(p.x, 1.5f - cc->radius, 0.05f) << c.name;
        EXPECT_NEAR(p.y, 1, 0.05f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTable, ::testing::ValuesIn(kStepCases));

TEST_F(Queries, ParticleHitsOnTaggedObjects) {
    SceneObject& trolley = make("Trolley", {0, 0, 0});
    trolley.setTag("troly");
    box(trolley, {2, 1, 2});
    SceneObject& other = make("Other", {5, 0, 0});
    other.setTag("troly");
    box(other, {1, 1, 1}, true);
    box(make("Untagged", {-5, 0, 0}), {1, 1, 1});
    SceneObject& pour = make("Pour", {0, 5, 0});
    ContactLog& log = *pour.addComponent<ContactLog>();
    steps(1);
    const std::vector<Vec3> inside = {{0.5f, 0.2f, 0.5f}, {-0.9f, -0.4f, 0.9f}, {5, 0, 0.4f}, {-5, 0, 0}};
    // Objects are counted, not points: the first two points are both in the trolley and make one
    // hit, the third is in the other box, which counts although it is a trigger, and the fourth is
    // in a box without the tag.
    EXPECT_EQ(physics::reportParticleHits(pour, inside, "troly"), 2);
    EXPECT_EQ(log.particleHits, (std::vector<std::string>{"Trolley", "Other"}));
    log.particleHits.clear();
    const std::vector<Vec3> outside = {{0, 3, 0}, {-5, 0, 0}, {2.5f, 0, 0}};
    EXPECT_EQ(physics::reportParticleHits(pour, outside, "troly"), 0);
    EXPECT_EQ(physics::reportParticleHits(pour, inside, "nothing"), 0);
    EXPECT_TRUE(log.particleHits.empty());
    // A fast particle that went through the trolley between two calls.
    const std::vector<Vec3> before = {{0, 3, 0}}, after = {{0, -3, 0}};
    // The two lists pair up by index and the path between the points is tested: from y = 3 to y =
    // -3 it crosses the trolley, though neither end is in it. The end point alone, as in the next
    // call, finds nothing.
    EXPECT_EQ(physics::reportParticleHits(pour, before, after, "troly"), 1);
    EXPECT_EQ(physics::reportParticleHits(pour, after, "troly"), 0);
    // Mismatched lists are a logged error, not a crash.
    LogCapture logs;
    EXPECT_EQ(physics::reportParticleHits(pour, inside, after, "troly"), 0);
    EXPECT_TRUE(logs.contains("particle hits"));
}

TEST_F(Queries, OverlapPointAndBounds) {
    SceneObject& a = make("Ball", {0, 0, 0});
    a.addComponent<SphereCollider>()->setRadius(1);
    SceneObject& c = make("Pill", {3, 0, 0});
    auto* cap = c.addComponent<CapsuleCollider>();
    // The height includes the round ends: the pill spans y -2..2, and the centres of its ends lie
    // at y = 1.5 and -1.5.
    cap->setHeight(4);
    cap->setRadius(0.5f);
    steps(1);
    EXPECT_EQ(physics::overlapPoint(scene(), {0.5f, 0.5f, 0.5f}).size(), 1u);
    EXPECT_TRUE(physics::overlapPoint(scene(), {0.8f, 0.8f, 0.8f}).empty());
    EXPECT_EQ(physics::overlapPoint(scene(), {3, 1.9f, 0}).size(), 1u);
    // From the end's centre at y = 1.5 this point is 0.4 off both ways, so 0.57 away and past the
    // radius of 0.5, though it is inside the bounds; the point on the axis is only 0.4 away.
    EXPECT_TRUE(physics::overlapPoint(scene(), {3.4f, 1.9f, 0}).empty());
    Aabb b = cap->bounds();
    EXPECT_TRUE(approxEqual(b.min, {2.5f, -2, -0.5f}, 1e-4f));
    EXPECT_TRUE(approxEqual(b.max, {3.5f, 2, 0.5f}, 1e-4f));
}

TEST_F(Queries, BadShapesAreLoggedAndLeftOut) {
    // Made before the bad shapes, so that it catches the messages whether they are logged when a
    // shape is set or in a step.
    LogCapture logs;
    SceneObject& o = make("Broken", {0, 0, 0});
    o.addComponent<MeshCollider>()->setMeshName("teapot");
    o.addComponent<SphereCollider>()->setRadius(-1);
    steps(2);
    EXPECT_TRUE(logs.contains("teapot"));
    EXPECT_TRUE(logs.contains("radius"));
    RaycastHit hit;
    EXPECT_FALSE(physics::raycast({0, 5, 0}, Vec3::down(), hit));
    // A mesh given by code with a bad index is refused.
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->indices = {0, 1, 7};
    o.getComponent<MeshCollider>()->setMesh(mesh);
    EXPECT_EQ(o.getComponent<MeshCollider>()->mesh(), nullptr);
    EXPECT_TRUE(logs.contains("index"));
    // A body with a zero mass keeps its mass.
    RigidBody& rb = body(o, 2);
    rb.setMass(0);
    EXPECT_EQ(rb.mass(), 2);
}

TEST_F(Queries, DebugViewOutlinesCollidersAndWheels) {
    box(make("Crate", {0, 0, 0}), {1, 1, 1});
    steps(1);
    auto lines = physics::debugLines(scene());
    EXPECT_EQ(lines.size(), 12u);  // a box: its twelve edges
    for (const DebugLine& l : lines) {
        EXPECT_LE(std::fabs(l.from.x), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(l.to.y), 0.5f + 1e-4f);
    }
    ground();
    Car c = car({0, 1, 5});
    steps(1);
    // The bound is 24 + 4 * 16 = 88 lines. The crate, the ground and the car's box give twelve
    // edges each, 36 together, so the count passes only if the wheels add their outlines.
    EXPECT_GT(physics::debugLines(scene()).size(), 24u + 4 * 16u);
    EXPECT_TRUE(physics::debugViewLines().empty());  // off by default
    physics::toggleDebugView();
    EXPECT_FALSE(physics::debugViewLines().empty());
    // Switched off again, so that a later test in the same process finds the default checked
    // above.
    physics::setDebugView(false);
    (void)c;
}

}  // namespace
}  // namespace glb::test
