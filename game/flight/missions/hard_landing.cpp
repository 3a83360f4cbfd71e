/*
 * Judges by speed whether a touch breaks the aeroplane, and passes a breaking one to
 * CrashOnEnemy::breakUp(). Wheel touches are found by polling in onPhysicsStep(), body touches
 * come through onCollision(), and both use the velocity stored before the contact could change it.
 * GoalGate applies the same limits in advance through wouldBreakNow().
 */
#include "game/flight/missions/hard_landing.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "engine/physics/wheel_collider.h"
#include "game/flight/flight_model.h"
#include "game/flight/missions/mission_tags.h"
#include "game/flight/missions/mission_triggers.h"

namespace glb {

void HardLanding::describe(Schema<HardLanding>& s) {
    s.field("maxSinkSpeed", &HardLanding::maxSinkSpeed).field("maxBellySpeed", &HardLanding::maxBellySpeed);
}

bool HardLanding::breaks(Vec3 velocity, Vec3 normal, Vec3 nose, bool gearUp) const {
    // The normal points out of the surface, so an approach gives a negative dot product and the
    // sign is turned. Velocity (0, -20, 50) on flat ground gives 20, above the default limit of
    // 15.
    const float into = -dot(velocity, normal);
    if (into > maxSinkSpeed) return true;
    return gearUp && dot(velocity, nose) > maxBellySpeed;
}

// Uses v² + 2gh: sinking at 10 m/s with 20 m left gives about 22 m/s, which breaks at the default
// limit although 10 would not. Level or climbing flight gets nothing added.
bool HardLanding::wouldBreakNow(float drop) const {
    if (!body_) return false;
    Vec3 v = body_->velocity();
    // Falling the last `drop` metres adds to the sink (gravity alone; a dive under power adds more).
    if (v.y < 0.f) v.y = -std::sqrt(v.y * v.y + 2.f * kGravity * std::max(0.f, drop));
    return breaks(v, Vec3::up(), transform().forward(), gearUp());
}

bool HardLanding::gearUp() const {
    const LandingGear* gear = object().getComponent<LandingGear>();
    // An aeroplane without LandingGear counts as gear down, so the belly limit does not apply to
    // it.
    return gear && gear->state == LandingGear::State::Raised;
}

void HardLanding::onStart() {
    body_ = object().getComponent<RigidBody>();
    wheels_.clear();
    for (WheelCollider* w : object().getComponentsInChildren<WheelCollider>(true)) wheels_.emplace_back(w);
}

// Runs before the world step: the wheels' contact is the last step's, and the
// velocity kept is what the aeroplane comes into this step's contacts with.
void HardLanding::onPhysicsStep() {
    if (!body_) return;
    const bool down = std::any_of(wheels_.begin(), wheels_.end(), [](const Ref<WheelCollider>& w) {
        return w && w->isGrounded();
    });
    // Only the change from no wheel down to some wheel down is judged; a second wheel following
    // the first is not. On the first step no velocity is stored yet, so primed_ holds the check
    // back.
    if (down && !wheelsDown_ && primed_) touched(stepVelocity_, Vec3::up());
    wheelsDown_ = down;
    stepVelocity_ = body_->velocity();
    primed_ = true;
}

void HardLanding::onCollision(const Collision& c) {
    if (!body_ || !primed_ || !c.collider || c.collider->isTrigger()) return;
    if (c.rigidbody && !c.rigidbody->isKinematic()) return;
    if (mission_tags::carries(c.object, mission_tags::enemy)) return;
    Vec3 normal = Vec3::zero();
    for (const ContactPoint& p : c.contacts) normal += p.normal;
    // Opposing contact normals can cancel to almost nothing, which has no direction to normalize,
    // so straight up stands in.
    normal = length(normal) > 1e-4f ? normalized(normal) : Vec3::up();
    // On a moving deck only the difference counts: 100 m/s along a deck moving at 10 the same way
    // is 90.
    const Vec3 surface = c.rigidbody ? c.rigidbody->velocity() : Vec3::zero();
    touched(stepVelocity_ - surface, normal);
}

void HardLanding::touched(Vec3 relativeVelocity, Vec3 normal) {
    if (!breaks(relativeVelocity, normal, transform().forward(), gearUp())) return;
    if (CrashOnEnemy* crash = object().getComponent<CrashOnEnemy>()) crash->breakUp();
}

}  // namespace glb
