// The world's broad test for ray casts (see ray_index.h).
#include "engine/physics/ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

namespace glb::physics_detail {

namespace {

constexpr int kLeafSize = 4;
// The tree's own nodes are taken this much wider than the bounds they hold:
// the broadphase may widen a static object's bounds by its margin while the
// tree stands (it never widens them further without the object being placed
// again, which takes it out of the tree).
constexpr btScalar kPad = btScalar(0.1);

bool isStatic(const btCollisionObject& obj) {
    const btBroadphaseProxy* p = obj.getBroadphaseHandle();
    return p && (p->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter);
}

// The bounds the broadphase's tree holds for an object now.
const btDbvtAabbMm& leafBounds(const btCollisionObject& obj) {
    return static_cast<const btDbvtProxy*>(obj.getBroadphaseHandle())->leaf->volume;
}

void eraseFrom(std::vector<btCollisionObject*>& v, const btCollisionObject* obj) {
    auto it = std::find(v.begin(), v.end(), obj);
    if (it != v.end()) v.erase(it);
}

}  // namespace

// The segment as the broadphase walks it: the same direction, inverse, signs
// and length, so that a box is crossed here exactly when it is crossed there.
struct RayIndex::Ray {
    btVector3 from, inv;
    unsigned int signs[3];
    btScalar lambdaMax;
    btTransform fromT, toT;

    Ray(const btVector3& f, const btVector3& t) : from(f) {
        btVector3 dir = t - f;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            inv[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            signs[i] = inv[i] < btScalar(0.0);
        }
        lambdaMax = dir.dot(t - f);
        fromT.setIdentity();
        fromT.setOrigin(f);
        toT.setIdentity();
        toT.setOrigin(t);
    }

    bool crosses(const btVector3& lo, const btVector3& hi) const {
        const btVector3 bounds[2] = {lo, hi};
        btScalar tmin = 1, lambdaMin = 0;
        return btRayAabb2(from, inv, signs, bounds, tmin, lambdaMin, lambdaMax);
    }
    bool crosses(const btCollisionObject& obj) const {
        const btDbvtAabbMm& v = leafBounds(obj);
        return crosses(v.Mins(), v.Maxs());
    }
};

void RayIndex::added(btCollisionObject* obj) {
    if (!built_ || !obj->getBroadphaseHandle()) return;
    if (!isStatic(*obj)) {
        moving_.push_back(obj);
        return;
    }
    where_[obj] = kLoose;
    loose_.push_back(obj);
}

void RayIndex::removed(btCollisionObject* obj) {
    if (!built_) return;
    auto it = where_.find(obj);
    if (it == where_.end()) {
        eraseFrom(moving_, obj);
        return;
    }
    if (it->second == kLoose) {
        eraseFrom(loose_, obj);
    } else {
        tree_[it->second].obj = nullptr;
        ++deadInTree_;
    }
    where_.erase(it);
}

void RayIndex::moved(btCollisionObject* obj) {
    if (!built_) return;
    auto it = where_.find(obj);
    if (it == where_.end() || it->second == kLoose) return;
    tree_[it->second].obj = nullptr;
    ++deadInTree_;
    it->second = kLoose;
    loose_.push_back(obj);
}

void RayIndex::rebuild(btCollisionWorld& world) {
    built_ = true;
    ++builds_;
    tree_.clear();
    nodes_.clear();
    where_.clear();
    loose_.clear();
    moving_.clear();
    deadInTree_ = 0;
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    const btVector3 pad(kPad, kPad, kPad);
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* obj = all[i];
        if (!obj->getBroadphaseHandle()) continue;
        if (!isStatic(*obj)) {
            moving_.push_back(obj);
            continue;
        }
        const btDbvtAabbMm& v = leafBounds(*obj);
        tree_.push_back({obj, v.Mins() - pad, v.Maxs() + pad});
    }
    if (!tree_.empty()) build(0, static_cast<int>(tree_.size()));
    for (std::size_t i = 0; i < tree_.size(); ++i) where_[tree_[i].obj] = static_cast<int>(i);
}

// Builds the subtree over tree_[begin, end), split at the median of the
// bounds' centres along their widest spread; returns its node.
int RayIndex::build(int begin, int end) {
    const int at = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    btVector3 lo = tree_[begin].lo, hi = tree_[begin].hi;
    btVector3 clo = lo + hi, chi = clo;
    for (int i = begin + 1; i < end; ++i) {
        lo.setMin(tree_[i].lo);
        hi.setMax(tree_[i].hi);
        const btVector3 c = tree_[i].lo + tree_[i].hi;
        clo.setMin(c);
        chi.setMax(c);
    }
    nodes_[at].lo = lo;
    nodes_[at].hi = hi;
    if (end - begin <= kLeafSize) {
        nodes_[at].first = begin;
        nodes_[at].count = end - begin;
        return at;
    }
    const int axis = (chi - clo).maxAxis();
    // The order of equal centres is the order the world lists its objects in.
    std::stable_sort(tree_.begin() + begin, tree_.begin() + end, [axis](const Entry& a, const Entry& b) {
        return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
    });
    const int mid = begin + (end - begin) / 2;
    build(begin, mid);
    nodes_[at].first = build(mid, end);
    return at;
}

void RayIndex::visit(btCollisionObject* obj, const Ray& ray, btCollisionWorld::RayResultCallback& cb) {
    if (cb.needsCollision(obj->getBroadphaseHandle()))
        btCollisionWorld::rayTestSingle(ray.fromT, ray.toT, obj, obj->getCollisionShape(), obj->getWorldTransform(),
                                        cb);
}

void RayIndex::rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& cb) {
    // Built again once the objects outside the tree, or the holes left in it,
    // would cost more than a walk.
    const int tree = static_cast<int>(tree_.size());
    if (!built_ || static_cast<int>(loose_.size()) > 16 + tree / 8 || deadInTree_ > 16 + tree / 4) rebuild(world);
    const Ray ray(from, to);

    // Every object is tested by the bounds the broadphase holds for it now.
    for (const auto* list : {&moving_, &loose_})
        for (btCollisionObject* obj : *list) {
            if (cb.m_closestHitFraction == btScalar(0)) return;
            if (ray.crosses(*obj)) visit(obj, ray, cb);
        }
    if (nodes_.empty()) return;

    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const int at = stack[--top];
        const Node& n = nodes_[at];
        if (!ray.crosses(n.lo, n.hi)) continue;
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = at + 1;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            btCollisionObject* obj = tree_[i].obj;
            if (!obj) continue;
            if (cb.m_closestHitFraction == btScalar(0)) return;
            if (ray.crosses(*obj)) visit(obj, ray, cb);
        }
    }
}

}  // namespace glb::physics_detail
