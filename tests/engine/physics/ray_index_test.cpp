// The world's own broad test for rays must hand the callback what Bullet's
// broadphase walk would: the same nearest hit and the same set of all hits,
// on a world of static boxes, spheres and a triangle mesh with a few moving
// objects, before and after statics move, join and leave (enough of them
// that the tree is built again); and a swept capsule the same nearest hit as
// Bullet's own sweep. Near-vertical rays are answered from the index's grid
// of cells, and must agree just the same.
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
    std::vector<btScalar> meshVerts;  // x, y, z a vertex, as the game keeps them
    std::vector<int> meshIdx;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<MeshGrid> meshGrid;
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
    // A bumpy n x n ground of triangles `size` apart, flat enough for rays to
    // graze it, answered through its grid.
    btCollisionObject* addMesh(int n = 8, float size = 5.0f) {
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                meshVerts.insert(meshVerts.end(), {x * size - n * size / 2, uniform(-0.2f, 0.2f), z * size - n * size / 2});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x;
                meshIdx.insert(meshIdx.end(), {a, a + 1, a + n + 1, a + 1, a + n + 2, a + n + 1});
            }
        const int triangles = static_cast<int>(meshIdx.size() / 3);
        meshArray = std::make_unique<btTriangleIndexVertexArray>(triangles, meshIdx.data(), 3 * sizeof(int),
                                                                 static_cast<int>(meshVerts.size() / 3),
                                                                 meshVerts.data(), 3 * sizeof(btScalar));
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true));
        meshGrid = std::make_unique<MeshGrid>(meshVerts.data(), meshIdx.data(), triangles);
        shapes.back()->setUserPointer(meshGrid.get());
        return add(shapes.back().get(), btVector3(0, 0, 0), false);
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
    // The rays down onto the ground must go through the grid, or the grid is
    // never checked against Bullet's walk.
    int64_t gridRays = 0;
    auto expectGridUsed = [&](const char* when) {
        EXPECT_GT(w.index.gridRays(), gridRays + 50) << when;
        gridRays = w.index.gridRays();
    };
    w.addMesh();
    std::vector<btCollisionObject*> statics, moving;
    for (int i = 0; i < 300; ++i) statics.push_back(w.add(w.shape(i % 4 == 0), w.somewhere(20, -1, 5), false));
    for (int i = 0; i < 6; ++i) moving.push_back(w.add(w.shape(i % 2), w.somewhere(15, 0, 4), true));
    expectSameRays(w, 600, "as built", 150);
    expectGridUsed("as built");
    expectSameSweeps(w, 300, "as built", 100);
    EXPECT_EQ(w.index.builds(), 1);

    // A few statics placed again, some leave, some join, the moving ones move.
    for (int i = 0; i < 10; ++i) w.place(statics[i], w.somewhere(20, -1, 5));
    for (int i = 0; i < 10; ++i) w.remove(statics[50 + i]);
    for (int i = 0; i < 5; ++i) statics.push_back(w.add(w.shape(0), w.somewhere(20, -1, 5), false));
    for (auto* m : moving) w.place(m, w.somewhere(15, 0, 4));
    w.world.performDiscreteCollisionDetection();  // the broadphase settles its sets
    expectSameRays(w, 600, "after a few changes", 150);
    expectGridUsed("after a few changes");
    expectSameSweeps(w, 300, "after a few changes", 100);
    EXPECT_EQ(w.index.builds(), 1) << "a few changes are tested beside the tree";

    // Many at once: the tree is built again, and still agrees.
    for (int i = 100; i < 200; ++i) w.place(statics[i], w.somewhere(20, -1, 5));
    for (int i = 0; i < 100; ++i) w.remove(statics[200 + i]);
    w.remove(moving[0]);
    expectSameRays(w, 600, "after many changes", 150);
    expectGridUsed("after many changes");
    expectSameSweeps(w, 300, "after many changes", 100);
    EXPECT_EQ(w.index.builds(), 2);
}

// The nearest hit on a mesh and the triangle it is on, as a query takes them.
struct TriangleHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// A fine mesh, tipped and turned: rays down onto it, upright and leaning,
// from above and from below, must meet the triangle Bullet's test of the mesh
// meets, at the same fraction with the same normal; rays that lean too far
// for the grid go to Bullet's test.
TEST(RayIndex, UprightRaysOnAMeshMeetTheTrianglesBulletsMeshTestMeets) {
    RawWorld w;
    btCollisionObject* ground = w.addMesh(60, 0.7f);
    ground->setWorldTransform(btTransform(btQuaternion(btVector3(1, 0.3f, 0.5f).normalized(), 0.2f), btVector3(3, 1, -2)));
    w.world.updateSingleAabb(ground);
    int hits = 0, triangles = 0;
    for (int i = 0; i < 3000; ++i) {
        btVector3 a = w.somewhere(24, 2, 6);
        btVector3 b;
        switch (i % 4) {
            case 0: b = btVector3(a.x(), -1.0e5f, a.z()); break;                                     // straight down, far
            case 1: b = a + btVector3(w.uniform(-0.05f, 0.05f), -8, w.uniform(-0.05f, 0.05f)); break;  // a tine's ray
            case 2: b = a + btVector3(w.uniform(-3, 3), -8, w.uniform(-3, 3)); break;                 // leaning
            default: b = a; a.setY(-4); break;  // up from below
        }
        TriangleHit mine(a, b), theirs(a, b);
        w.index.rayTest(w.world, a, b, mine);
        w.world.rayTest(a, b, theirs);
        ASSERT_EQ(mine.hasHit(), theirs.hasHit()) << "ray " << i;
        if (!theirs.hasHit()) continue;
        ++hits;
        ASSERT_EQ(mine.m_closestHitFraction, theirs.m_closestHitFraction) << "ray " << i;
        if (mine.triangle != theirs.triangle) continue;  // on the edge two triangles share
        ++triangles;
        EXPECT_EQ(mine.m_hitNormalWorld, theirs.m_hitNormalWorld) << "ray " << i;
    }
    EXPECT_GT(hits, 1500);
    EXPECT_GT(triangles, hits - 10) << "the same triangles, but for a ray on a shared edge";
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
