// Transforms: world and local values under moved, turned and scaled parents,
// directions, turning about own or world axes, about a point, and look-at.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

constexpr float kTol = 1e-4f;

::testing::AssertionResult near(Vec3 got, Vec3 want) {
    if (approxEqual(got, want, kTol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

class Transforms : public CoreTest {};

TEST_F(Transforms, TurnsFollowTheAxisConventions) {
    // Start pose (Euler degrees), a turn, and the directions after it.
    struct TurnCase {
        const char* name;
        Vec3 start;
        std::function<void(Transform&)> turn;
        Vec3 forward, up;
    };
    const Vec3 F{0, 0, 1}, U{0, 1, 0}, R{1, 0, 0};
    const TurnCase cases[] = {
        {"yaw right", {}, [](Transform& t) { t.rotate({0, 90, 0}); }, R, U},
        {"pitch lowers the nose", {}, [](Transform& t) { t.rotate({90, 0, 0}); }, -U, F},
        {"roll to the left lifts the right side", {}, [](Transform& t) { t.rotate({0, 0, 90}); }, F, -R},
        {"own pitch after a yaw", {0, 90, 0}, [](Transform& t) { t.rotate({90, 0, 0}, Space::Self); }, -U, R},
        {"world pitch after a yaw", {0, 90, 0}, [](Transform& t) { t.rotate({90, 0, 0}, Space::World); }, R, F},
        {"about an own axis", {0, 90, 0}, [](Transform& t) { t.rotate(Vec3{1, 0, 0}, 90, Space::Self); }, -U, R},
        {"about a world axis", {0, 90, 0}, [](Transform& t) { t.rotate(Vec3{0, 0, 1}, 90, Space::World); }, U, -R},
        {"set forward", {}, [](Transform& t) { t.setForward({-1, 0, 0}); }, -R, U},
        {"Euler angles apply Z, X, then Y", {30, 90, 0}, [](Transform&) {},
         Vec3{std::cos(30 * kDeg2Rad), -std::sin(30 * kDeg2Rad), 0},
         Vec3{std::sin(30 * kDeg2Rad), std::cos(30 * kDeg2Rad), 0}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene().createObject(c.name);
        o.transform().setEulerAngles(c.start);
        c.turn(o.transform());
        EXPECT_TRUE(near(o.transform().forward(), c.forward));
        EXPECT_TRUE(near(o.transform().up(), c.up));
        EXPECT_TRUE(near(o.transform().right(), cross(c.up, c.forward)));
    }
}

TEST_F(Transforms, ChildFollowsAMovedTurnedScaledParent) {
    SceneObject& parent = scene().createObject("Parent");
    SceneObject& child = scene().createObject("Child", &parent);
    Transform& p = parent.transform();
    Transform& c = child.transform();
    c.setLocalPosition({0, 0, 1});
    c.setLocalEulerAngles({0, 90, 0});
    uint64_t before = c.version();

    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    EXPECT_NE(c.version(), before);  // a parent's move counts as the child's
    EXPECT_TRUE(near(c.position(), {12, 0, 0}));
    EXPECT_TRUE(near(c.forward(), {0, 0, -1}));  // two right turns
    EXPECT_TRUE(near(c.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(p.transformPoint({0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(near(p.inverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(near(p.transformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(near(p.transformVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(near(transformPoint(p.localToWorld(), {0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(near(transformPoint(p.worldToLocal(), {12, 0, 0}), {0, 0, 1}));

    // World values set under the parent land as the right local values.
    c.setPosition({10, 4, 0});
    EXPECT_TRUE(near(c.localPosition(), {0, 2, 0}));
    c.setRotation(Quat::identity());
    EXPECT_TRUE(near(c.forward(), {0, 0, 1}));
    EXPECT_TRUE(near(c.localEulerAngles(), {0, 270, 0}));
    // Own-space moves go along the object's axes, unscaled.
    c.setEulerAngles({0, 90, 0});
    c.translate({0, 0, 1});
    EXPECT_TRUE(near(c.position(), {11, 4, 0}));
    c.translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(near(c.position(), {11, 4, 1}));
    // A pose set at once lands exactly where the two setters land.
    SceneObject& twin = scene().createObject("Twin", &parent);
    twin.transform().setPositionAndRotation({3, 1, 2}, Quat::euler({0, 45, 10}));
    c.setPosition({3, 1, 2});
    c.setRotation(Quat::euler({0, 45, 10}));
    EXPECT_EQ(twin.transform().localPosition(), c.localPosition());
    EXPECT_EQ(twin.transform().localRotation(), c.localRotation());
}

TEST_F(Transforms, TurnAboutAPointAndLookAt) {
    Transform& t = scene().createObject("T").transform();
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);  // a right turn about up
    EXPECT_TRUE(near(t.position(), {0, 0, -1}));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 270);
    EXPECT_TRUE(near(t.position(), {1, 0, 0}));
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));

    Transform& target = scene().createObject("Target").transform();
    target.setPosition({1, 0, -5});
    t.lookAt(target);
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));
    t.lookAt(Vec3{1, 3, -5}, Vec3{0, 1, 0});
    Vec3 want = normalized(Vec3{0, 3, -5});
    EXPECT_TRUE(near(t.forward(), want));
    // At its own position, or straight up along the up vector: a pose, never NaN.
    Quat before = t.rotation();
    t.lookAt(t.position());
    EXPECT_TRUE(approxEqual(t.rotation(), before, kTol));
    t.lookAt(t.position() + Vec3{0, 10, 0});
    Vec3 f = t.forward();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.y) || std::isnan(f.z));
    EXPECT_NEAR(length(f), 1.0f, kTol);
}

// A change list learns each watched transform that changed (its own move or a
// parent's) once until it is cleared, and forgets watches that stopped or
// whose object went away.
TEST_F(Transforms, ChangeListsHoldWhatMovedOnce) {
    SceneObject& parent = scene().createObject("Parent");
    SceneObject& child = scene().createObject("Child", &parent);
    SceneObject& other = scene().createObject("Other");
    TransformChanges list;
    TransformWatch onChild, onOther;
    int childTag = 1, otherTag = 2;
    onChild.watch(child.transform(), list, &childTag);
    onOther.watch(other.transform(), list, &otherTag);
    auto users = [&] {
        std::vector<void*> u;
        for (const TransformWatch* w : list.changed()) u.push_back(w->user());
        return u;
    };
    // New watches are on the list, so the reader looks at them once.
    EXPECT_EQ(users(), (std::vector<void*>{&childTag, &otherTag}));
    list.clear();
    EXPECT_TRUE(list.empty());

    parent.transform().setLocalPosition({1, 0, 0});
    parent.transform().setLocalRotation(Quat::euler({0, 30, 0}));
    child.transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(users(), (std::vector<void*>{&childTag})) << "a parent's moves and its own, listed once";
    other.transform().setLocalPosition({0, 1, 0});
    EXPECT_EQ(users(), (std::vector<void*>{&childTag, &otherTag}));

    onChild.stop();
    EXPECT_EQ(users(), (std::vector<void*>{&otherTag})) << "a stopped watch leaves the list";
    list.clear();
    child.transform().setLocalPosition({0, 0, 5});
    EXPECT_TRUE(list.empty());

    // Two watches of one transform for two readers; the object goes away first.
    {
        auto loose = std::make_unique<SceneObject>(scene(), "Loose");
        TransformChanges second;
        TransformWatch again;
        onOther.watch(loose->transform(), list, &otherTag);
        again.watch(loose->transform(), second, &childTag);
        list.clear();
        second.clear();
        loose->transform().setLocalPosition({3, 0, 0});
        EXPECT_EQ(second.changed().size(), 1u);
        EXPECT_EQ(users(), (std::vector<void*>{&otherTag}));
        list.clear();
        loose.reset();
        EXPECT_EQ(onOther.transform(), nullptr);
        EXPECT_EQ(again.transform(), nullptr);
    }
    onOther.stop();
    EXPECT_TRUE(list.empty());
}

// Handed the value it already holds, a setter changes nothing: no version
// moves (its own or a child's) and no watch is listed, so whoever caches what
// it built from a transform (a laid-out canvas, the physics world) keeps it.
// Any other value, even one that only flips the sign of a zero, is a change.
TEST_F(Transforms, SettingTheHeldValueIsNoChange) {
    SceneObject& parent = scene().createObject("Parent");
    SceneObject& child = scene().createObject("Child", &parent);
    Transform& p = parent.transform();
    p.setLocalPosition({1, 0, 3});
    p.setLocalEulerAngles({0, 0, -27.5f});
    p.setLocalScale({2, 2, 1});
    child.transform().setLocalPosition({0, 1, 0});
    TransformChanges list;
    TransformWatch onChild;
    onChild.watch(child.transform(), list, nullptr);

    struct Case {
        const char* what;
        std::function<void(Transform&)> set;
        bool changes;
    };
    const Case cases[] = {
        {"local position", [](Transform& t) { t.setLocalPosition(t.localPosition()); }, false},
        {"local rotation", [](Transform& t) { t.setLocalRotation(t.localRotation()); }, false},
        {"local angles, worked out again", [](Transform& t) { t.setLocalEulerAngles({0, 0, -27.5f}); }, false},
        {"local scale", [](Transform& t) { t.setLocalScale(t.localScale()); }, false},
        {"world position of a root", [](Transform& t) { t.setPosition(t.position()); }, false},
        {"world rotation of a root", [](Transform& t) { t.setRotation(t.rotation()); }, false},
        {"world pose of a root", [](Transform& t) { t.setPositionAndRotation(t.position(), t.rotation()); }, false},
        {"a world pose that only turns", [](Transform& t) { t.setPositionAndRotation(t.position(), Quat::identity()); }, true},
        {"a zero turned negative", [](Transform& t) { t.setLocalPosition({1, -0.f, 3}); }, true},
        {"a moved position", [](Transform& t) { t.setLocalPosition(t.localPosition() + Vec3{0, 0.001f, 0}); }, true},
        {"another angle", [](Transform& t) { t.setLocalEulerAngles({0, 0, -27.6f}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.setLocalPosition({1, 0, 3});
        p.setLocalEulerAngles({0, 0, -27.5f});
        p.setLocalScale({2, 2, 1});
        list.clear();
        const uint64_t mine = p.version(), childs = child.transform().version();
        c.set(p);
        EXPECT_EQ(p.version() != mine, c.changes);
        EXPECT_EQ(child.transform().version() != childs, c.changes);
        EXPECT_EQ(!list.empty(), c.changes);
    }
    // A child's world values written back unchanged are no change either.
    list.clear();
    const uint64_t before = child.transform().version();
    Transform& c = child.transform();
    c.setLocalPosition(c.localPosition());
    c.setLocalRotation(c.localRotation());
    EXPECT_EQ(c.version(), before);
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace glb::test
