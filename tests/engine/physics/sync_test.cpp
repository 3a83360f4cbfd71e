// The transform sync: a query or a step sees every collider where its
// transform is, whoever moved it (game code between two queries of a frame,
// the step writing a body back, a character controller's move carrying what
// sits below it), and a batch of queries with nothing moved in between looks
// at the slots once.
#include "engine/physics/world.h"
#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

class Sync : public PhysicsTest {
protected:
    // The name of what a ray straight down from `from` hits first, or "".
    static std::string hitBelow(Vec3 from) {
        RaycastHit hit;
        return physics::raycast(from, Vec3::down(), hit) ? hit.object->name() : "";
    }
    physics_detail::PhysicsWorld& world() { return physics_detail::PhysicsWorld::get(scene()); }
};

TEST_F(Sync, WhatGameCodeMovesIsSeenByTheNextQuery) {
    SceneObject& crate = make("Crate", {0, 0, 0});
    box(crate, {1, 1, 1});
    SceneObject& holder = make("Holder", {10, 0, 0});
    SceneObject& post = make("Post", {10, 0, 0}, &holder);
    box(post, {1, 1, 1});
    SceneObject& zone = make("Zone", {20, 0, 0});
    box(zone, {1, 1, 1}, true);
    steps(1);
    ASSERT_EQ(hitBelow({0, 5, 0}), "Crate");

    struct Move {
        const char* name;
        std::function<void()> move;
        Vec3 nowAt;  // above its new place
        Vec3 wasAt;  // above its old place
        const char* object;
    } moves[] = {
        {"a static collider moved", [&] { crate.transform().setPosition({3, 0, 0}); }, {3, 5, 0}, {0, 5, 0},
         "Crate"},
        {"its parent moved", [&] { holder.transform().setPosition({10, 0, 4}); }, {10, 5, 4}, {10, 5, 0}, "Post"},
        {"re-parented under a moved object",
         [&] {
             post.setParent(&crate);
             crate.transform().setPosition({-6, 0, 0});
         },
         {-6 + 7, 5, 4}, {10, 5, 4}, "Post"},
        {"a trigger moved", [&] { zone.transform().setPosition({20, 0, -5}); }, {20, 5, -5}, {20, 5, 0}, "Zone"},
    };
    for (const Move& m : moves) {
        // A query first, so that the move comes between two queries of one frame.
        hitBelow({50, 5, 50});
        m.move();
        EXPECT_EQ(hitBelow(m.nowAt), m.object) << m.name;
        EXPECT_EQ(hitBelow(m.wasAt), "") << m.name;
    }
}

TEST_F(Sync, WhatRidesOnAControllerMovesWithIt) {
    ground();
    // A tray carried on the walker's head (in the world before the controller
    // is) and a cup on the tray (joined after it).
    SceneObject& walker = make("Walker", {0, 1.1f, 0});
    SceneObject& tray = make("Tray", {0, 3, 0}, &walker);
    box(tray, {0.6f, 0.1f, 0.6f});
    steps(1);
    auto* cc = walker.addComponent<CharacterController>();
    box(make("Cup", {0, 3.5f, 0}, &walker), {0.2f, 0.2f, 0.2f}, true);
    steps(1);
    ASSERT_EQ(hitBelow({0, 10, 0}), "Cup");
    for (int i = 0; i < 10; ++i) {
        hitBelow({50, 5, 50});  // synced right before the move
        cc->move({0.5f, 0, 0});
        const float x = walker.transform().position().x;
        EXPECT_EQ(hitBelow({x, 10, 0}), "Cup") << "move " << i;
        EXPECT_EQ(hitBelow({x, 3.3f, 0}), "Tray") << "move " << i;
    }
    EXPECT_NEAR(walker.transform().position().x, 5, 0.01f);
    EXPECT_EQ(hitBelow({0, 3.3f, 0}), "Ground");
}

TEST_F(Sync, WhatRidesOnABodyIsWhereTheStepLeftIt) {
    ground();
    Car c = car({0, 1, 0});
    // A controller standing on the car's roof as its child.
    SceneObject& driver = make("Driver", {0, 2.6f, 0}, c.root);
    driver.addComponent<CharacterController>();
    steps(20);
    c.drive(800);
    steps(60);
    const Vec3 car = c.root->transform().position();
    ASSERT_GT(car.z, 2);
    EXPECT_EQ(hitBelow(car + Vec3{0, 5, 0}), "Driver");
    EXPECT_EQ(hitBelow(car + Vec3{0, 3, -6}), "Ground");
}

TEST_F(Sync, ABatchOfQueriesWithNothingMovedLooksAtTheSlotsOnce) {
    for (int i = 0; i < 50; ++i) box(make("Piece", {1.5f * i, 0, 0}), {1, 1, 1}, true);
    steps(1);
    hitBelow({0, 5, 0});
    const auto before = world().syncCounts();
    for (int i = 0; i < 20; ++i) hitBelow({1.5f * i, 5, 0});
    const auto after = world().syncCounts();
    EXPECT_EQ(after.asked - before.asked, 20);
    EXPECT_EQ(after.walked - before.walked, 0);
    // One move, and the next query looks again.
    scene().allObjects().front()->transform().setPosition({0, 0, 9});
    hitBelow({0, 5, 9});
    EXPECT_EQ(world().syncCounts().walked - after.walked, 1);
}

}  // namespace
}  // namespace glb::test
