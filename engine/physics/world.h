// Private to the physics layer: the Bullet world of one scene (slots.h holds
// the slots that tie its components to Bullet objects). Game code never
// includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/physics/ray_index.h"
#include "engine/physics/slots.h"

namespace glb::physics_detail {

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() { return scene_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    void addBody(RigidBody& rb);
    void removeBody(BodySlot& slot);
    void addCollider(Collider& c);
    void removeCollider(ColliderSlot& slot);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelSlot& slot);

    // Applies a change of a body's settings (mass, flags, centre of mass).
    void refreshBody(BodySlot& slot);
    // Rebuilds a collider's shape (its size changed) now.
    void refreshCollider(ColliderSlot& slot);
    // Moves the body to its object's transform, keeping its velocity.
    void teleport(BodySlot& slot);
    // Puts an own collision object where its object's transform is.
    void placeOwnObject(ColliderSlot& s);

    // Brings Bullet up to date with the transforms game code moved. Cheap when
    // nothing moved since the last sync (a batch of queries syncs once).
    void sync();
    // The world's own moves (the bodies' poses after a step, a controller's
    // move) are known to its slots already. Ask synced() just before them and
    // hand the answer to ownMovesDone() after: when nothing else had moved,
    // the world brings along what rides on them and counts as synced.
    bool synced();
    void ownMovesDone(bool wasSynced);
    // How often sync was asked for, and how often it had to look at the slots.
    struct SyncCounts {
        int64_t asked = 0;
        int64_t walked = 0;
    };
    SyncCounts syncCounts() const { return syncCounts_; }
    // One fixed step: sync, vehicles, world step, write-back, drag, contacts.
    void step(float dt);
    int64_t stepCount() const { return steps_; }

    // Queries (the world is synced first).
    bool raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask, bool hitTriggers, RaycastHit& out);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask, bool hitTriggers);
    // Bullet's ray test over our own broad test (ray_index.h); the world is
    // not synced here.
    void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
        rays_.rayTest(*world_, from, to, cb);
    }
    // Bullet's sweep of a convex shape over the same broad test; the world is
    // not synced here.
    void convexSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     btCollisionWorld::ConvexResultCallback& cb, btScalar allowedPenetration = 0) {
        rays_.sweepTest(*world_, shape, from, to, cb, allowedPenetration);
    }
    int64_t rayIndexBuilds() const { return rays_.builds(); }
    std::vector<Collider*> overlapPoint(Vec3 p);
    std::vector<DebugLine> debugLines();
    // Colliders whose object carries `tag`.
    std::vector<ColliderSlot*> collidersTagged(std::string_view tag);
    // Whether the collider's shape contains the world point.
    bool contains(const ColliderSlot& s, Vec3 p) const;
    // World pose of a collider's shape (its centre and rotation).
    btTransform shapeTransform(const ColliderSlot& s) const;

    const std::vector<std::unique_ptr<ColliderSlot>>& colliders() const { return colliders_; }

    static PhysicsWorld* of(Scene& s) { return s.findService<PhysicsWorld>(); }
    static PhysicsWorld& get(Scene& s) { return s.service<PhysicsWorld>(); }

private:
    void attach(ColliderSlot& s, BodySlot* body);
    void detach(ColliderSlot& s);
    void buildShape(ColliderSlot& s);
    void addOwnObject(ColliderSlot& s);
    void removeOwnObject(ColliderSlot& s);
public:
    // The nearest body in the world up the parent chain of `o`.
    BodySlot* findBody(const SceneObject& o, const BodySlot* except = nullptr) const;
private:
    void rebuildBody(BodySlot& b);
    void rebuildVehicle(BodySlot& b);
    void prepareVehicles(float dt);
    void readVehicles(float dt);
    void writeBack(float dt);
    void collectAndDispatch();
    // Trigger pairs that a fast body passed through within the step.
    void sweepFastBodies(std::vector<PairRecord>& out);
    // Stops fast bodies at the first solid on their way (continuous collision).
    void stopFastBodies();
    void forgetPairs(const ColliderSlot& s);
    btTransform childTransform(const BodySlot& b, const ColliderSlot& s) const;
    void rehome(const std::vector<Component*>& strays);
    // Hands every hit along the ray to take(hit), nearest first, or (all
    // false) the nearest only; returns how many.
    template <class Take>
    int rayHits(Vec3 origin, Vec3 dir, float maxDistance, uint32_t mask, bool hitTriggers, bool all, Take&& take);
    // The transforms' change count (world_sync.cpp): the same number while no
    // transform anywhere changed.
    uint64_t changeEpoch();
    // Brings one collider up to date with its transform (bodies whose shape
    // must be rebuilt go to `reshaped`).
    void syncCollider(ColliderSlot& s, std::vector<BodySlot*>& reshaped);
    // Whether a collider lies below a character controller of this world
    // (below its own body, if it has one): it moves when the controller does.
    bool ridesOnController(const ColliderSlot& s) const;
    void setRider(ColliderSlot& s, bool rides);

    Scene& scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btSphereShape> emptyShape_;
    RayIndex rays_;  // told of every object joining or leaving, and of static moves

    // The colliders whose transform changed since the sync last walked (it
    // must outlive the slots' watches, so it comes before them).
    TransformChanges moved_;
    std::vector<std::size_t> movedSlots_;  // the walk's slot indices, sorted

    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<WheelSlot>> wheels_;
    std::vector<PairRecord> pairs_;  // contacts of the last step, sorted
    // Each collider's transform and the version its slot last saw, by slot
    // index. A slot whose version differs from the one it saw is on moved_.
    struct Watched {
        const Transform* xf;
        uint64_t seen;
    };
    std::vector<Watched> watched_;
    uint64_t& seenVersion(const ColliderSlot& s) { return watched_[s.index].seen; }
    std::vector<ColliderSlot*> controllers_;  // character controllers, in join order
    std::vector<ColliderSlot*> riders_;       // colliders below a controller
    uint64_t syncedEpoch_ = ~0ull;
    SyncCounts syncCounts_;
    uint64_t nextSeq_ = 1;
    int64_t steps_ = 0;
};

// Sweeps a character controller through the world (character_controller.cpp).
Vec3 sweepMove(PhysicsWorld& w, ColliderSlot& slot, CharacterController& cc, Vec3 displacement,
               std::vector<ControllerHit>& hits, bool& grounded);

}  // namespace glb::physics_detail
