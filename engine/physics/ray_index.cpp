// The world's broad test for ray casts (see ray_index.h).
#include "engine/physics/ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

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
// A swept shape's segment also carries the shape's own bounds (about its
// origin): a box is crossed when the segment crosses the box shrunk by them.
struct RayIndex::Ray {
    btVector3 from, inv;
    unsigned int signs[3];
    btScalar lambdaMax;
    btTransform fromT, toT;
    btVector3 shapeLo{0, 0, 0}, shapeHi{0, 0, 0};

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

    template <bool Swept>
    bool crosses(const btVector3& lo, const btVector3& hi) const {
        btScalar tmin = 1, lambdaMin = 0;
        if constexpr (Swept) {
            const btVector3 grown[2] = {lo - shapeHi, hi - shapeLo};
            return btRayAabb2(from, inv, signs, grown, tmin, lambdaMin, lambdaMax);
        } else {
            const btVector3 bounds[2] = {lo, hi};
            return btRayAabb2(from, inv, signs, bounds, tmin, lambdaMin, lambdaMax);
        }
    }
    template <bool Swept>
    bool crosses(const btCollisionObject& obj) const {
        const btDbvtAabbMm& v = leafBounds(obj);
        return crosses<Swept>(v.Mins(), v.Maxs());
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

namespace {

// Half the surface area of a box: what a ray's chance of crossing it goes by.
btScalar halfArea(const btVector3& lo, const btVector3& hi) {
    const btVector3 d = hi - lo;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}

}  // namespace

// Builds the subtree over tree_[begin, end); returns its node. Each split is
// the one of kBins places along each axis (by the bounds' centres) that makes
// the expected number of tests for a ray crossing the node least (each side
// costs its area times its count): a level's ground and long fences, which
// reach across many small pieces, end up near the top of the tree on their
// own instead of widening every node they share with the pieces.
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
    const int count = end - begin;
    auto leaf = [&] {
        nodes_[at].first = begin;
        nodes_[at].count = count;
        return at;
    };
    if (count <= kLeafSize) return leaf();

    constexpr int kBins = 16;
    int bestAxis = -1, bestSplit = 0;
    btScalar bestCost = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar extent = chi[axis] - clo[axis];
        if (!(extent > 0)) continue;
        struct Bin {
            btVector3 lo, hi;
            int count = 0;
        } bins[kBins];
        for (int i = begin; i < end; ++i) {
            const int b = binOf(tree_[i], axis, clo[axis], extent, kBins);
            Bin& bin = bins[b];
            if (bin.count++ == 0) {
                bin.lo = tree_[i].lo;
                bin.hi = tree_[i].hi;
            } else {
                bin.lo.setMin(tree_[i].lo);
                bin.hi.setMax(tree_[i].hi);
            }
        }
        // The cost of everything left of each split, then of what is right of it.
        btScalar leftCost[kBins];
        int leftCount = 0;
        btVector3 blo, bhi;
        for (int b = 0; b < kBins - 1; ++b) {
            if (bins[b].count) {
                if (leftCount == 0) blo = bins[b].lo, bhi = bins[b].hi;
                else blo.setMin(bins[b].lo), bhi.setMax(bins[b].hi);
                leftCount += bins[b].count;
            }
            leftCost[b] = leftCount ? halfArea(blo, bhi) * btScalar(leftCount) : 0;
        }
        int rightCount = 0;
        for (int b = kBins - 1; b > 0; --b) {
            if (bins[b].count) {
                if (rightCount == 0) blo = bins[b].lo, bhi = bins[b].hi;
                else blo.setMin(bins[b].lo), bhi.setMax(bins[b].hi);
                rightCount += bins[b].count;
            }
            // Split between bin b - 1 and bin b.
            if (rightCount == 0 || rightCount == count) continue;
            const btScalar cost = leftCost[b - 1] + halfArea(blo, bhi) * btScalar(rightCount);
            if (bestAxis < 0 || cost < bestCost) {
                bestAxis = axis;
                bestSplit = b;
                bestCost = cost;
            }
        }
    }
    if (bestAxis < 0) return leaf();  // every centre in one place
    // The order within each side stays the order the world lists its objects in.
    const btScalar base = clo[bestAxis], extent = chi[bestAxis] - clo[bestAxis];
    const auto mid = std::stable_partition(tree_.begin() + begin, tree_.begin() + end, [&](const Entry& e) {
        return binOf(e, bestAxis, base, extent, kBins) < bestSplit;
    });
    const int split = static_cast<int>(mid - tree_.begin());
    build(begin, split);
    nodes_[at].first = build(split, end);
    return at;
}

int RayIndex::binOf(const Entry& e, int axis, btScalar base, btScalar extent, int bins) {
    const btScalar c = e.lo[axis] + e.hi[axis];
    const int b = static_cast<int>((c - base) / extent * btScalar(bins));
    return std::clamp(b, 0, bins - 1);
}

namespace {

// Where the segment from..to (world) enters a box placed at t: the fraction along
// it and the world normal of the face it enters by. No hit when it starts
// inside the box, as Bullet's own ray test against a convex shape.
bool rayEntersBox(const btTransform& t, const btBoxShape& box, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) {
    const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar t0 = (-h[i] - a[i]) * inv, t1 = (h[i] - a[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = d[i] > 0 ? btScalar(-1) : btScalar(1);
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside (or on) the box
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = enter;
    normal = t.getBasis() * n;
    return true;
}

}  // namespace

// The field's pieces, most static solids and the ground are boxes: for a
// callback that asks for it, a ray's hit on one is worked out here exactly
// (Bullet would run its iterative convex cast); every other shape goes to
// Bullet's test of the ray.
void RayIndex::visit(btCollisionObject* obj, const Ray& ray, btCollisionWorld::RayResultCallback& cb) {
    if (!cb.needsCollision(obj->getBroadphaseHandle())) return;
    const btCollisionShape* shape = obj->getCollisionShape();
    if ((cb.m_flags & kExactBoxes) && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btScalar fraction;
        btVector3 normal;
        if (rayEntersBox(obj->getWorldTransform(), *static_cast<const btBoxShape*>(shape), ray.fromT.getOrigin(),
                         ray.toT.getOrigin(), fraction, normal) &&
            fraction < cb.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult r(obj, nullptr, normal, fraction);
            cb.addSingleResult(r, true);
        }
        return;
    }
    btCollisionWorld::rayTestSingle(ray.fromT, ray.toT, obj, shape, obj->getWorldTransform(), cb);
}

template <bool Swept, class Visit>
void RayIndex::walk(btCollisionWorld& world, const Ray& ray, Visit&& visit) {
    // Built again once the objects outside the tree, or the holes left in it,
    // would cost more than a walk.
    const int tree = static_cast<int>(tree_.size());
    if (!built_ || static_cast<int>(loose_.size()) > 16 + tree / 8 || deadInTree_ > 16 + tree / 4) rebuild(world);

    // Every object is tested by the bounds the broadphase holds for it now.
    for (const auto* list : {&moving_, &loose_})
        for (btCollisionObject* obj : *list)
            if (ray.crosses<Swept>(*obj) && !visit(obj)) return;
    if (nodes_.empty()) return;

    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const int at = stack[--top];
        const Node& n = nodes_[at];
        if (!ray.crosses<Swept>(n.lo, n.hi)) continue;
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = at + 1;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            btCollisionObject* obj = tree_[i].obj;
            if (obj && ray.crosses<Swept>(*obj) && !visit(obj)) return;
        }
    }
}

void RayIndex::rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& cb) {
    const Ray ray(from, to);
    walk<false>(world, ray, [&](btCollisionObject* obj) {
        if (cb.m_closestHitFraction == btScalar(0)) return false;
        visit(obj, ray, cb);
        return true;
    });
}

void RayIndex::sweepTest(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                         const btTransform& to, btCollisionWorld::ConvexResultCallback& cb,
                         btScalar allowedPenetration) {
    // The shape's bounds over its turn from `from` to `to`, about its origin,
    // worked out as Bullet's sweep works them out.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    Ray ray(from.getOrigin(), to.getOrigin());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, ray.shapeLo, ray.shapeHi);
    walk<true>(world, ray, [&](btCollisionObject* obj) {
        if (cb.m_closestHitFraction == btScalar(0)) return false;
        if (cb.needsCollision(obj->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(&shape, from, to, obj, obj->getCollisionShape(),
                                                obj->getWorldTransform(), cb, allowedPenetration);
        return true;
    });
}

}  // namespace glb::physics_detail
