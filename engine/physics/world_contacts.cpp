// Contacts: this step's pairs against the last step's, the sweep of fast
// shapes through thin triggers, and the delivery of exits, enters and stays.
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include <algorithm>
#include <iterator>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace glb::physics_detail {

namespace {

// One contact point of a solid pair, kept to describe a first touch.
struct PointRef {
    uint64_t a, b;  // the pair
    const btPersistentManifold* manifold;
    int point;
    bool swapped;  // the manifold's body0 is side b
};

// Solid pairs count as touching within this distance (Bullet keeps contact
// points a little before the shapes meet); trigger pairs need a true overlap.
constexpr float kSolidContactDistance = 0.01f;

// The record of a pair, the collider that joined the world first on side a.
PairRecord pairOf(const ColliderSlot& x, const ColliderSlot& y, bool trigger) {
    const ColliderSlot& a = y.seq < x.seq ? y : x;
    const ColliderSlot& b = &a == &x ? y : x;
    PairRecord r;
    r.a = a.seq;
    r.b = b.seq;
    r.ha = a.handle;
    r.hb = b.handle;
    r.trigger = trigger;
    return r;
}

// The live collider behind a pair record side, or null when it left the world
// (or is about to: destroyed objects hear nothing more in their last frame).
Collider* liveCollider(Handle h, uint64_t seq) {
    auto* c = dynamic_cast<Collider*>(handles::component(h));
    if (!c || !c->slot() || c->slot()->seq != seq || c->goingAway()) return nullptr;
    return c;
}

// The objects that hear about a collider: its own, and its body's when that is another.
void listeners(Collider& c, SceneObject* out[2]) {
    out[0] = &c.object();
    out[1] = nullptr;
    if (RigidBody* rb = c.attachedRigidbody(); rb && &rb->object() != out[0]) out[1] = &rb->object();
}

template <class Fn>
void tellObject(SceneObject& o, Fn&& fn) {
    if (!o.activeInHierarchy()) return;
    std::vector<Handle> hs;
    for (auto& c : o.components())
        if (c->isBehaviour()) hs.push_back(c->handle());
    for (Handle h : hs) {
        Component* c = handles::component(h);
        if (!c || c->state().destroyed || !c->object().activeInHierarchy()) continue;
        fn(static_cast<Behaviour&>(*c));
    }
}

}  // namespace

void PhysicsWorld::collectAndDispatch() {
    std::vector<PairRecord> now;
    std::vector<PointRef> points;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        Owner* o0 = ownerOf(m->getBody0());
        Owner* o1 = ownerOf(m->getBody1());
        if (!o0 || !o1) continue;
        const bool trigger = o0->trigger || o1->trigger;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            const float d = pt.getDistance();
            if (trigger ? !(d < 0) : !(d <= kSolidContactDistance)) continue;
            ColliderSlot* c0 = colliderFor(*o0, pt.m_index0);
            ColliderSlot* c1 = colliderFor(*o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const PairRecord r = pairOf(*c0, *c1, trigger);
            now.push_back(r);
            if (!trigger) points.push_back({r.a, r.b, m, k, c1->seq < c0->seq});
        }
    }
    sweepFastBodies(now);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<PairRecord> exits, enters, stays;
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(enters));
    std::set_intersection(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(stays));
    pairs_ = std::move(now);

    enum class Kind { Enter, Stay, Exit };
    auto deliverTrigger = [&](const PairRecord& p, Kind kind) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = liveCollider(side ? p.hb : p.ha, side ? p.b : p.a);
            Collider* other = liveCollider(side ? p.ha : p.hb, side ? p.a : p.b);
            if (!self || !other) return;
            SceneObject* objs[2];
            listeners(*self, objs);
            for (SceneObject* o : objs) {
                if (!o) continue;
                tellObject(*o, [&](Behaviour& b) {
                    if (!liveCollider(p.ha, p.a) || !liveCollider(p.hb, p.b)) return;
                    if (kind == Kind::Enter) b.onTriggerEnter(*other);
                    else if (kind == Kind::Stay) b.onTriggerStay(*other);
                    else b.onTriggerExit(*other);
                });
            }
        }
    };
    auto deliverCollision = [&](const PairRecord& p) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = liveCollider(side ? p.hb : p.ha, side ? p.b : p.a);
            Collider* other = liveCollider(side ? p.ha : p.hb, side ? p.a : p.b);
            if (!self || !other) return;
            Collision col;
            col.collider = other;
            col.object = &other->object();
            col.rigidbody = other->attachedRigidbody();
            RigidBody* mine = self->attachedRigidbody();
            col.relativeVelocity = (col.rigidbody ? col.rigidbody->velocity() : Vec3{}) -
                                   (mine ? mine->velocity() : Vec3{});
            for (const PointRef& r : points) {
                if (r.a != p.a || r.b != p.b) continue;
                const btManifoldPoint& pt = r.manifold->getContactPoint(r.point);
                // normalWorldOnB points from the manifold's body1 to body0.
                const bool selfIsBody0 = (side == 0) != r.swapped;
                Vec3 n = fromBt(pt.m_normalWorldOnB) * (selfIsBody0 ? 1.0f : -1.0f);
                ContactPoint cp;
                cp.point = fromBt(selfIsBody0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                cp.normal = n;
                cp.separation = pt.getDistance();
                cp.thisCollider = self;
                cp.otherCollider = other;
                col.contacts.push_back(cp);
                col.impulse += n * pt.getAppliedImpulse();
            }
            SceneObject* objs[2];
            listeners(*self, objs);
            for (SceneObject* o : objs) {
                if (!o) continue;
                tellObject(*o, [&](Behaviour& b) {
                    if (!liveCollider(p.ha, p.a) || !liveCollider(p.hb, p.b)) return;
                    b.onCollision(col);
                });
            }
        }
    };
    for (const PairRecord& p : exits)
        if (p.trigger) deliverTrigger(p, Kind::Exit);
    for (const PairRecord& p : enters) {
        if (p.trigger) deliverTrigger(p, Kind::Enter);
        else deliverCollision(p);
    }
    for (const PairRecord& p : stays)
        if (p.trigger) deliverTrigger(p, Kind::Stay);
}

// A shape that moves further in one step than its own thickness also sweeps
// along the way, so that it cannot pass through a thin trigger between two
// steps (slower shapes cover their path with the poses of consecutive steps).

namespace {
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    explicit TriggerSweep(const Owner& self) : self(self) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const Owner* o = ownerOf(static_cast<btCollisionObject*>(p->m_clientObject));
        return o && o->collider && (self.trigger || o->trigger) && pairWanted(self, *o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (std::find(hits.begin(), hits.end(), r.m_hitCollisionObject) == hits.end())
            hits.push_back(r.m_hitCollisionObject);
        return m_closestHitFraction;  // keep going: every object along the way counts
    }
    const Owner& self;
    std::vector<const btCollisionObject*> hits;
};
}  // namespace

void PhysicsWorld::sweepFastBodies(std::vector<PairRecord>& out) {
    auto sweepOne = [&](ColliderSlot& c, const Owner& self, const btTransform& from, const btTransform& to) {
        if (!c.shape || !c.shape->isConvex()) return;
        btVector3 mn, mx;
        c.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        const btScalar thickness = std::min({size.x(), size.y(), size.z()});
        if ((to.getOrigin() - from.getOrigin()).length2() <= thickness * thickness) return;
        TriggerSweep cb(self);
        world_->convexSweepTest(static_cast<btConvexShape*>(c.shape.get()), from, to, cb, 0.0f);
        for (const btCollisionObject* o : cb.hits) {
            ColliderSlot* other = ownerOf(o)->collider;
            if (!other || other == &c) continue;
            out.push_back(pairOf(c, *other, true));
        }
    };
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic || !b.body->isActive()) continue;
        const btTransform& now = b.body->getWorldTransform();
        for (ColliderSlot* c : b.children)
            sweepOne(*c, b.owner, b.before * b.compound->getChildTransform(c->childIndex),
                     now * b.compound->getChildTransform(c->childIndex));
        for (ColliderSlot* c : b.attached)
            if (c->object) sweepOne(*c, c->owner, c->before, c->object->getWorldTransform());
    }
}

}  // namespace glb::physics_detail
