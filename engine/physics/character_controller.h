// CharacterController: a capsule moved by game code, not by the simulation.
// move() sweeps it through the world and slides it along what it runs into;
// the first hits of each move are reported to the behaviours of its object as
// onControllerHit, before move() returns. No gravity is applied: what the
// game passes is what it moves. Dynamic bodies bump into it and triggers see
// it like a rigid body.
//
// The capsule stands upright: `height` end to end (at least 2 x radius),
// centred on the object's position plus `center`. Slopes steeper than
// `slopeLimit` degrees are walls; steps up to `stepOffset` high are climbed.
#pragma once

#include "engine/math/vec.h"
#include "engine/physics/collider.h"

namespace glb {

class CharacterController : public Collider {
public:
    static void describe(Schema<CharacterController>& s);
    ColliderShape shapeKind() const override { return ColliderShape::Controller; }

    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;

    // Moves by `displacement` (world space, metres) with collision; returns
    // the displacement made.
    Vec3 move(Vec3 displacement);
    // Whether the last move ended standing on walkable ground.
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    Vec3 velocity_;
};

}  // namespace glb
