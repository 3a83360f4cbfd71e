// hardlanding: on the aeroplane. Meeting the ground or a deck far too fast or
// too steep breaks the aeroplane up, with the ending of a crash into an enemy
// (the aeroplane's oncollsionenterfail runs it: the explosion and the wreck at
// once, the caption at 3 s, the failed panel at 6 s, once, guarded by
// "onetimecaling").
//
// A touch is a wheel coming down on anything solid, or one of the aeroplane's
// own colliders meeting something solid that does not move by itself (no
// rigid body, or a kinematic one; enemies are the crash component's own). It
// breaks the aeroplane when, over the step before it,
//   - the speed into the surface (along the contact's normal; straight down
//     for a wheel) was above `maxSinkSpeed`, or
//   - the gear was up and the speed along the nose above `maxBellySpeed`.
// The limits leave every landing the aeroplanes are flown to alone: on the
// runway they touch down at 45 to 60 m/s sinking up to about 4.5 m/s, a
// bounce on a deck comes down at up to about 10 m/s, and the emergency landing
// meets its deck at cruise (about 109 m/s: the burning engine gives no time to
// slow down), gear up. A dive at the strip or a deck (20 m/s down and more)
// breaks the aeroplane, and so does a belly landing at the fast speed
// settings or with the booster (155 to 180 m/s).
#pragma once

#include "engine/core/core.h"

namespace glb {

class RigidBody;
class WheelCollider;
struct Collision;

class HardLanding : public Behaviour {
public:
    static constexpr float kMaxSinkSpeed = 15.f;   // m/s into the surface
    static constexpr float kMaxBellySpeed = 130.f;  // m/s along the nose, gear up
    static constexpr float kGravity = 9.81f;

    float maxSinkSpeed = kMaxSinkSpeed;
    float maxBellySpeed = kMaxBellySpeed;

    static void describe(Schema<HardLanding>& s);

    // Whether a touch at `velocity` (relative to the surface) on a surface of
    // `normal` (pointing out of it) breaks an aeroplane whose nose is `nose`.
    bool breaks(Vec3 velocity, Vec3 normal, Vec3 nose, bool gearUp) const;
    // Whether the aeroplane would break on flat ground `drop` metres below it,
    // going on as it goes now.
    bool wouldBreakNow(float drop = 0) const;

    void onStart() override;
    void onPhysicsStep() override;
    void onCollision(const Collision& c) override;

private:
    bool gearUp() const;
    void touched(Vec3 relativeVelocity, Vec3 normal);

    Ref<RigidBody> body_;
    std::vector<Ref<WheelCollider>> wheels_;
    Vec3 stepVelocity_;        // the body's velocity as the step began
    bool wheelsDown_ = false;  // a wheel touched in the last step
    bool primed_ = false;
};

}  // namespace glb
