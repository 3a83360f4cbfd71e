// The physics world of one scene: its Bullet world and pair filter, its end
// (components kept across scenes move on to their new scene's world), and
// finding the body a collider or wheel belongs to. The rest of the world is
// one file per part: shapes, colliders, bodies, vehicles, the sync, the
// step, contacts, queries and the debug view (world_*.cpp).
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace glb::physics_detail {

namespace {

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

}  // namespace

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
    watched_.clear();
    wheels_.clear();
}

BodySlot* PhysicsWorld::findBody(const SceneObject& o, const BodySlot* except) const {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        for (auto& c : p->components()) {
            auto* rb = dynamic_cast<RigidBody*>(c.get());
            if (rb && rb->slot() && rb->slot()->world == this && rb->slot() != except) return rb->slot();
        }
    }
    return nullptr;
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

}  // namespace glb::physics_detail
