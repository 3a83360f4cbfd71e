// The physics layer's registration, its subsystem, and the public queries.
#include "engine/physics/module.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"

namespace glb {

using physics_detail::PhysicsWorld;

// Registers the component types by name, supplies the subsystem that steps the worlds, and answers
// the game's queries. The functions hold no physics themselves: they find a scene's PhysicsWorld
// through PhysicsWorld::of, pass the work on, and treat a null world as an empty result. Queries
// without a scene loop over queryWorlds and merge what the worlds give. For particles,
// reportParticleHits first collects the objects through particleHits and only then calls the
// behaviours. The one state kept here is the debug view flag.
void registerPhysicsTypes() {
    auto& r = Registry::global();
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<WheelCollider>("WheelCollider");
    r.add<CharacterController>("CharacterController");
}

namespace {

// Keeps no state: the world is looked up from the scene on each step, so one instance serves any
// number of scenes.
class PhysicsSystem : public Subsystem {
public:
    // Called by the engine once per fixed step, after onPhysicsStep; the
    // engine takes no steps while the time scale is 0.
    void physicsStep(Scene& scene, float dt) override {
        if (PhysicsWorld* w = PhysicsWorld::of(scene)) w->step(dt);
    }
};

bool g_debugView = false;

// The worlds a query without a scene looks at: the persistent scene's, then
// the active scene's (a painter casts a ray every frame: no list is made).
struct QueryWorlds {
    // Filled from the front; begin and end cover only the first `count` slots, so a loop never
    // meets the null ones.
    PhysicsWorld* worlds[2] = {};
    int count = 0;
    PhysicsWorld* const* begin() const { return worlds; }
    PhysicsWorld* const* end() const { return worlds + count; }
};

// Without a current engine the count stays 0 and the callers' loops simply do not run.
QueryWorlds queryWorlds() {
    QueryWorlds out;
    Engine* e = Engine::current();
    if (!e) return out;
    for (Scene* s : {&e->persistentScene(), &e->activeScene()})
        if (PhysicsWorld* w = PhysicsWorld::of(*s)) out.worlds[out.count++] = w;
    return out;
}

}  // namespace

std::unique_ptr<Subsystem> makePhysicsSystem(const AppConfig& /*config*/) { return std::make_unique<PhysicsSystem>(); }

namespace physics {

// Keeps the nearest of the worlds' hits. `out.distance` is read only once `any` is set, as the
// caller's `out` may hold anything before; with no hit `out` stays untouched. Hits at 5 and then 3
// leave 3; two at 5 keep the persistent scene's, since the comparison is strict.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& out, bool hitTriggers) {
    bool any = false;
    for (PhysicsWorld* w : queryWorlds()) {
        RaycastHit h;
        if (w->raycast(origin, direction, maxDistance, layerMask, hitTriggers, h) && (!any || h.distance < out.distance)) {
            out = h;
            any = true;
        }
    }
    return any;
}

std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                   bool hitTriggers) {
    std::vector<RaycastHit> out;
    for (PhysicsWorld* w : queryWorlds()) {
        auto v = w->raycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
        out.insert(out.end(), v.begin(), v.end());
    }
    // The lists were only appended, so distances 2, 7 and then 4 still need merging to 2, 4, 7.
    // Being stable, the sort puts the persistent scene's hit first on a tie.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& out,
             bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::of(scene);
    return w && w->raycast(origin, direction, maxDistance, layerMask, hitTriggers, out);
}

std::vector<RaycastHit> raycastAll(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                   bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::of(scene);
    return w ? w->raycastAll(origin, direction, maxDistance, layerMask, hitTriggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> overlapPoint(Scene& scene, Vec3 point) {
    PhysicsWorld* w = PhysicsWorld::of(scene);
    return w ? w->overlapPoint(point) : std::vector<Collider*>{};
}

std::vector<SceneObject*> particleHits(Scene& scene, std::span<const Vec3> previous, std::span<const Vec3> current,
                                       std::string_view tag) {
    std::vector<SceneObject*> out;
    // The loop below reads previous[i] for each index of `current`, so 3 previous positions for 5
    // particles would be read past their end. An empty span is valid and means there are no
    // segments to test.
    if (!previous.empty() && previous.size() != current.size()) {
        logError("particle hits: " + std::to_string(previous.size()) + " previous positions for " +
                 std::to_string(current.size()) + " particles; testing the current positions only");
        previous = {};
    }
    std::vector<PhysicsWorld*> worlds;
    if (PhysicsWorld* w = PhysicsWorld::of(scene)) worlds.push_back(w);
    // Skipped when `scene` is itself the persistent scene, so that its world is not tested twice.
    if (Engine* e = Engine::current(); e && &e->persistentScene() != &scene)
        if (PhysicsWorld* w = PhysicsWorld::of(e->persistentScene())) worlds.push_back(w);
    for (PhysicsWorld* w : worlds) {
        // Comes before any collider is read, so that this query sees those game code has moved
        // since the last step.
        w->sync();
        for (physics_detail::ColliderSlot* s : w->collidersTagged(tag)) {
            SceneObject* o = &s->comp->object();
            // An object with several colliders is listed once; after a miss its other colliders
            // still get their turn.
            if (std::find(out.begin(), out.end(), o) != out.end()) continue;
            // Null when the slot has neither its own object nor a built body; then only the
            // containment test can hit.
            const btCollisionObject* obj = s->object ? s->object.get()
                                           : (s->body && s->body->body ? s->body->body.get() : nullptr);
            btTransform t = w->shapeTransform(*s);
            bool hit = false;
            for (std::size_t i = 0; i < current.size() && !hit; ++i) {
                // Containment finds particles that end inside; the segment finds those that passed
                // through. Going from x = -2 to 2 across a box from -0.5 to 0.5, a particle ends
                // outside, and only the ray catches it. A particle that has not moved has no
                // segment to cast.
                if (w->contains(*s, current[i])) {
                    hit = true;
                } else if (!previous.empty() && obj && previous[i] != current[i]) {
                    btVector3 a = physics_detail::toBt(previous[i]), b = physics_detail::toBt(current[i]);
                    btCollisionWorld::ClosestRayResultCallback cb(a, b);
                    // Takes this slot's shape and transform, so the ray tests this one collider
                    // even when `obj` is a body with several.
                    btCollisionObjectWrapper wrap(nullptr, s->shape.get(), obj, t, -1, -1);
                    btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), a),
                                                            btTransform(btQuaternion::getIdentity(), b), &wrap, cb);
                    hit = cb.hasHit();
                }
            }
            if (hit) out.push_back(o);
        }
    }
    return out;
}

// Works on handles because a callback may destroy targets or behaviours still waiting. The result
// counts the objects found, not those told: if the system is deactivated during the first of
// three, it still returns 3.
int reportParticleHits(SceneObject& particleSystem, std::span<const Vec3> previous, std::span<const Vec3> current,
                       std::string_view tag) {
    auto hits = particleHits(particleSystem.scene(), previous, current, tag);
    std::vector<Handle> targets;
    for (SceneObject* o : hits) targets.push_back(o->handle());
    for (Handle th : targets) {
        if (!particleSystem.activeInHierarchy()) break;
        // Gathered afresh for each target, and apart from the calls, so a callback that changes
        // the component list does not disturb the loop over it.
        std::vector<Handle> hs;
        for (auto& c : particleSystem.components())
            if (c->isBehaviour()) hs.push_back(c->handle());
        for (Handle h : hs) {
            SceneObject* target = handles::object(th);
            Component* c = handles::component(h);
            // Checked right before each call, since an earlier callback may have ended either
            // side. The cast below relies on only behaviours having been gathered.
            if (!target || !c || c->state().destroyed || !c->object().activeInHierarchy()) continue;
            static_cast<Behaviour*>(c)->onParticleHit(*target);
        }
    }
    return static_cast<int>(hits.size());
}

int reportParticleHits(SceneObject& particleSystem, std::span<const Vec3> particlePositions, std::string_view tag) {
    return reportParticleHits(particleSystem, {}, particlePositions, tag);
}

// Works whether the debug view is on or off; only debugViewLines looks at the switch.
std::vector<DebugLine> debugLines(Scene& scene) {
    PhysicsWorld* w = PhysicsWorld::of(scene);
    return w ? w->debugLines() : std::vector<DebugLine>{};
}

void setDebugView(bool on) {
    // Logs only a real change; setting the same value again is silent.
    if (on != g_debugView) logInfo(on ? "physics debug view on" : "physics debug view off");
    g_debugView = on;
}

bool debugViewOn() { return g_debugView; }

std::vector<DebugLine> debugViewLines() {
    std::vector<DebugLine> out;
    if (!g_debugView) return out;
    for (PhysicsWorld* w : queryWorlds()) {
        auto v = w->debugLines();
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

}  // namespace physics
}  // namespace glb
