// Private to the physics layer: the world's own broad test for ray casts. The
// static objects (the field's pieces, the level's solids) sit in a small tree
// of their bounds built once and rebuilt when one of them joins, leaves or is
// placed again; the few moving objects are tested one by one against their
// live bounds. Each object the ray may reach goes to the callback exactly as
// Bullet's own walk hands it (needsCollision, then Bullet's test of the ray
// against the one object), so the nearest hit and its point and normal are
// the ones Bullet's walk finds.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace glb::physics_detail {

class RayIndex {
public:
    // Something joined or left the world, or a static object moved.
    void changed() { dirty_ = true; }
    // Hands every object whose bounds the segment from..to crosses to `cb`;
    // stops once the callback's nearest hit is at 0.
    void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& cb);
    // How often the tree was built (for the benchmarks).
    int64_t builds() const { return builds_; }

private:
    struct Node {
        btVector3 lo, hi;
        int first = 0;  // a leaf: its first object; an inner node: its second child (the first follows it)
        int count = 0;  // objects of a leaf; 0 for an inner node
    };
    struct Ray;
    void rebuild(btCollisionWorld& world);
    int build(int begin, int end);
    void visit(btCollisionObject* obj, const Ray& ray, btCollisionWorld::RayResultCallback& cb) const;

    std::vector<Node> nodes_;
    std::vector<btCollisionObject*> statics_;  // in leaf order
    std::vector<btVector3> staticLo_, staticHi_;
    std::vector<btCollisionObject*> moving_;
    bool dirty_ = true;
    int64_t builds_ = 0;
};

}  // namespace glb::physics_detail
