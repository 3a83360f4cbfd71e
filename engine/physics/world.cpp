// The physics world of one scene: Bullet objects for the components, the
// fixed step, the transform sync both ways, vehicles and contact events.
//
// One step (PhysicsWorld::step), in this order:
//   1. sync: bodies whose transform game code moved are teleported (keeping
//      their velocity), static colliders that moved are placed again (their
//      bounds refreshed only then), changed shapes are rebuilt;
//   2. wheels: suspension, motor, brake and steering settings go to the
//      vehicles;
//   3. the Bullet step, exactly one internal step of dt;
//   4. write-back: frozen axes are held, drag is applied, transforms get the
//      bodies' poses, triggers riding on bodies follow;
//   5. contacts: this step's pairs against the last step's, then exits,
//      enters and stays are delivered (see physics.h).
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/scalar.h"

namespace glb::physics_detail {

namespace {

// Solid pairs count as touching within this distance (Bullet keeps contact
// points a little before the shapes meet); trigger pairs need a true overlap.
constexpr float kSolidContactDistance = 0.01f;
// Longest ray a query casts when asked for "no limit".
constexpr float kFarRay = 1.0e5f;

Owner* ownerOf(const btCollisionObject* o) { return o ? static_cast<Owner*>(o->getUserPointer()) : nullptr; }

// Which pairs the broadphase keeps: one side must move (a body, a trigger on a
// body, or a controller); solid pairs need a dynamic body; never within one body.
bool pairWanted(const Owner& a, const Owner& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.moving && !b.moving) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Owner* a = ownerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Owner* b = ownerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return pairWanted(*a, *b);
    }
};

// Collision filter groups: static objects never pair with each other.
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

BodySettings settingsOf(const RigidBody& rb) {
    BodySettings s;
    s.mass = rb.mass();
    s.kinematic = rb.isKinematic();
    s.gravity = rb.useGravity();
    s.constraints = rb.constraints();
    s.comSet = rb.centerOfMassSet();
    s.com = rb.explicitCenterOfMass();
    return s;
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The live collider behind a pair record side, or null when it left the world
// (or is about to: destroyed objects hear nothing more in their last frame).
Collider* liveCollider(Handle h, uint64_t seq) {
    auto* c = dynamic_cast<Collider*>(handles::component(h));
    if (!c || !c->slot() || c->slot()->seq != seq || c->goingAway()) return nullptr;
    return c;
}

// Moves slot `i` of a list of owned slots to the end (the last one takes its
// place and learns its new index), so that the caller can pop it.
template <class Slot>
void moveSlotToBack(std::vector<std::unique_ptr<Slot>>& slots, std::size_t i) {
    if (i + 1 == slots.size()) return;
    std::swap(slots[i], slots.back());
    slots[i]->index = i;
}

}  // namespace

// The wheels' rays: solid colliders only, never the vehicle itself.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& w, BodySlot& b) : world_(w), body_(b) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const BodySlot* self)
                : ClosestRayResultCallback(f, t), self(self) {}
            bool needsCollision(btBroadphaseProxy* p) const override {
                Owner* o = ownerOf(static_cast<btCollisionObject*>(p->m_clientObject));
                return o && !o->trigger && o->body != self;
            }
            const BodySlot* self;
        };
        Callback cb(from, to, &body_);
        world_.world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    PhysicsWorld& world_;
    BodySlot& body_;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(physics::gravity()));
    // Static objects are asleep and placed by hand when they move; refreshing
    // every bound each step is most of the cost of a field of triggers.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    emptyShape_ = std::make_unique<btSphereShape>(0.5f);
}

PhysicsWorld::~PhysicsWorld() {
    // The scene ended every component of its own before its services go;
    // what is left lives in another scene now (kept across scenes).
    std::vector<Component*> strays;
    for (auto& b : bodies_)
        if (&b->comp->scene() != &scene_ && b->comp->state().live) strays.push_back(b->comp);
    for (auto& c : colliders_)
        if (&c->comp->scene() != &scene_ && c->comp->state().live) strays.push_back(c->comp);
    for (auto& w : wheels_)
        if (&w->comp->scene() != &scene_ && w->comp->state().live) strays.push_back(w->comp);
    if (!strays.empty()) rehome(strays);
    for (auto& b : bodies_) {
        if (b->vehicle) world_->removeAction(b->vehicle.get());
        if (b->body) world_->removeRigidBody(b->body.get());
        if (b->comp) b->comp->setSlot(nullptr);
    }
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        if (c->comp) c->comp->setSlot(nullptr);
    }
    for (auto& w : wheels_)
        if (w->comp) w->comp->setSlot(nullptr);
    bodies_.clear();
    colliders_.clear();
    wheels_.clear();
}

// -- finding bodies --------------------------------------------------------------------

BodySlot* PhysicsWorld::findBody(const SceneObject& o, const BodySlot* except) const {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        for (auto& c : p->components()) {
            auto* rb = dynamic_cast<RigidBody*>(c.get());
            if (rb && rb->slot() && rb->slot()->world == this && rb->slot() != except) return rb->slot();
        }
    }
    return nullptr;
}


// -- shapes ----------------------------------------------------------------------------

void PhysicsWorld::buildShape(ColliderSlot& s) {
    s.shape.reset();
    s.meshArray.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    s.mesh.reset();
    s.triangleShape = false;
    s.volume = 0;
    s.shapeDirty = false;
    const Transform& tr = s.comp->transform();
    const Vec3 scl = tr.lossyScale();
    const Vec3 sc = absVec(scl);
    s.builtScale = scl;
    auto bad = [&](const std::string& what) {
        logError(std::string(s.comp->typeName()) + " on \"" + s.comp->object().path() + "\": " + what +
                 "; it has no shape");
    };
    switch (s.comp->shapeKind()) {
        case ColliderShape::Box: {
            auto& c = static_cast<BoxCollider&>(*s.comp);
            Vec3 half = scale(c.size(), sc) * 0.5f;
            s.offset = scale(c.center(), scl);
            if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
                if (!(half.x >= 0 && half.y >= 0 && half.z >= 0)) return bad("the size is not a number");
                // A flat box (one size 0) is allowed: it gets a hair of thickness.
                half = max(half, Vec3{1e-3f, 1e-3f, 1e-3f});
            }
            s.shape = std::make_unique<btBoxShape>(toBt(half));
            s.volume = 8 * half.x * half.y * half.z;
            break;
        }
        case ColliderShape::Sphere: {
            auto& c = static_cast<SphereCollider&>(*s.comp);
            float r = c.radius() * std::max({sc.x, sc.y, sc.z});
            s.offset = scale(c.center(), scl);
            if (!(r > 0)) return bad("the radius must be above 0");
            s.shape = std::make_unique<btSphereShape>(r);
            s.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Capsule: {
            auto& c = static_cast<CapsuleCollider&>(*s.comp);
            int axis = std::clamp(c.direction(), 0, 2);
            float r = c.radius() * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            float h = c.height() * sc[axis];
            float cyl = std::max(0.0f, h - 2 * r);
            s.offset = scale(c.center(), scl);
            if (!(r > 0)) return bad("the radius must be above 0");
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            s.volume = kPi * r * r * (cyl + 4.0f / 3.0f * r);
            break;
        }
        case ColliderShape::Mesh: {
            auto& c = static_cast<MeshCollider&>(*s.comp);
            s.offset = {};
            s.mesh = c.mesh();
            if (!s.mesh) {
                if (!c.meshName().empty()) bad("unknown mesh \"" + c.meshName() + "\"");
                return;
            }
            if (s.mesh->triangleCount() == 0) return bad("the mesh has no triangles");
            for (Vec3 v : s.mesh->vertices) {
                Vec3 w = scale(v, scl);
                s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
            }
            for (uint32_t i : s.mesh->indices) s.meshIndices.push_back(static_cast<int>(i));
            Vec3 mn{kInfinity, kInfinity, kInfinity}, mx = -mn;
            for (Vec3 v : s.mesh->vertices) {
                mn = min(mn, scale(v, scl));
                mx = max(mx, scale(v, scl));
            }
            Vec3 ext = mx - mn;
            s.volume = std::max(ext.x, 1e-3f) * std::max(ext.y, 1e-3f) * std::max(ext.z, 1e-3f);
            // On a body the mesh is its convex hull; elsewhere its exact triangles.
            BodySlot* body = s.comp->isTrigger() ? nullptr : findBody(s.comp->object());
            if (body) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (std::size_t i = 0; i < s.meshVertices.size(); i += 3)
                    hull->addPoint(btVector3(s.meshVertices[i], s.meshVertices[i + 1], s.meshVertices[i + 2]),
                                   false);
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
            } else {
                s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    s.mesh->triangleCount(), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(s.mesh->vertices.size()), s.meshVertices.data(),
                    3 * static_cast<int>(sizeof(btScalar)));
                s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
                s.triangleShape = true;
            }
            break;
        }
        case ColliderShape::Controller: {
            auto& c = static_cast<CharacterController&>(*s.comp);
            float r = c.radius * std::max(sc.x, sc.z);
            float h = std::max(c.height * sc.y, 2 * r);
            s.offset = scale(c.center, scl);
            s.builtCenter = c.center;
            s.builtRadius = c.radius;
            s.builtHeight = c.height;
            if (!(r > 0)) return bad("the radius must be above 0");
            s.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            s.volume = 0;
            break;
        }
    }
}

btTransform PhysicsWorld::shapeTransform(const ColliderSlot& s) const {
    if (s.inCompound && s.body && s.body->body && s.childIndex >= 0)
        return s.body->body->getWorldTransform() * s.body->compound->getChildTransform(s.childIndex);
    const Transform& t = s.comp->transform();
    Quat r = t.rotation();
    Vec3 p = t.position() + r * s.offset;
    // Controllers stay upright whatever their object's rotation.
    if (s.controller()) r = Quat::identity();
    return toBt(p, r);
}

btTransform PhysicsWorld::childTransform(const BodySlot& b, const ColliderSlot& s) const {
    const Transform& bt = b.comp->transform();
    const Transform& ct = s.comp->transform();
    Quat inv = inverse(bt.rotation());
    Quat rel = normalized(inv * ct.rotation());
    Vec3 centre = ct.position() + ct.rotation() * s.offset;
    Vec3 relPos = inv * (centre - bt.position());
    return toBt(relPos - b.com, rel);
}

// -- own collision objects -------------------------------------------------------------

void PhysicsWorld::addOwnObject(ColliderSlot& s) {
    if (!s.shape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(&s.owner);
    int flags = 0;
    if (s.owner.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool moving = s.owner.moving;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    s.object = std::move(obj);
    placeOwnObject(s);
    if (moving) {
        s.object->setActivationState(DISABLE_DEACTIVATION);
        world_->addCollisionObject(s.object.get(), kMovingGroup, btBroadphaseProxy::AllFilter);
    } else {
        world_->addCollisionObject(s.object.get(), kStaticGroup, kStaticMask);
        // Asleep: the world leaves its bounds alone until it is placed again.
        s.object->setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::removeOwnObject(ColliderSlot& s) {
    if (!s.object) return;
    world_->removeCollisionObject(s.object.get());
    s.object.reset();
}

void PhysicsWorld::placeOwnObject(ColliderSlot& s) {
    s.seenVersion = s.comp->transform().version();
    if (!s.object) return;
    btTransform t = shapeTransform(s);
    s.object->setWorldTransform(t);
    s.object->setInterpolationWorldTransform(t);
    if (s.object->getBroadphaseHandle()) world_->updateSingleAabb(s.object.get());
}

// -- colliders -------------------------------------------------------------------------

void PhysicsWorld::attach(ColliderSlot& s, BodySlot* body) {
    s.body = body;
    s.owner = {};
    s.owner.body = body;
    s.owner.trigger = s.trigger();
    s.owner.controller = s.controller();
    s.owner.moving = body != nullptr || s.owner.controller;
    s.inCompound = s.solidOfBody();
    s.childIndex = -1;
    if (s.inCompound) {
        body->solids.push_back(&s);
        return;
    }
    s.owner.collider = &s;
    if (body) body->attached.push_back(&s);
    addOwnObject(s);
}

void PhysicsWorld::detach(ColliderSlot& s) {
    removeOwnObject(s);
    if (s.body) {
        eraseValue(s.body->solids, &s);
        eraseValue(s.body->attached, &s);
        eraseValue(s.body->children, &s);
    }
    s.body = nullptr;
    s.inCompound = false;
    s.childIndex = -1;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.slot()) return;
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *owned;
    s.world = this;
    s.comp = &c;
    s.xf = &c.transform();
    s.isController = c.shapeKind() == ColliderShape::Controller;
    s.handle = c.handle();
    s.seq = nextSeq_++;
    s.index = colliders_.size();
    c.setSlot(&s);
    colliders_.push_back(std::move(owned));
    buildShape(s);
    BodySlot* body = s.controller() ? nullptr : findBody(c.object());
    attach(s, body);
    if (s.inCompound) rebuildBody(*body);
}

void PhysicsWorld::removeCollider(ColliderSlot& s) {
    forgetPairs(s);
    BodySlot* body = s.body;
    bool wasSolid = s.inCompound;
    detach(s);
    if (body && wasSolid) rebuildBody(*body);
    s.comp->setSlot(nullptr);
    moveSlotToBack(colliders_, s.index);
    colliders_.pop_back();
}

void PhysicsWorld::refreshCollider(ColliderSlot& s) {
    BodySlot* body = s.body;
    if (s.inCompound) {
        buildShape(s);
        rebuildBody(*body);
        return;
    }
    removeOwnObject(s);
    buildShape(s);
    s.owner.collider = &s;
    addOwnObject(s);
}

void PhysicsWorld::forgetPairs(const ColliderSlot& s) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&](const PairRecord& p) { return p.a == s.seq || p.b == s.seq; }),
                 pairs_.end());
}

std::vector<ColliderSlot*> PhysicsWorld::collidersTagged(std::string_view tag) {
    std::vector<ColliderSlot*> out;
    for (auto& c : colliders_)
        if (c->shape && c->comp->object().compareTag(tag)) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](ColliderSlot* a, ColliderSlot* b) { return a->seq < b->seq; });
    return out;
}

// -- bodies ----------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.slot()) return;
    auto owned = std::make_unique<BodySlot>();
    BodySlot& b = *owned;
    b.world = this;
    b.comp = &rb;
    b.handle = rb.handle();
    b.index = bodies_.size();
    rb.setSlot(&b);
    bodies_.push_back(std::move(owned));
    // Colliders and wheels below that now have this body as their nearest.
    const SceneObject& home = rb.object();
    auto below = [&](const SceneObject& o) { return &o == &home || o.isDescendantOf(home); };
    for (auto& c : colliders_) {
        if (c->controller() || c->body == &b || !below(c->comp->object())) continue;
        if (findBody(c->comp->object()) != &b) continue;
        BodySlot* old = c->body;
        bool wasSolid = c->inCompound;
        forgetPairs(*c);
        detach(*c);
        if (old && wasSolid) rebuildBody(*old);
        if (c->comp->shapeKind() == ColliderShape::Mesh) buildShape(*c);  // hull on a body
        attach(*c, &b);
    }
    for (auto& w : wheels_) {
        if (!below(w->comp->object()) || findBody(w->comp->object()) != &b) continue;
        if (w->body) {
            eraseValue(w->body->wheels, w.get());
            rebuildVehicle(*w->body);
        }
        w->body = &b;
        b.wheels.push_back(w.get());
    }
    rebuildBody(b);
}

void PhysicsWorld::removeBody(BodySlot& b) {
    if (b.vehicle) {
        world_->removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    if (b.body) world_->removeRigidBody(b.body.get());
    b.comp->setSlot(nullptr);
    // Keep the slot alive while its colliders move on.
    moveSlotToBack(bodies_, b.index);
    std::unique_ptr<BodySlot> gone = std::move(bodies_.back());
    bodies_.pop_back();

    std::vector<ColliderSlot*> moved = b.solids;
    moved.insert(moved.end(), b.attached.begin(), b.attached.end());
    std::sort(moved.begin(), moved.end(), [](ColliderSlot* x, ColliderSlot* y) { return x->seq < y->seq; });
    std::vector<BodySlot*> touched;
    for (ColliderSlot* c : moved) {
        forgetPairs(*c);
        detach(*c);
    }
    b.children.clear();
    b.compound.reset();
    for (ColliderSlot* c : moved) {
        BodySlot* nb = findBody(c->comp->object());
        if (c->comp->shapeKind() == ColliderShape::Mesh) {
            c->body = nb;  // the mesh shape depends on having a body
            buildShape(*c);
        }
        attach(*c, nb);
        if (nb && c->inCompound && std::find(touched.begin(), touched.end(), nb) == touched.end())
            touched.push_back(nb);
    }
    for (WheelSlot* w : b.wheels) {
        w->body = findBody(w->comp->object());
        w->vehicleIndex = -1;
        if (w->body) {
            w->body->wheels.push_back(w);
            if (std::find(touched.begin(), touched.end(), w->body) == touched.end()) touched.push_back(w->body);
        }
    }
    for (BodySlot* nb : touched) rebuildBody(*nb);
}

void PhysicsWorld::refreshBody(BodySlot& b) {
    if (settingsOf(*b.comp) == b.built) return;
    rebuildBody(b);
}

void PhysicsWorld::rebuildBody(BodySlot& b) {
    RigidBody& rb = *b.comp;
    const BodySettings set = settingsOf(rb);
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool wasActive = true;
    if (b.vehicle) {
        world_->removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        wasActive = b.body->isActive();
        world_->removeRigidBody(b.body.get());
    }

    // The compound of the solids, around the centre of mass.
    std::sort(b.solids.begin(), b.solids.end(), [](ColliderSlot* x, ColliderSlot* y) { return x->seq < y->seq; });
    b.children.clear();
    const Transform& bt = rb.transform();
    const Quat inv = inverse(bt.rotation());
    Vec3 weighted{};
    float volume = 0;
    for (ColliderSlot* c : b.solids) {
        if (c->shapeDirty || c->builtScale != c->comp->transform().lossyScale()) buildShape(*c);
        c->childIndex = -1;
        c->seenVersion = c->comp->transform().version();
        if (!c->shape) continue;
        b.children.push_back(c);
        const Transform& ct = c->comp->transform();
        Vec3 centre = inv * (ct.position() + ct.rotation() * c->offset - bt.position());
        weighted += centre * c->volume;
        volume += c->volume;
    }
    b.com = set.comSet ? set.com : (volume > 0 ? weighted / volume : Vec3{});
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderSlot* c = b.children[i];
        c->childIndex = static_cast<int>(i);
        compound->addChildShape(childTransform(b, *c), c->shape.get());
    }
    const bool hasShape = !b.children.empty();
    btCollisionShape* shape = hasShape ? static_cast<btCollisionShape*>(compound.get()) : emptyShape_.get();
    const float mass = set.kinematic ? 0.0f : set.mass;
    btVector3 inertia(0, 0, 0);
    if (!set.kinematic) shape->calculateLocalInertia(set.mass, inertia);

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(ci);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);  // the old compound goes only after the body let go of it
    btRigidBody& body = *b.body;
    body.setUserPointer(&b.owner);
    b.owner = {};
    b.owner.body = &b;
    b.owner.moving = true;
    b.owner.dynamic = !set.kinematic;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (set.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(set.gravity && !set.kinematic ? toBt(physics::gravity()) : btVector3(0, 0, 0));
    body.setDamping(0, 0);
    body.setLinearFactor(btVector3(hasFlag(set.constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   hasFlag(set.constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   hasFlag(set.constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(hasFlag(set.constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    hasFlag(set.constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    hasFlag(set.constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    btTransform t = toBt(bt.position() + bt.rotation() * b.com, bt.rotation());
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (set.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setLinearVelocity(lin);
        body.setAngularVelocity(ang);
    }
    b.thickness = 0;
    if (hasShape && !set.kinematic) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        b.thickness = std::min({size.x(), size.y(), size.z()});
        b.probeCentre = (mn + mx) * 0.5f;
    }
    world_->addRigidBody(&body, kMovingGroup, hasShape ? int(btBroadphaseProxy::AllFilter) : 0);
    if (set.kinematic || !b.wheels.empty()) body.setActivationState(DISABLE_DEACTIVATION);
    else body.forceActivationState(wasActive ? ACTIVE_TAG : ISLAND_SLEEPING);
    b.built = set;
    b.writtenVersion = bt.version();
    for (ColliderSlot* c : b.attached) {
        c->owner.body = &b;
        placeOwnObject(*c);
    }
    rebuildVehicle(b);
}

void PhysicsWorld::teleport(BodySlot& b) {
    if (!b.body) return;
    const Transform& t = b.comp->transform();
    btTransform x = toBt(t.position() + t.rotation() * b.com, t.rotation());
    b.body->setWorldTransform(x);
    // A kinematic body keeps its last pose as the interpolation pose: Bullet
    // takes its velocity from the difference, so it pushes what it moves into.
    if (!b.built.kinematic) b.body->setInterpolationWorldTransform(x);
    world_->updateSingleAabb(b.body.get());
    b.body->activate(true);
    b.writtenVersion = t.version();
    for (ColliderSlot* c : b.attached) placeOwnObject(*c);
}

// -- wheels ----------------------------------------------------------------------------

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.slot()) return;
    auto owned = std::make_unique<WheelSlot>();
    WheelSlot& s = *owned;
    s.world = this;
    s.comp = &w;
    s.handle = w.handle();
    s.seq = nextSeq_++;
    s.index = wheels_.size();
    w.setSlot(&s);
    wheels_.push_back(std::move(owned));
    s.suspensionLength = w.suspensionDistance;
    s.body = findBody(w.object());
    if (s.body) {
        s.body->wheels.push_back(&s);
        rebuildVehicle(*s.body);
    }
}

void PhysicsWorld::removeWheel(WheelSlot& s) {
    BodySlot* body = s.body;
    if (body) {
        eraseValue(body->wheels, &s);
        rebuildVehicle(*body);
    }
    s.comp->setSlot(nullptr);
    moveSlotToBack(wheels_, s.index);
    wheels_.pop_back();
}

void PhysicsWorld::rebuildVehicle(BodySlot& b) {
    if (b.vehicle) {
        world_->removeAction(b.vehicle.get());
        b.vehicle.reset();
    }
    for (WheelSlot* w : b.wheels) w->vehicleIndex = -1;
    if (b.wheels.empty() || !b.body) return;
    std::sort(b.wheels.begin(), b.wheels.end(), [](WheelSlot* x, WheelSlot* y) { return x->seq < y->seq; });
    if (!b.raycaster) b.raycaster = std::make_unique<WheelRaycaster>(*this, b);
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    for (std::size_t i = 0; i < b.wheels.size(); ++i) {
        WheelCollider& c = *b.wheels[i]->comp;
        b.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                            std::max(c.suspensionDistance, 1e-3f), std::max(c.radius, 1e-3f), tuning, false);
        b.wheels[i]->vehicleIndex = static_cast<int>(i);
    }
    b.body->setActivationState(DISABLE_DEACTIVATION);
    world_->addAction(b.vehicle.get());
}

// Per-step wheel settings. The vehicle model takes its spring and damper per
// unit of body mass, its drive as a force and its brake as the most impulse
// the brake may take out of the wheel's rolling in one step.
void PhysicsWorld::prepareVehicles(float dt) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.vehicle || b.built.kinematic) continue;
        const Transform& bt = b.comp->transform();
        const Quat inv = inverse(bt.rotation());
        const float mass = b.built.mass;
        const float n = static_cast<float>(b.wheels.size());
        // The stiffest spring and damper that stay stable at this step.
        const float maxStiffness = 0.25f / (n * dt * dt);
        const float maxDamping = 0.5f / (n * dt);
        for (WheelSlot* w : b.wheels) {
            if (w->vehicleIndex < 0) continue;
            WheelCollider& c = *w->comp;
            btWheelInfo& info = b.vehicle->getWheelInfo(w->vehicleIndex);
            Vec3 mount = c.transform().transformPoint(c.center);
            info.m_chassisConnectionPointCS = toBt(inv * (mount - bt.position()) - b.com);
            const float radius = std::max(c.radius, 1e-3f);
            const float travel = std::max(c.suspensionDistance, 1e-3f);
            info.m_wheelsRadius = radius;
            info.m_suspensionRestLength1 = travel;
            info.m_maxSuspensionTravelCm = travel * 100.0f;
            info.m_suspensionStiffness = std::min(std::max(c.spring, 0.0f) / mass, maxStiffness);
            info.m_wheelsDampingCompression = std::min(std::max(c.damper, 0.0f) / mass, maxDamping);
            info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
            info.m_frictionSlip = WheelCollider::kBaseGrip * std::max(0.0f, std::min(c.forwardFriction, c.sidewaysFriction));
            info.m_rollInfluence = 0.1f;
            info.m_maxSuspensionForce = 1e30f;
            const int i = w->vehicleIndex;
            b.vehicle->setSteeringValue(c.steerAngle * kDeg2Rad, i);
            float drive = c.motorTorque / radius;
            float brake = std::max(c.brakeTorque, 0.0f) / radius;
            if (drive != 0 && brake > 0) {
                // Motor and brake together: the brake eats into the drive.
                float left = std::max(0.0f, std::fabs(drive) - brake);
                drive = drive > 0 ? left : -left;
                brake = drive == 0 ? brake : 0;
            }
            // A free or lightly braked wheel still loses its rolling resistance.
            const float load = info.m_wheelsSuspensionForce;  // from the last step
            if (drive == 0) brake = std::max(brake, std::max(c.rollingResistance, 0.0f) * load);
            // The tyre passes on no more than its grip (the vehicle model itself
            // limits the drive only while the wheel also slips sideways).
            const float grip = info.m_frictionSlip * load;
            drive = std::clamp(drive, -grip, grip);
            brake = std::min(brake, grip);
            b.vehicle->applyEngineForce(drive, i);
            b.vehicle->setBrake(brake * dt, i);
        }
    }
}

void PhysicsWorld::readVehicles(float dt) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.vehicle) continue;
        for (WheelSlot* w : b.wheels) {
            if (w->vehicleIndex < 0) continue;
            const btWheelInfo& info = b.vehicle->getWheelInfo(w->vehicleIndex);
            w->grounded = info.m_raycastInfo.m_isInContact;
            const float turn = info.m_deltaRotation;  // radians this step, + rolling forward
            w->rpm = turn / dt * 60.0f / (2 * kPi);
            w->rollDegrees = std::fmod(w->rollDegrees + turn * kRad2Deg, 360.0f);
            if (w->rollDegrees < 0) w->rollDegrees += 360.0f;
            w->suspensionLength = info.m_raycastInfo.m_suspensionLength;
        }
    }
}

// -- the step --------------------------------------------------------------------------

// Objects kept across scenes move to the persistent scene with their
// components still in this world; they go on colliding here (with the scene
// they came from) until this scene ends, and then join the persistent world.
void PhysicsWorld::sync() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (b.comp->transform().version() != b.writtenVersion) teleport(b);
    }
    std::vector<BodySlot*> reshaped;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& s = *colliders_[i];
        const Transform& t = *s.xf;
        if (s.isController) {
            auto& cc = static_cast<CharacterController&>(*s.comp);
            if (cc.center != s.builtCenter || cc.radius != s.builtRadius || cc.height != s.builtHeight) {
                refreshCollider(s);
                continue;
            }
        }
        const uint64_t version = t.version();
        if (version == s.seenVersion) continue;
        s.seenVersion = version;
        const bool rescaled = t.lossyScale() != s.builtScale;
        if (s.inCompound) {
            // A solid of a body: rebuild the compound when it moved on the body or changed size.
            if (rescaled) {
                s.shapeDirty = true;
            } else if (s.childIndex >= 0) {
                btTransform now = childTransform(*s.body, s);
                const btTransform& was = s.body->compound->getChildTransform(s.childIndex);
                if ((now.getOrigin() - was.getOrigin()).length2() < 1e-10f &&
                    (now.getRotation() - was.getRotation()).length2() < 1e-10f)
                    continue;
            }
            if (std::find(reshaped.begin(), reshaped.end(), s.body) == reshaped.end()) reshaped.push_back(s.body);
        } else if (rescaled) {
            refreshCollider(s);
        } else {
            placeOwnObject(s);
        }
    }
    for (BodySlot* b : reshaped) rebuildBody(*b);
}

// Components still here whose object lives in another scene now (kept across
// scenes) move to that scene's world: wheels and colliders leave first,
// bodies join first.
void PhysicsWorld::rehome(const std::vector<Component*>& comps) {
    for (Component* c : comps)
        if (auto* w = dynamic_cast<WheelCollider*>(c); w && w->slot()) removeWheel(*w->slot());
    for (Component* c : comps)
        if (auto* k = dynamic_cast<Collider*>(c); k && k->slot()) removeCollider(*k->slot());
    for (Component* c : comps)
        if (auto* r = dynamic_cast<RigidBody*>(c); r && r->slot()) removeBody(*r->slot());
    for (Component* c : comps)
        if (auto* r = dynamic_cast<RigidBody*>(c)) PhysicsWorld::get(c->scene()).addBody(*r);
    for (Component* c : comps)
        if (auto* k = dynamic_cast<Collider*>(c)) PhysicsWorld::get(c->scene()).addCollider(*k);
    for (Component* c : comps)
        if (auto* w = dynamic_cast<WheelCollider*>(c)) PhysicsWorld::get(c->scene()).addWheel(*w);
}

void PhysicsWorld::step(float dt) {
    ++steps_;
    sync();
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (b.body && b.built.constraints != RigidbodyConstraints::None) {
            b.heldPosition = b.body->getWorldTransform().getOrigin();
            b.heldRotation = b.body->getWorldTransform().getRotation();
        }
    }
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic) continue;
        b.before = b.body->getWorldTransform();
        for (ColliderSlot* c : b.attached)
            if (c->object) c->before = c->object->getWorldTransform();
    }
    prepareVehicles(dt);
    int done = world_->stepSimulation(dt, 1, dt);
    if (done != 1) logError("physics: the world did not take its step");
    stopFastBodies();
    readVehicles(dt);
    writeBack(dt);
    collectAndDispatch();
}

void PhysicsWorld::writeBack(float dt) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic) continue;
        btRigidBody& r = *b.body;
        const RigidbodyConstraints c = b.built.constraints;
        if (c != RigidbodyConstraints::None) {
            // Frozen axes keep their coordinate and their rotation exactly.
            btTransform t = r.getWorldTransform();
            btVector3 p = t.getOrigin();
            btVector3 v = r.getLinearVelocity();
            if (hasFlag(c, RigidbodyConstraints::FreezePositionX)) { p.setX(b.heldPosition.x()); v.setX(0); }
            if (hasFlag(c, RigidbodyConstraints::FreezePositionY)) { p.setY(b.heldPosition.y()); v.setY(0); }
            if (hasFlag(c, RigidbodyConstraints::FreezePositionZ)) { p.setZ(b.heldPosition.z()); v.setZ(0); }
            t.setOrigin(p);
            if (hasFlag(c, RigidbodyConstraints::FreezeRotation)) {
                t.setRotation(b.heldRotation);
                r.setAngularVelocity(btVector3(0, 0, 0));
            }
            r.setWorldTransform(t);
            r.setLinearVelocity(v);
        }
        const float drag = b.comp->drag(), angularDrag = b.comp->angularDrag();
        if (drag > 0) r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
        if (angularDrag > 0) r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
        if (!r.isActive()) continue;
        const btTransform& t = r.getWorldTransform();
        Quat rot = fromBt(t.getRotation());
        Vec3 pos = fromBt(t.getOrigin()) - rot * b.com;
        Transform& tr = b.comp->transform();
        tr.setPositionAndRotation(pos, rot);
        b.writtenVersion = tr.version();
        for (ColliderSlot* a : b.attached) placeOwnObject(*a);
    }
}

// Continuous collision: a body that moved more than half its thickness in the
// step sweeps a sphere (0.4 of its thickness, from the middle of its bounds)
// along the way; if that meets a solid it is moving into, the body stops where
// the sphere touched, keeping its velocity, and the next step resolves the
// contact. So fast bodies do not tunnel through thin solids. (Bullet's own
// sweep takes convex bodies only; ours are compounds.)
void PhysicsWorld::stopFastBodies() {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b, const BodySlot* self)
            : ClosestConvexResultCallback(a, b), self(self), motion(b - a) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            const Owner* o = ownerOf(static_cast<btCollisionObject*>(p->m_clientObject));
            return o && !o->trigger && o->body != self;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.dot(motion) >= 0) return m_closestHitFraction;  // moving away
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
        const BodySlot* self;
        btVector3 motion;
    };
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.body || b.built.kinematic || b.thickness <= 0 || !b.body->isActive()) continue;
        btTransform now = b.body->getWorldTransform();
        const btVector3 move = now.getOrigin() - b.before.getOrigin();
        const btScalar threshold = 0.5f * b.thickness;
        if (move.length2() <= threshold * threshold) continue;
        // The probe sits in the middle of the body's bounds (the centre of mass
        // may lie outside the shapes).
        btSphereShape probe(0.4f * b.thickness);
        btTransform from(btQuaternion::getIdentity(), b.before * b.probeCentre);
        btTransform to(btQuaternion::getIdentity(), now * b.probeCentre);
        Callback cb(from.getOrigin(), to.getOrigin(), &b);
        world_->convexSweepTest(&probe, from, to, cb, 0.0f);
        if (!cb.hasHit()) continue;
        now.setOrigin(b.before.getOrigin() + move * cb.m_closestHitFraction);
        now.setRotation(b.before.getRotation().slerp(now.getRotation(), cb.m_closestHitFraction));
        b.body->setWorldTransform(now);
        b.body->setInterpolationWorldTransform(now);
        world_->updateSingleAabb(b.body.get());
    }
}

// -- contacts --------------------------------------------------------------------------

namespace {

// One contact point of a solid pair, kept to describe a first touch.
struct PointRef {
    uint64_t a, b;  // the pair
    const btPersistentManifold* manifold;
    int point;
    bool swapped;  // the manifold's body0 is side b
};

ColliderSlot* colliderFor(const Owner& o, int index) {
    if (o.collider) return o.collider;
    if (!o.body) return nullptr;
    const auto& kids = o.body->children;
    if (index >= 0 && index < static_cast<int>(kids.size())) return kids[index];
    return kids.size() == 1 ? kids[0] : nullptr;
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
            PairRecord r;
            const bool swap = c1->seq < c0->seq;
            ColliderSlot* a = swap ? c1 : c0;
            ColliderSlot* b = swap ? c0 : c1;
            r.a = a->seq;
            r.b = b->seq;
            r.ha = a->handle;
            r.hb = b->handle;
            r.trigger = trigger;
            now.push_back(r);
            if (!trigger) points.push_back({r.a, r.b, m, k, swap});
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
            PairRecord r;
            ColliderSlot* a = c.seq < other->seq ? &c : other;
            ColliderSlot* b = a == &c ? other : &c;
            r.a = a->seq;
            r.b = b->seq;
            r.ha = a->handle;
            r.hb = b->handle;
            r.trigger = true;
            out.push_back(r);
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

// -- queries ---------------------------------------------------------------------------

namespace {

struct QueryHit {
    float fraction;
    btVector3 normal;
    ColliderSlot* slot;
    const btCollisionObject* object;
    int triangle;
};

struct QueryCallback : btCollisionWorld::RayResultCallback {
    QueryCallback(uint32_t mask, bool triggers, bool all) : mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        return ownerOf(static_cast<btCollisionObject*>(p->m_clientObject)) != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Owner* o = ownerOf(r.m_collisionObject);
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderSlot* s = colliderFor(*o, o->collider ? 0 : part);
        if (!s) return m_closestHitFraction;
        if (!triggers && s->trigger()) return m_closestHitFraction;
        const int layer = s->comp->object().layer();
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        QueryHit h{r.m_hitFraction, n, s, r.m_collisionObject, o->collider && s->triangleShape ? part : -1};
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        if (hits.empty()) hits.push_back(h);
        else hits[0] = h;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }

    uint32_t mask;
    bool triggers;
    bool all;
    std::vector<QueryHit> hits;
};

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

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask, bool hitTriggers,
                           RaycastHit& out) {
    auto all = raycastAll(origin, dir, maxDistance, mask, hitTriggers);
    if (all.empty()) return false;
    out = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> out;
    const float len = length(dir);
    if (!(len > 0) || !(maxDistance > 0)) return out;
    sync();
    const Vec3 d = dir / len;
    const float reach = std::min(maxDistance, kFarRay);
    const btVector3 from = toBt(origin), to = toBt(origin + d * reach);
    QueryCallback cb(mask, hitTriggers, true);
    world_->rayTest(from, to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
    for (const QueryHit& h : cb.hits) {
        RaycastHit r;
        r.distance = h.fraction * reach;
        r.point = origin + d * r.distance;
        r.normal = normalized(fromBt(h.normal));
        r.collider = h.slot->comp;
        r.object = &h.slot->comp->object();
        r.rigidbody = h.slot->comp->attachedRigidbody();
        r.triangleIndex = h.triangle;
        const ColliderSlot& s = *h.slot;
        if (h.triangle >= 0 && s.mesh && !s.mesh->uvs.empty() &&
            static_cast<std::size_t>(h.triangle * 3 + 2) < s.meshIndices.size()) {
            btTransform t = shapeTransform(s);
            Vec3 w[3];
            Vec2 uv[3];
            for (int k = 0; k < 3; ++k) {
                int vi = s.meshIndices[h.triangle * 3 + k];
                btVector3 v(s.meshVertices[vi * 3], s.meshVertices[vi * 3 + 1], s.meshVertices[vi * 3 + 2]);
                w[k] = fromBt(t * v);
                uv[k] = s.mesh->uvs[vi];
            }
            r.textureCoord = barycentricUv(w, uv, r.point);
        }
        out.push_back(r);
    }
    return out;
}

bool PhysicsWorld::contains(const ColliderSlot& s, Vec3 p) const {
    if (!s.shape) return false;
    const btTransform t = shapeTransform(s);
    const btVector3 l = t.invXform(toBt(p));
    switch (s.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(*s.shape).getHalfExtentsWithMargin();
            return std::fabs(l.x()) <= h.x() && std::fabs(l.y()) <= h.y() && std::fabs(l.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE:
        {
            const btScalar r = static_cast<const btSphereShape&>(*s.shape).getRadius();
            return l.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(*s.shape);
            int axis = c.getUpAxis();
            btScalar half = c.getHalfHeight();
            btVector3 q(0, 0, 0);  // the nearest point of the capsule's core segment
            q[axis] = std::clamp(l[axis], -half, half);
            return (l - q).length2() <= c.getRadius() * c.getRadius();
        }
        default: {
            btVector3 mn, mx;
            s.shape->getAabb(btTransform::getIdentity(), mn, mx);
            return l.x() >= mn.x() && l.y() >= mn.y() && l.z() >= mn.z() && l.x() <= mx.x() && l.y() <= mx.y() &&
                   l.z() <= mx.z();
        }
    }
}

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

// -- debug view ------------------------------------------------------------------------

namespace {
struct LineCollector : btIDebugDraw {
    std::vector<DebugLine>* out = nullptr;
    Color color;
    int mode = DBG_DrawWireframe;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        out->push_back({fromBt(from), fromBt(to), color});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
};
}  // namespace

std::vector<DebugLine> PhysicsWorld::debugLines() {
    std::vector<DebugLine> out;
    LineCollector draw;
    draw.out = &out;
    world_->setDebugDrawer(&draw);
    for (auto& cp : colliders_) {
        const ColliderSlot& s = *cp;
        if (!s.shape) continue;
        if (s.controller()) draw.color = Color{1, 0, 1, 1};
        else if (s.trigger()) draw.color = Color{1, 0.9f, 0.1f, 1};
        else if (s.inCompound) {
            bool asleep = s.body->body && !s.body->body->isActive();
            draw.color = asleep ? Color{0.6f, 0.6f, 0.6f, 1} : Color{0.4f, 0.8f, 1, 1};
        } else draw.color = Color{0.2f, 0.9f, 0.3f, 1};
        world_->debugDrawObject(shapeTransform(s), s.shape.get(), btVector3(0, 0, 0));
    }
    world_->setDebugDrawer(nullptr);
    // Wheels: the rim in the wheel's plane and the suspension ray.
    for (auto& wp : wheels_) {
        WheelCollider& w = *wp->comp;
        Vec3 centre;
        Quat rot;
        w.getWorldPose(centre, rot);
        const Color rim{1, 0.55f, 0.1f, 1};
        const int n = 16;
        Vec3 up = rot * Vec3::up(), fwd = rot * Vec3::forward();
        for (int i = 0; i < n; ++i) {
            float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
            Vec3 p0 = centre + (up * std::cos(a0) + fwd * std::sin(a0)) * w.radius;
            Vec3 p1 = centre + (up * std::cos(a1) + fwd * std::sin(a1)) * w.radius;
            out.push_back({p0, p1, rim});
        }
        Vec3 mount = w.transform().transformPoint(w.center);
        out.push_back({mount, centre, wp->grounded ? rim : Color{1, 0.1f, 0.1f, 1}});
    }
    return out;
}

}  // namespace glb::physics_detail
