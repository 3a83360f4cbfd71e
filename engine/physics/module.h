// The physics layer as the app wires it: register the component types, add
// the subsystem that steps each scene's world.
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// WheelCollider, CharacterController.
void registerPhysicsTypes();

// Steps the world of every scene with physics once per fixed step (0.02 s).
std::unique_ptr<Subsystem> makePhysicsSystem(const AppConfig& config);

}  // namespace glb
