// The world's own broad test for rays must hand the callback what Bullet's
// broadphase walk would: the same nearest hit and the same set of all hits,
// on a world of static boxes, spheres and a triangle mesh with a few moving
// objects, before and after statics move, join and leave (enough of them
// that the tree is built again); and a swept capsule the same nearest hit as
// Bullet's own sweep.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "engine/physics/ray_index.h"

namespace glb::physics_detail {
namespace {

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btVector3> meshVerts;
    std::vector<int> meshIdx;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    RayIndex index;
    std::mt19937 rng{7};

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    btVector3 somewhere(float r, float lo, float hi) { return {uniform(-r, r), uniform(lo, hi), uniform(-r, r)}; }

    btCollisionObject* add(btCollisionShape* shape, const btVector3& at, bool moving) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        btTransform t(btQuaternion(btVector3(0, 1, 0), uniform(0, 3)), at);
        obj->setWorldTransform(t);
        if (moving)
            world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        index.added(obj.get());
        objects.push_back(std::move(obj));
        return objects.back().get();
    }
    btCollisionShape* shape(int kind) {
        if (kind == 0) shapes.push_back(std::make_unique<btBoxShape>(btVector3(uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2))));
        else shapes.push_back(std::make_unique<btSphereShape>(uniform(0.2f, 1.5f)));
        return shapes.back().get();
    }
    void addMesh() {
        // A bumpy 8x8 ground of triangles, flat enough for rays to graze it.
        const int n = 8;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) meshVerts.emplace_back(x * 5.0f - 20, uniform(-0.2f, 0.2f), z * 5.0f - 20);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x;
                meshIdx.insert(meshIdx.end(), {a, a + 1, a + n + 1, a + 1, a + n + 2, a + n + 1});
            }
        meshArray = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(meshIdx.size() / 3), meshIdx.data(),
                                                                 3 * sizeof(int), static_cast<int>(meshVerts.size()),
                                                                 meshVerts[0].m_floats, sizeof(btVector3));
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true));
        add(shapes.back().get(), btVector3(0, 0, 0), false);
    }
    void remove(btCollisionObject* obj) {
        index.removed(obj);
        world.removeCollisionObject(obj);
        objects.erase(std::find_if(objects.begin(), objects.end(), [&](auto& o) { return o.get() == obj; }));
    }
    void place(btCollisionObject* obj, const btVector3& at) {
        btTransform t = obj->getWorldTransform();
        t.setOrigin(at);
        obj->setWorldTransform(t);
        world.updateSingleAabb(obj);
        if (obj->getBroadphaseHandle()->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter) index.moved(obj);
    }
};

using Hit = std::tuple<btScalar, const btCollisionObject*>;

// Every hit along the ray, nearest first (ties by object, so the two walks
// compare whatever order they met the objects in).
std::vector<Hit> allHits(RawWorld& w, const btVector3& a, const btVector3& b, bool own) {
    btCollisionWorld::AllHitsRayResultCallback cb(a, b);
    if (own) w.index.rayTest(w.world, a, b, cb);
    else w.world.rayTest(a, b, cb);
    std::vector<Hit> out;
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) out.emplace_back(cb.m_hitFractions[i], cb.m_collisionObjects[i]);
    std::sort(out.begin(), out.end());
    return out;
}

void expectSameRays(RawWorld& w, int rays, const char* when, int minHits) {
    int hits = 0;
    for (int i = 0; i < rays; ++i) {
        // Long rays down onto the ground, as the tools cast them, and short
        // ones in every direction.
        btVector3 a = w.somewhere(25, -2, 8), b;
        if (i % 3 == 0) b = btVector3(a.x() + w.uniform(-0.01f, 0.01f), -1.0e5f, a.z());
        else b = a + w.somewhere(15, -15, 15);
        btCollisionWorld::ClosestRayResultCallback mine(a, b), theirs(a, b);
        w.index.rayTest(w.world, a, b, mine);
        w.world.rayTest(a, b, theirs);
        ASSERT_EQ(mine.hasHit(), theirs.hasHit()) << when << " ray " << i;
        if (!theirs.hasHit()) continue;
        ++hits;
        ASSERT_EQ(mine.m_closestHitFraction, theirs.m_closestHitFraction) << when << " ray " << i;
        if (mine.m_collisionObject != theirs.m_collisionObject) continue;  // two objects hit at the same point
        EXPECT_EQ(mine.m_hitNormalWorld, theirs.m_hitNormalWorld) << when << " ray " << i;
        ASSERT_EQ(allHits(w, a, b, true), allHits(w, a, b, false)) << when << " ray " << i;
    }
    EXPECT_GE(hits, minHits) << when;  // the rays do reach things
}

// A capsule swept through the world, as a character's move sweeps it: the same
// nearest hit as Bullet's own sweep over its broadphase.
void expectSameSweeps(RawWorld& w, int sweeps, const char* when, int minHits) {
    btCapsuleShape capsule(0.3f, 1.2f);
    int hits = 0;
    for (int i = 0; i < sweeps; ++i) {
        const btVector3 a = w.somewhere(22, 0, 6);
        const btVector3 b = a + (i % 2 ? w.somewhere(6, -6, 1) : btVector3(0, w.uniform(-8, -1), 0));
        const btTransform from(btQuaternion::getIdentity(), a), to(btQuaternion::getIdentity(), b);
        btCollisionWorld::ClosestConvexResultCallback mine(a, b), theirs(a, b);
        w.index.sweepTest(w.world, capsule, from, to, mine, 0);
        w.world.convexSweepTest(&capsule, from, to, theirs, 0);
        ASSERT_EQ(mine.hasHit(), theirs.hasHit()) << when << " sweep " << i;
        if (!theirs.hasHit()) continue;
        ++hits;
        ASSERT_EQ(mine.m_closestHitFraction, theirs.m_closestHitFraction) << when << " sweep " << i;
        if (mine.m_hitCollisionObject == theirs.m_hitCollisionObject) {
            EXPECT_EQ(mine.m_hitNormalWorld, theirs.m_hitNormalWorld) << when << " sweep " << i;
        }
    }
    EXPECT_GE(hits, minHits) << when;
}

TEST(RayIndex, FindsWhatBulletsWalkFindsAsTheWorldChanges) {
    RawWorld w;
    w.addMesh();
    std::vector<btCollisionObject*> statics, moving;
    for (int i = 0; i < 300; ++i) statics.push_back(w.add(w.shape(i % 4 == 0), w.somewhere(20, -1, 5), false));
    for (int i = 0; i < 6; ++i) moving.push_back(w.add(w.shape(i % 2), w.somewhere(15, 0, 4), true));
    expectSameRays(w, 600, "as built", 150);
    expectSameSweeps(w, 300, "as built", 100);
    EXPECT_EQ(w.index.builds(), 1);

    // A few statics placed again, some leave, some join, the moving ones move.
    for (int i = 0; i < 10; ++i) w.place(statics[i], w.somewhere(20, -1, 5));
    for (int i = 0; i < 10; ++i) w.remove(statics[50 + i]);
    for (int i = 0; i < 5; ++i) statics.push_back(w.add(w.shape(0), w.somewhere(20, -1, 5), false));
    for (auto* m : moving) w.place(m, w.somewhere(15, 0, 4));
    w.world.performDiscreteCollisionDetection();  // the broadphase settles its sets
    expectSameRays(w, 600, "after a few changes", 150);
    expectSameSweeps(w, 300, "after a few changes", 100);
    EXPECT_EQ(w.index.builds(), 1) << "a few changes are tested beside the tree";

    // Many at once: the tree is built again, and still agrees.
    for (int i = 100; i < 200; ++i) w.place(statics[i], w.somewhere(20, -1, 5));
    for (int i = 0; i < 100; ++i) w.remove(statics[200 + i]);
    w.remove(moving[0]);
    expectSameRays(w, 600, "after many changes", 150);
    expectSameSweeps(w, 300, "after many changes", 100);
    EXPECT_EQ(w.index.builds(), 2);
}

TEST(RayIndex, AnEmptyWorldAndAWorldOfMovingObjectsOnly) {
    RawWorld w;
    btCollisionWorld::ClosestRayResultCallback none(btVector3(0, 5, 0), btVector3(0, -5, 0));
    w.index.rayTest(w.world, btVector3(0, 5, 0), btVector3(0, -5, 0), none);
    EXPECT_FALSE(none.hasHit());
    for (int i = 0; i < 20; ++i) w.add(w.shape(i % 2), w.somewhere(10, -1, 1), true);
    expectSameRays(w, 300, "moving only", 1);
}

}  // namespace
}  // namespace glb::physics_detail
