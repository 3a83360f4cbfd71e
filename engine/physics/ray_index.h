// Private to the physics layer: the world's own broad test for ray casts. The
// static objects (the field's pieces, the level's solids) sit in a small tree
// of their bounds, built when first needed; the moving objects, and statics
// that joined or were placed again since, are tested one by one, and the tree
// is built again once too many of those pile up. Each object is tested by the
// bounds Bullet's broadphase holds for it, with the broadphase's own crossing
// test, and handed to the callback as the broadphase's walk hands it
// (needsCollision, then Bullet's test of the ray against that one object): the
// callback sees the objects Bullet's walk would show it, so the nearest hit and
// its point and normal are the ones it finds. A callback whose m_flags hold
// kExactBoxes has its boxes hit exactly instead (where the ray enters the box,
// by the slab test; a ray that starts inside one does not hit it), where
// Bullet's iterative cast may stop up to a centimetre or so short.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glb::physics_detail {

// A static triangle mesh's triangles in a grid of cells over its own ground
// plane (x, z), for rays that come down on it nearly upright (the painters',
// the removers', the wheels' on a field): the cells under the ray give the few
// triangles it can meet, each tested as Bullet's ray test of a triangle mesh
// tests it (the same sums in the same order, so the same hits, fractions and
// normals), instead of Bullet's walk of the mesh's whole tree. A mesh shape
// whose user pointer holds one is answered through it by RayIndex.
class MeshGrid {
public:
    // `vertices` (x, y, z each) and `indices` (three a triangle) in the
    // shape's own space.
    MeshGrid(const btScalar* vertices, const int* indices, int triangles);

    // Bullet's ray test of the mesh for the ray from..to in the shape's space:
    // hands each hit nearer than the nearest so far to `cb`, as Bullet's mesh
    // test would. False, having done nothing, when the ray is not upright
    // enough or reaches across too many cells: the caller asks Bullet.
    bool rayTest(const btCollisionObject* obj, const btTransform& objTransform, const btVector3& fromLocal,
                 const btVector3& toLocal, btCollisionWorld::RayResultCallback& cb) const;

private:
    // A triangle as Bullet's test reads it, with what that test works out
    // from its corners alone kept (the same sums give the same values).
    struct Triangle {
        btVector3 v[3];
        btVector3 normal;  // (v1 - v0) x (v2 - v0), not normalised
        btScalar dist;     // v0 . normal
        btScalar x0, z0, x1, z1;  // bounds across the ground, a little wider
        int cx0, cz0;             // the first cell it is listed in
    };
    std::vector<Triangle> triangles_;
    btScalar x0_ = 0, z0_ = 0, cell_ = 1, loY_ = 0, hiY_ = 0;
    int w_ = 0, h_ = 0;
    std::vector<int> cellStart_;  // cell c's triangles: cellItems_[cellStart_[c], cellStart_[c + 1])
    std::vector<int> cellItems_;
};

class RayIndex {
public:
    // A flag of a ray callback's m_flags (above the ones Bullet reads).
    static constexpr unsigned int kExactBoxes = 1u << 24;

    // An object joined the Bullet world (call after adding it).
    void added(btCollisionObject* obj);
    // An object is about to leave the Bullet world (call before removing it).
    void removed(btCollisionObject* obj);
    // A static object was placed again and its bounds refreshed.
    void moved(btCollisionObject* obj);
    // Hands every object whose bounds the segment from..to crosses to `cb`;
    // stops once the callback's nearest hit is at 0.
    void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& cb);
    // The same walk for a convex shape swept from..to (a character's capsule):
    // every object whose bounds the shape's swept bounds cross goes to
    // Bullet's test of the sweep against that object, as Bullet's own sweep
    // would hand it on; stops once the nearest hit is at 0.
    void sweepTest(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                   btCollisionWorld::ConvexResultCallback& cb, btScalar allowedPenetration);
    // How often the tree was built (for the tests and benchmarks).
    int64_t builds() const { return builds_; }
    // How many rays were answered from the grid of cells (for the tests).
    int64_t gridRays() const { return gridRays_; }

private:
    struct Node {
        btVector3 lo, hi;
        int first = 0;  // a leaf: its first entry; an inner node: its second child (the first follows it)
        int count = 0;  // entries of a leaf; 0 for an inner node
    };
    struct Entry {
        btCollisionObject* obj;  // null once it left the tree
        btVector3 lo, hi;        // its bounds when the tree was built, widened
    };
    struct Ray;
    void rebuild(btCollisionWorld& world);
    int build(int begin, int end);
    static int binOf(const Entry& e, int axis, btScalar base, btScalar extent, int bins);
    void makeLoose(btCollisionObject* obj);
    static void visit(btCollisionObject* obj, const Ray& ray, btCollisionWorld::RayResultCallback& cb);
    // Builds the tree when it is due, then hands every object whose bounds
    // `ray` crosses to visit(obj) until it returns false.
    template <bool Swept, class Visit>
    void walk(btCollisionWorld& world, const Ray& ray, Visit&& visit);

    // Near-vertical rays (the painters', the wheels') skip the tree: the tree's
    // entries also sit in a grid of cells over the ground plane, each cell
    // listing, in leaf order, the entries whose bounds reach into it. A ray
    // whose stretch through the tree's height stays inside one cell is handed
    // that cell's entries in the order the tree's walk would hand them.
    void buildGrid();
    // The cell a ray's whole stretch through the tree's height lies in, or -1.
    int cellOf(const Ray& ray) const;

    std::vector<Node> nodes_;
    btScalar gridX_ = 0, gridZ_ = 0, cellSize_ = 1;
    int gridW_ = 0, gridH_ = 0;
    std::vector<int> cellStart_;  // cell c's entries: cellItems_[cellStart_[c], cellStart_[c + 1])
    std::vector<int> cellItems_;
    std::vector<Entry> tree_;  // in leaf order
    int deadInTree_ = 0;
    // Where each static object is: its entry in tree_, or kLoose.
    static constexpr int kLoose = -1;
    std::unordered_map<const btCollisionObject*, int> where_;
    std::vector<btCollisionObject*> loose_;   // statics outside the tree
    std::vector<btCollisionObject*> moving_;  // every other object
    bool built_ = false;
    int64_t builds_ = 0;
    int64_t gridRays_ = 0;
};

}  // namespace glb::physics_detail
