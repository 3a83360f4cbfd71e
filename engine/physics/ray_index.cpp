// The world's broad test for ray casts (see ray_index.h).
#include "engine/physics/ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <numeric>

namespace glb::physics_detail {

namespace {

constexpr int kLeafSize = 2;
// The tree's own nodes are taken this much wider than the bounds they hold:
// the broadphase may widen a static object's bounds by its margin while the
// tree stands, and no object may fall outside its node.
constexpr btScalar kPad = btScalar(0.1);

bool isStatic(const btCollisionObject& obj) {
    const btBroadphaseProxy* p = obj.getBroadphaseHandle();
    return p && (p->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter);
}

// The bounds the broadphase's tree holds for an object (its own bounds,
// widened while the object counts as moving).
const btDbvtAabbMm& leafBounds(const btCollisionObject& obj) {
    return static_cast<const btDbvtProxy*>(obj.getBroadphaseHandle())->leaf->volume;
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
    bool crosses(const btDbvtAabbMm& v) const { return crosses(v.Mins(), v.Maxs()); }
};

void RayIndex::rebuild(btCollisionWorld& world) {
    dirty_ = false;
    ++builds_;
    statics_.clear();
    moving_.clear();
    nodes_.clear();
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* obj = all[i];
        if (!obj->getBroadphaseHandle()) continue;
        (isStatic(*obj) ? statics_ : moving_).push_back(obj);
    }
    staticLo_.resize(statics_.size());
    staticHi_.resize(statics_.size());
    for (std::size_t i = 0; i < statics_.size(); ++i) {
        const btDbvtAabbMm& v = leafBounds(*statics_[i]);
        staticLo_[i] = v.Mins() - btVector3(kPad, kPad, kPad);
        staticHi_[i] = v.Maxs() + btVector3(kPad, kPad, kPad);
    }
    if (!statics_.empty()) build(0, static_cast<int>(statics_.size()));
}

// Builds the subtree over statics_[begin, end), split at the median of the
// bounds' centres along their widest spread; returns its node.
int RayIndex::build(int begin, int end) {
    const int at = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    btVector3 lo = staticLo_[begin], hi = staticHi_[begin];
    btVector3 clo = (lo + hi) * btScalar(0.5), chi = clo;
    for (int i = begin + 1; i < end; ++i) {
        lo.setMin(staticLo_[i]);
        hi.setMax(staticHi_[i]);
        const btVector3 c = (staticLo_[i] + staticHi_[i]) * btScalar(0.5);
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
    // Sort the range by centre (ties by the order they were listed in) and
    // reorder the three arrays together.
    std::vector<int> order(end - begin);
    std::iota(order.begin(), order.end(), begin);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const btScalar ca = staticLo_[a][axis] + staticHi_[a][axis], cb = staticLo_[b][axis] + staticHi_[b][axis];
        return ca != cb ? ca < cb : a < b;
    });
    std::vector<btCollisionObject*> objs;
    std::vector<btVector3> los, his;
    for (int i : order) {
        objs.push_back(statics_[i]);
        los.push_back(staticLo_[i]);
        his.push_back(staticHi_[i]);
    }
    std::copy(objs.begin(), objs.end(), statics_.begin() + begin);
    std::copy(los.begin(), los.end(), staticLo_.begin() + begin);
    std::copy(his.begin(), his.end(), staticHi_.begin() + begin);
    const int mid = begin + (end - begin) / 2;
    build(begin, mid);
    const int second = build(mid, end);
    nodes_[at].first = second;
    return at;
}

void RayIndex::visit(btCollisionObject* obj, const Ray& ray, btCollisionWorld::RayResultCallback& cb) const {
    if (cb.needsCollision(obj->getBroadphaseHandle()))
        btCollisionWorld::rayTestSingle(ray.fromT, ray.toT, obj, obj->getCollisionShape(), obj->getWorldTransform(),
                                        cb);
}

void RayIndex::rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& cb) {
    if (dirty_) rebuild(world);
    const Ray ray(from, to);

    // The moving objects first. Every object is tested by the bounds the
    // broadphase holds for it now, as the broadphase's own walk would.
    for (btCollisionObject* obj : moving_) {
        if (cb.m_closestHitFraction == btScalar(0)) return;
        if (ray.crosses(leafBounds(*obj))) visit(obj, ray, cb);
    }
    if (nodes_.empty()) return;

    // Then the static tree.
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!ray.crosses(n.lo, n.hi)) continue;
        if (n.count > 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                if (cb.m_closestHitFraction == btScalar(0)) return;
                if (ray.crosses(leafBounds(*statics_[i]))) visit(statics_[i], ray, cb);
            }
            continue;
        }
        const int at = static_cast<int>(&n - nodes_.data());
        stack[top++] = n.first;
        stack[top++] = at + 1;
    }
}

}  // namespace glb::physics_detail
