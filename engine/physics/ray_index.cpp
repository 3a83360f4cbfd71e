// The world's broad test for ray casts (see ray_index.h).
#include "engine/physics/ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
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
    btVector3 from, dir, inv;
    unsigned int signs[3];
    btScalar lambdaMax;
    btTransform fromT, toT;
    btVector3 shapeLo{0, 0, 0}, shapeHi{0, 0, 0};

    Ray(const btVector3& f, const btVector3& t) : from(f), dir(t - f) {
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
    buildGrid();
}

void RayIndex::buildGrid() {
    gridW_ = gridH_ = 0;
    cellStart_.clear();
    cellItems_.clear();
    if (nodes_.empty()) return;
    // Cells about the size of a typical entry (the median of their widths
    // across the ground), so a cell holds the few pieces it touches and the
    // objects that reach across the level; at most kMaxCells a side.
    constexpr int kMaxCells = 256;
    const btVector3& lo = nodes_[0].lo;
    const btVector3& hi = nodes_[0].hi;
    std::vector<btScalar> widths;
    widths.reserve(tree_.size());
    for (const Entry& e : tree_) widths.push_back(std::max(e.hi.x() - e.lo.x(), e.hi.z() - e.lo.z()));
    std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
    const btScalar side = std::max(hi.x() - lo.x(), hi.z() - lo.z());
    cellSize_ = std::max({widths[widths.size() / 2], side / btScalar(kMaxCells - 1), btScalar(0.01)});
    gridX_ = lo.x();
    gridZ_ = lo.z();
    gridW_ = std::clamp(static_cast<int>((hi.x() - lo.x()) / cellSize_) + 1, 1, kMaxCells);
    gridH_ = std::clamp(static_cast<int>((hi.z() - lo.z()) / cellSize_) + 1, 1, kMaxCells);
    auto span = [&](const Entry& e, int& x0, int& x1, int& z0, int& z1) {
        x0 = std::clamp(static_cast<int>((e.lo.x() - gridX_) / cellSize_), 0, gridW_ - 1);
        x1 = std::clamp(static_cast<int>((e.hi.x() - gridX_) / cellSize_), 0, gridW_ - 1);
        z0 = std::clamp(static_cast<int>((e.lo.z() - gridZ_) / cellSize_), 0, gridH_ - 1);
        z1 = std::clamp(static_cast<int>((e.hi.z() - gridZ_) / cellSize_), 0, gridH_ - 1);
    };
    // Counted first, then filled in entry order, so each cell lists its
    // entries in leaf order.
    cellStart_.assign(static_cast<std::size_t>(gridW_ * gridH_ + 1), 0);
    int x0, x1, z0, z1;
    for (const Entry& e : tree_) {
        span(e, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(z * gridW_ + x + 1)];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < tree_.size(); ++i) {
        span(tree_[i], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cellItems_[static_cast<std::size_t>(fill[z * gridW_ + x]++)] = static_cast<int>(i);
    }
}

int RayIndex::cellOf(const Ray& ray) const {
    if (gridW_ == 0) return -1;
    const btScalar dy = ray.dir.y();
    if (std::fabs(dy) < btScalar(0.5)) return -1;
    // The stretch of the ray within the tree's height (a little wider): any
    // entry it crosses, it crosses there.
    constexpr btScalar kSlack = btScalar(0.05);
    const btVector3& lo = nodes_[0].lo;
    const btVector3& hi = nodes_[0].hi;
    btScalar a = (lo.y() - kSlack - ray.from.y()) / dy, b = (hi.y() + kSlack - ray.from.y()) / dy;
    if (a > b) std::swap(a, b);
    a = std::max(a, btScalar(0));
    b = std::min(b, ray.lambdaMax);
    if (a > b) return -1;  // the tree's walk finds nothing either; let it say so
    const btVector3 p = ray.from + ray.dir * a, q = ray.from + ray.dir * b;
    const btScalar x0 = std::min(p.x(), q.x()) - kSlack, x1 = std::max(p.x(), q.x()) + kSlack;
    const btScalar z0 = std::min(p.z(), q.z()) - kSlack, z1 = std::max(p.z(), q.z()) + kSlack;
    const btScalar fx0 = (x0 - gridX_) / cellSize_, fz0 = (z0 - gridZ_) / cellSize_;
    if (!(fx0 >= 0 && fz0 >= 0)) return -1;
    const int cx = static_cast<int>(fx0), cz = static_cast<int>(fz0);
    if (cx >= gridW_ || cz >= gridH_) return -1;
    if (static_cast<int>((x1 - gridX_) / cellSize_) != cx || static_cast<int>((z1 - gridZ_) / cellSize_) != cz)
        return -1;
    return cz * gridW_ + cx;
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

MeshGrid::MeshGrid(const btScalar* vertices, const int* indices, int triangles) {
    if (triangles <= 0) return;
    triangles_.resize(static_cast<std::size_t>(triangles));
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    std::vector<btScalar> widths(static_cast<std::size_t>(triangles));
    for (int t = 0; t < triangles; ++t) {
        Triangle& tri = triangles_[static_cast<std::size_t>(t)];
        for (int k = 0; k < 3; ++k) {
            const btScalar* s = vertices + 3 * indices[3 * t + k];
            tri.v[k] = btVector3(s[0], s[1], s[2]);
        }
        const btVector3 v10 = tri.v[1] - tri.v[0], v20 = tri.v[2] - tri.v[0];
        tri.normal = v10.cross(v20);
        tri.dist = tri.v[0].dot(tri.normal);
        btVector3 tlo = tri.v[0], thi = tlo;
        for (int k = 1; k < 3; ++k) {
            tlo.setMin(tri.v[k]);
            thi.setMax(tri.v[k]);
        }
        if (t == 0) lo = tlo, hi = thi;
        lo.setMin(tlo);
        hi.setMax(thi);
        tri.x0 = tlo.x();
        tri.z0 = tlo.z();
        tri.x1 = thi.x();
        tri.z1 = thi.z();
        widths[static_cast<std::size_t>(t)] = std::max(thi.x() - tlo.x(), thi.z() - tlo.z());
    }
    // Cells as wide as a typical triangle, at most kMaxCells a side.
    constexpr int kMaxCells = 512;
    std::nth_element(widths.begin(), widths.begin() + triangles / 2, widths.end());
    const btScalar side = std::max(hi.x() - lo.x(), hi.z() - lo.z());
    cell_ = std::max({widths[static_cast<std::size_t>(triangles / 2)], side / btScalar(kMaxCells - 1), btScalar(1e-3)});
    x0_ = lo.x();
    z0_ = lo.z();
    loY_ = lo.y();
    hiY_ = hi.y();
    w_ = std::clamp(static_cast<int>((hi.x() - lo.x()) / cell_) + 1, 1, kMaxCells);
    h_ = std::clamp(static_cast<int>((hi.z() - lo.z()) / cell_) + 1, 1, kMaxCells);
    // A triangle sits in every cell its bounds, a little wider, reach into.
    const btScalar pad = cell_ * btScalar(1e-3);
    int cx1, cz1;
    auto span = [&](Triangle& tri) {
        tri.cx0 = std::clamp(static_cast<int>((tri.x0 - x0_) / cell_), 0, w_ - 1);
        cx1 = std::clamp(static_cast<int>((tri.x1 - x0_) / cell_), 0, w_ - 1);
        tri.cz0 = std::clamp(static_cast<int>((tri.z0 - z0_) / cell_), 0, h_ - 1);
        cz1 = std::clamp(static_cast<int>((tri.z1 - z0_) / cell_), 0, h_ - 1);
    };
    cellStart_.assign(static_cast<std::size_t>(w_ * h_ + 1), 0);
    for (Triangle& tri : triangles_) {
        tri.x0 -= pad;
        tri.z0 -= pad;
        tri.x1 += pad;
        tri.z1 += pad;
        span(tri);
        for (int z = tri.cz0; z <= cz1; ++z)
            for (int x = tri.cx0; x <= cx1; ++x) ++cellStart_[static_cast<std::size_t>(z * w_ + x + 1)];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int t = 0; t < triangles; ++t) {
        Triangle& tri = triangles_[static_cast<std::size_t>(t)];
        span(tri);
        for (int z = tri.cz0; z <= cz1; ++z)
            for (int x = tri.cx0; x <= cx1; ++x) cellItems_[static_cast<std::size_t>(fill[z * w_ + x]++)] = t;
    }
}

bool MeshGrid::rayTest(const btCollisionObject* obj, const btTransform& objTransform, const btVector3& from,
                       const btVector3& to, btCollisionWorld::RayResultCallback& cb) const {
    if (w_ == 0) return false;
    const btVector3 d = to - from;
    const btScalar len = d.length();
    if (!(len > 0) || std::fabs(d.y()) < btScalar(0.5) * len) return false;
    // The stretch of the ray within the mesh's height (a little wider): any
    // triangle it meets, it meets there.
    const btScalar slack = cell_ * btScalar(1e-3) + btScalar(1e-3);
    btScalar a = (loY_ - slack - from.y()) / d.y(), b = (hiY_ + slack - from.y()) / d.y();
    if (a > b) std::swap(a, b);
    a = std::max(a, btScalar(0));
    b = std::min(b, btScalar(1));
    if (a > b) return true;  // never within the mesh's height: no hit
    const btVector3 p = from + d * a, q = from + d * b;
    const btScalar x0 = std::min(p.x(), q.x()) - slack, x1 = std::max(p.x(), q.x()) + slack;
    const btScalar z0 = std::min(p.z(), q.z()) - slack, z1 = std::max(p.z(), q.z()) + slack;
    const int cx0 = static_cast<int>(std::floor((x0 - x0_) / cell_));
    const int cx1 = static_cast<int>(std::floor((x1 - x0_) / cell_));
    const int cz0 = static_cast<int>(std::floor((z0 - z0_) / cell_));
    const int cz1 = static_cast<int>(std::floor((z1 - z0_) / cell_));
    if (cx1 < 0 || cz1 < 0 || cx0 >= w_ || cz0 >= h_) return true;  // beside the mesh
    if (cx0 < 0 || cz0 < 0 || cx1 >= w_ || cz1 >= h_ || cx1 - cx0 > 1 || cz1 - cz0 > 1) return false;

    // Each triangle of the (at most four) cells whose bounds the stretch
    // reaches, once: in the first of those cells it is listed in.
    btScalar hitFraction = cb.m_closestHitFraction;
    for (int z = cz0; z <= cz1; ++z)
        for (int x = cx0; x <= cx1; ++x) {
            const std::size_t c = static_cast<std::size_t>(z * w_ + x);
            for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                const int t = cellItems_[static_cast<std::size_t>(k)];
                const Triangle& tri = triangles_[static_cast<std::size_t>(t)];
                if (tri.x0 > x1 || tri.x1 < x0 || tri.z0 > z1 || tri.z1 < z0) continue;
                if (std::max(tri.cx0, cx0) != x || std::max(tri.cz0, cz0) != z) continue;
                // Bullet's test of one triangle, step for step.
                btScalar distA = tri.normal.dot(from);
                distA -= tri.dist;
                btScalar distB = tri.normal.dot(to);
                distB -= tri.dist;
                if (distA * distB >= btScalar(0.0)) continue;
                if ((cb.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) && distA <= btScalar(0.0)) continue;
                const btScalar projLength = distA - distB;
                const btScalar distance = distA / projLength;
                if (!(distance < hitFraction)) continue;
                btScalar edgeTolerance = tri.normal.length2();
                edgeTolerance *= btScalar(-0.0001);
                btVector3 point;
                point.setInterpolate3(from, to, distance);
                const btVector3 v0p = tri.v[0] - point, v1p = tri.v[1] - point;
                if (btScalar(v0p.cross(v1p).dot(tri.normal)) < edgeTolerance) continue;
                const btVector3 v2p = tri.v[2] - point;
                if (btScalar(v1p.cross(v2p).dot(tri.normal)) < edgeTolerance) continue;
                if (btScalar(v2p.cross(v0p).dot(tri.normal)) < edgeTolerance) continue;
                btVector3 normal = tri.normal.normalized();
                if ((cb.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0))
                    normal = -normal;
                btCollisionWorld::LocalShapeInfo shapeInfo;
                shapeInfo.m_shapePart = 0;
                shapeInfo.m_triangleIndex = t;
                btCollisionWorld::LocalRayResult r(obj, &shapeInfo, objTransform.getBasis() * normal, distance);
                hitFraction = cb.addSingleResult(r, true);
            }
        }
    return true;
}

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
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && shape->getUserPointer()) {
        // Into the mesh's space as Bullet's own mesh test takes the ray there.
        const btTransform& t = obj->getWorldTransform();
        const btTransform toLocal = t.inverse();
        if (static_cast<const MeshGrid*>(shape->getUserPointer())
                ->rayTest(obj, t, toLocal * ray.fromT.getOrigin(), toLocal * ray.toT.getOrigin(), cb))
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

    if constexpr (!Swept) {
        if (const int cell = cellOf(ray); cell >= 0) {
            ++gridRays_;
            for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                btCollisionObject* obj = tree_[cellItems_[k]].obj;
                if (obj && ray.crosses<false>(*obj) && !visit(obj)) return;
            }
            return;
        }
    }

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
