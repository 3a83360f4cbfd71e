// Wheels: one Bullet raycast vehicle per body with wheels below it, the
// wheels' settings handed to it before each step and their state read back
// after.
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace glb::physics_detail {

// Bullet tests a ray against a box with its general convex cast, whose
// tolerances grow with the box: against a ground box kilometres across, a
// wheel's ray of under a metre misses it or finds it centimetres off, and the
// wheel then carries nothing or bounces. So the wheels ask the ray index for
// exact box hits, as the queries do; every other shape is left to Bullet.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& f, const btVector3& t, const BodySlot* self)
            : ClosestRayResultCallback(f, t), self(self) {
            m_flags |= RayIndex::kExactBoxes;
        }
        bool needsCollision(btBroadphaseProxy* p) const override {
            Owner* o = ownerOf(static_cast<btCollisionObject*>(p->m_clientObject));
            return o && !o->trigger && o->body != self;
        }
        const BodySlot* self;
    };
    Callback cb(from, to, &body_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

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

namespace {

// A new wheel has carried no load yet. The vehicle model fills in the load,
// the contact and the skid only during a step, but the first step's drive and
// brake limits read the load "from the last step": left as they come, they
// are whatever the memory held, and the run then depends on memory layout.
void startUnloaded(btWheelInfo& info) {
    info.m_wheelsSuspensionForce = 0;
    info.m_skidInfo = 1;
    info.m_clippedInvContactDotSuspension = 1;
    info.m_suspensionRelativeVelocity = 0;
    btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
    ray.m_contactNormalWS.setValue(0, 1, 0);
    ray.m_contactPointWS.setValue(0, 0, 0);
    ray.m_suspensionLength = info.m_suspensionRestLength1;
    ray.m_hardPointWS.setValue(0, 0, 0);
    ray.m_wheelDirectionWS.setValue(0, -1, 0);
    ray.m_wheelAxleWS.setValue(-1, 0, 0);
    ray.m_isInContact = false;
    ray.m_groundObject = nullptr;
}

}  // namespace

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
        btWheelInfo& info =
            b.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                std::max(c.suspensionDistance, 1e-3f), std::max(c.radius, 1e-3f), tuning, false);
        startUnloaded(info);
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

}  // namespace glb::physics_detail
