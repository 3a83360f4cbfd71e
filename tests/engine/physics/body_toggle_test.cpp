// A body switched off and on again comes back where it was, whatever its
// centre of mass: colliders off the body's origin, on the body's own object or
// on children, an explicit centre of mass, turned, and after moving.
#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

class BodyToggle : public PhysicsTest {};

struct ToggleCase {
    const char* name;
    Vec3 centre;      // the box's centre on the body's own object
    Vec3 childAt;     // a second box on a child at this place (none when zero)
    bool explicitCom; // the centre of mass set by hand
    float heading;    // degrees
    int toggles;
    bool frozen = false;  // all axes frozen while it is off and on
    bool placedWhileOff = false;  // put somewhere else (and turned) while it is off
};

const ToggleCase kToggleCases[] = {
    {"colliders on the centre", {}, {}, false, 0, 1},
    {"a box off the centre", {0, 1, 4}, {}, false, 0, 1},
    {"a box off the centre, turned, three times", {0, 1, 4}, {}, false, 70, 3},
    {"a child box off the centre", {}, {3, 0, -5}, false, 30, 2},
    {"an explicit centre of mass", {0, 0, 2}, {}, true, 0, 1},
    {"a box off the centre, frozen", {0, 1, 4}, {}, false, 70, 2, true},
    {"a child box off the centre, frozen", {}, {3, 0, -5}, false, 30, 2, true},
    {"a box off the centre, placed while off", {0, 1, 4}, {}, false, 70, 1, false, true},
    {"a box off the centre, frozen, placed while off", {0, 1, 4}, {3, 0, -5}, false, 70, 1, true, true},
};

class ToggleTable : public BodyToggle, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTable, ComesBackWhereItWas) {
    const ToggleCase& c = GetParam();
    SCOPED_TRACE(c.name);
    SceneObject& o = make("Body", {10, 20, 30});
    o.transform().setEulerAngles({0, c.heading, 0});
    box(o, {2, 1, 3}).setCenter(c.centre);
    if (c.childAt != Vec3{}) box(make("Part", o.transform().transformPoint(c.childAt), &o), {1, 1, 1});
    RigidBody& rb = body(o, 5, false);
    if (c.explicitCom) rb.setCenterOfMass({0, -0.5f, 1});
    rb.setVelocity({0, 0, 2});
    steps(10);  // it moves: what comes back is where it went, not where it started
    rb.setVelocity({});
    steps(1);
    Vec3 pos = o.transform().position();
    Quat rot = o.transform().rotation();
    EXPECT_GT(pos.z, 30.3f);
    if (c.frozen) rb.freezeAll();
    for (int i = 0; i < c.toggles; ++i) {
        o.setActive(false);
        steps(2);
        if (c.placedWhileOff) {
            pos = {-40, 3, 7};
            o.transform().setPosition(pos);
            o.transform().setEulerAngles({0, -20, 0});
            rot = o.transform().rotation();
        }
        o.setActive(true);
        steps(2);
    }
    EXPECT_NEAR(length(o.transform().position() - pos), 0, 1e-3f);
    EXPECT_NEAR(std::fabs(dot(o.transform().rotation(), rot)), 1, 1e-5f);
    EXPECT_NEAR(length(rb.worldCenterOfMass() - o.transform().transformPoint(rb.centerOfMass())), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleTable, ::testing::ValuesIn(kToggleCases));

}  // namespace
}  // namespace glb::test
