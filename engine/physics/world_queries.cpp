// Queries against one world: ray casts (with the texture coordinate of mesh
// hits) and point overlaps.
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/object.h"

namespace glb::physics_detail {

namespace {

// Longest ray a query casts when asked for "no limit".
constexpr float kFarRay = 1.0e5f;

// One accepted hit. The fraction runs from 0 at the ray's start to 1 at its end; triangle is -1
// unless the collider has its own object and a triangle shape.
struct QueryHit {
    float fraction;
    btVector3 normal;
    ColliderSlot* slot;
    const btCollisionObject* object;
    int triangle;
};

// Filters hits by trigger and layer, and either gathers them all or keeps the nearest. The value
// returned to Bullet steers the cast: an unchanged fraction leaves the ray at its length, a
// smaller one cuts off whatever lies beyond.
struct QueryCallback : btCollisionWorld::RayResultCallback {
    // The pieces of a field and most static solids are boxes: their hits are
    // worked out exactly, without Bullet's iterative cast.
    QueryCallback(uint32_t mask, bool triggers, bool all) : mask(mask), triggers(triggers), all(all) {
        m_flags |= RayIndex::kExactBoxes;
    }

    bool needsCollision(btBroadphaseProxy* p) const override {
        // Layer and trigger cannot be judged yet: one body may hold several colliders, and the one
        // hit is known only in addSingleResult.
        return ownerOf(static_cast<const btCollisionObject*>(p->m_clientObject)) != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Owner* o = ownerOf(r.m_collisionObject);
        // For a compound Bullet puts the child index in m_triangleIndex, so the same field names a
        // child for a body and a triangle for a mesh.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderSlot* s = colliderFor(*o, o->collider ? 0 : part);
        if (!s) return m_closestHitFraction;
        if (!triggers && s->trigger()) return m_closestHitFraction;
        const int layer = s->comp->object().layer();
        // Bit n of the mask stands for layer n: layer 3 needs the bit of value 8. The range check
        // also keeps the shift valid.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        QueryHit h{r.m_hitFraction, n, s, r.m_collisionObject, o->collider && s->triangleShape ? part : -1};
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        nearest = h;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }

    uint32_t mask;
    bool triggers;
    bool all;
    std::vector<QueryHit> hits;  // every hit (all), in the order met
    QueryHit nearest{};          // the nearest hit (not all)
    bool found = false;
};

// Solves p = w[0] + v * e0 + u2 * e1 and blends the corner coordinates with those weights. For
// corners (0, 0, 0), (1, 0, 0), (0, 1, 0) and p (0.25, 0.5, 0) the weights are 0.25, 0.25 and 0.5.
// A triangle without area yields the first corner's coordinate.
Vec2 barycentricUv(const Vec3 w[3], const Vec2 uv[3], Vec3 p) {
    Vec3 e0 = w[1] - w[0], e1 = w[2] - w[0], d = p - w[0];
    float d00 = dot(e0, e0), d01 = dot(e0, e1), d11 = dot(e1, e1);
    float d20 = dot(d, e0), d21 = dot(d, e1);
    float den = d00 * d11 - d01 * d01;
    if (den == 0) return uv[0];
    float v = (d11 * d20 - d01 * d21) / den;
    float u2 = (d00 * d21 - d01 * d20) / den;
    float u = 1 - v - u2;
    return uv[0] * u + uv[1] * v + uv[2] * u2;
}

}  // namespace

// On a miss, out is left untouched.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask, bool hitTriggers,
                           RaycastHit& out) {
    // The nearest hit only: Bullet narrows the ray to it as it goes.
    return rayHits(origin, dir, maxDistance, mask, hitTriggers, false, [&](const RaycastHit& h) { out = h; }) > 0;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> out;
    rayHits(origin, dir, maxDistance, mask, hitTriggers, true, [&](const RaycastHit& h) { out.push_back(h); });
    return out;
}

template <class Take>
int PhysicsWorld::rayHits(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask, bool hitTriggers, bool all,
                          Take&& take) {
    const float len = length(dir);
    // Written as negations so that NaN also ends here with no hits.
    if (!(len > 0) || !(maxDistance > 0)) return 0;
    sync();
    const Vec3 d = dir / len;
    const float reach = std::min(maxDistance, kFarRay);
    const btVector3 from = toBt(origin), to = toBt(origin + d * reach);
    QueryCallback cb(mask, hitTriggers, all);
    rayTest(from, to, cb);
    // Gathered hits come in the order met, not by distance; equal fractions keep that order.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
    const std::span<const QueryHit> hits = all ? std::span<const QueryHit>(cb.hits)
                                               : std::span<const QueryHit>(&cb.nearest, cb.found ? 1 : 0);
    for (const QueryHit& h : hits) {
        RaycastHit r;
        // The fraction refers to the clamped ray: with a reach of 50, a fraction of 0.2 is a
        // distance of 10.
        r.distance = h.fraction * reach;
        r.point = origin + d * r.distance;
        r.normal = normalized(fromBt(h.normal));
        r.collider = h.slot->comp;
        r.object = &h.slot->comp->object();
        r.rigidbody = h.slot->comp->attachedRigidbody();
        r.triangleIndex = h.triangle;
        const ColliderSlot& s = *h.slot;
        // Triangle t owns indices 3t to 3t + 2, so triangle 4 needs at least 15 of them.
        if (h.triangle >= 0 && s.mesh && !s.mesh->uvs.empty() &&
            static_cast<std::size_t>(h.triangle * 3 + 2) < s.meshIndices.size()) {
            btTransform t = shapeTransform(s);
            Vec3 w[3];
            Vec2 uv[3];
            for (int k = 0; k < 3; ++k) {
                int vi = s.meshIndices[h.triangle * 3 + k];
                btVector3 v(s.meshVertices[vi * 3], s.meshVertices[vi * 3 + 1], s.meshVertices[vi * 3 + 2]);
                // The corners go to world space because r.point is there.
                w[k] = fromBt(t * v);
                uv[k] = s.mesh->uvs[vi];
            }
            r.textureCoord = barycentricUv(w, uv, r.point);
        }
        take(r);
    }
    return static_cast<int>(hits.size());
}

// Tests every collider in turn rather than asking the broadphase, and returns the matches in
// joining order.
std::vector<Collider*> PhysicsWorld::overlapPoint(Vec3 p) {
    sync();
    std::vector<ColliderSlot*> found;
    for (auto& c : colliders_)
        if (contains(*c, p)) found.push_back(c.get());
    std::sort(found.begin(), found.end(), [](ColliderSlot* a, ColliderSlot* b) { return a->seq < b->seq; });
    std::vector<Collider*> out;
    for (ColliderSlot* s : found) out.push_back(s->comp);
    return out;
}

}  // namespace glb::physics_detail
