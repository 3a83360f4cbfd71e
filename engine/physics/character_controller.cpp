// CharacterController: moves an upright capsule by sweeping it through the
// world and sliding along what it meets.
//
// A move runs up to four sweeps. Each sweep goes as far as the first solid
// in the way (less the skin width), reports that hit, and turns the rest of
// the move into a slide along the surface. A hit on a wall (a surface
// steeper than slopeLimit) first tries to step up by stepOffset: up, across,
// and back down onto walkable ground; if that fails the controller slides.
// Surfaces met while moving away from them (the capsule starting inside or
// touching something) do not block.
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/physics/world.h"

namespace glb {

using namespace physics_detail;

void CharacterController::describe(Schema<CharacterController>& s) {
    s.field("center", &CharacterController::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth);
}

Vec3 CharacterController::move(Vec3 displacement) {
    ColliderSlot* s = slot();
    if (!s || !s->object) {
        // Not in a world (switched off, or no valid shape): it just moves.
        transform().setPosition(transform().position() + displacement);
        grounded_ = false;
        return displacement;
    }
    PhysicsWorld& w = *s->world;
    std::vector<ControllerHit> hits;
    bool grounded = false;
    Vec3 moved = sweepMove(w, *s, *this, displacement, hits, grounded);
    grounded_ = grounded;
    const float dt = Time::delta();
    velocity_ = dt > 0 ? moved / dt : Vec3{};
    // Tell the behaviours of this object, after the move is done.
    Handle self = handle();
    for (ControllerHit& h : hits) {
        std::vector<Handle> hs;
        for (auto& c : object().components())
            if (c->isBehaviour()) hs.push_back(c->handle());
        for (Handle bh : hs) {
            Component* c = handles::component(bh);
            if (!c || c->state().destroyed || !c->object().activeInHierarchy()) continue;
            if (!handles::component(self)) return moved;
            auto* other = dynamic_cast<Collider*>(handles::component(h.collider->handle()));
            if (!other) break;
            static_cast<Behaviour*>(c)->onControllerHit(h);
        }
    }
    return moved;
}

namespace physics_detail {

namespace {

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, btVector3 dir)
        : ClosestConvexResultCallback(from, to), self(self), dir(dir) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* obj = static_cast<btCollisionObject*>(p->m_clientObject);
        if (obj == self) return false;
        auto* o = static_cast<Owner*>(obj->getUserPointer());
        return o && !o->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from (or along) the surface: not in the way.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }

    const btCollisionObject* self;
    btVector3 dir;
    int part = 0;
};

struct SweepResult {
    bool hit = false;
    float travel = 0;  // how far the capsule may go (skin kept)
    Vec3 point, normal;
    ColliderSlot* slot = nullptr;
};

SweepResult sweep(PhysicsWorld& w, ColliderSlot& s, Vec3 from, Vec3 delta, float skin) {
    SweepResult out;
    const float len = length(delta);
    if (len < 1e-7f) return out;
    const Vec3 dir = delta / len;
    btTransform a = toBt(from, Quat::identity()), b = toBt(from + delta, Quat::identity());
    SweepCallback cb(a.getOrigin(), b.getOrigin(), s.object.get(), toBt(dir));
    w.convexSweep(*static_cast<btConvexShape*>(s.shape.get()), a, b, cb);
    if (!cb.hasHit()) {
        out.travel = len;
        return out;
    }
    out.hit = true;
    out.travel = std::max(0.0f, cb.m_closestHitFraction * len - skin);
    out.point = fromBt(cb.m_hitPointWorld);
    out.normal = normalized(fromBt(cb.m_hitNormalWorld));
    if (auto* o = static_cast<Owner*>(cb.m_hitCollisionObject->getUserPointer())) {
        if (o->collider) out.slot = o->collider;
        else if (o->body) {
            const auto& kids = o->body->children;
            if (cb.part >= 0 && cb.part < static_cast<int>(kids.size())) out.slot = kids[cb.part];
            else if (!kids.empty()) out.slot = kids[0];
        }
    }
    return out;
}

}  // namespace

Vec3 sweepMove(PhysicsWorld& w, ColliderSlot& s, CharacterController& cc, Vec3 displacement,
               std::vector<ControllerHit>& hits, bool& grounded) {
    w.sync();
    Transform& t = cc.transform();
    const Vec3 start = t.position() + t.rotation() * s.offset;
    const float skin = std::max(cc.skinWidth, 1e-4f);
    const float walkable = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
    const float moveLength = length(displacement);
    const Vec3 moveDir = moveLength > 0 ? displacement / moveLength : Vec3{};
    Vec3 pos = start;
    Vec3 remaining = displacement;
    grounded = false;
    std::vector<const ColliderSlot*> told;
    auto record = [&](const SweepResult& r) {
        if (!r.slot) return;
        if (std::find(told.begin(), told.end(), r.slot) != told.end()) return;
        told.push_back(r.slot);
        ControllerHit h;
        h.collider = r.slot->comp;
        h.object = &r.slot->comp->object();
        h.point = r.point;
        h.normal = r.normal;
        h.moveDirection = moveDir;
        h.moveLength = moveLength;
        hits.push_back(h);
    };
    bool stepped = false;
    for (int iter = 0; iter < 4; ++iter) {
        if (sqrLength(remaining) < 1e-12f) break;
        SweepResult r = sweep(w, s, pos, remaining, skin);
        const Vec3 dir = normalized(remaining);
        if (!r.hit) {
            pos += remaining;
            break;
        }
        pos += dir * r.travel;
        remaining -= dir * r.travel;
        record(r);
        const bool floor = r.normal.y >= walkable;
        if (floor) grounded = true;
        Vec3 across{remaining.x, 0, remaining.z};
        if (!floor && !stepped && cc.stepOffset > 0 && sqrLength(across) > 1e-10f && r.normal.y > -0.1f) {
            // Step up: rise, go across, come back down onto walkable ground.
            stepped = true;
            SweepResult up = sweep(w, s, pos, Vec3{0, cc.stepOffset, 0}, skin);
            Vec3 raised = pos + Vec3{0, up.travel, 0};
            SweepResult over = sweep(w, s, raised, across, skin);
            if (!over.hit || over.travel > 1e-3f) {
                Vec3 acrossDir = normalized(across);
                Vec3 moved = raised + acrossDir * over.travel;
                SweepResult down = sweep(w, s, moved, Vec3{0, -(up.travel + skin), 0}, skin);
                if (down.hit && down.normal.y >= walkable && over.travel > 0) {
                    pos = moved + Vec3{0, -down.travel, 0};
                    grounded = true;
                    remaining = across - acrossDir * over.travel + Vec3{0, remaining.y, 0};
                    remaining.y = std::min(remaining.y, 0.0f);
                    if (!over.hit) remaining = Vec3{0, std::min(remaining.y, 0.0f), 0};
                    continue;
                }
            }
        }
        // Slide: what is left of the move, along the surface.
        remaining -= r.normal * dot(remaining, r.normal);
        // A wall is not a ramp: sliding never lifts the controller above its own move.
        if (!floor && remaining.y > std::max(displacement.y, 0.0f)) remaining.y = std::max(displacement.y, 0.0f);
    }
    const Vec3 moved = pos - start;
    const bool wasSynced = w.synced();
    t.setPosition(t.position() + moved);
    w.placeOwnObject(s);
    w.ownMovesDone(wasSynced);
    return moved;
}

}  // namespace physics_detail
}  // namespace glb
