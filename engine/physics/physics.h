// The physics layer's interface for the game: components, ray casts, the
// particle hit pass and the debug view.
//
// Each scene has its own world, stepped once per fixed step of 0.02 s of
// scaled time with gravity (0, -9.81, 0) (the engine takes no steps at time
// scale 0). After each world step the contacts are compared with the previous
// step's and the behaviours are told, in this order: exits, then enters, then
// stays (pairs in the order their colliders joined the world within each):
//   - trigger pairs (either collider a trigger; one side has a rigid body -
//     dynamic or kinematic - or is a character controller; a trigger riding on
//     a body pairs with static triggers too): onTriggerEnter when the overlap
//     begins, onTriggerStay every step while it lasts (a body asleep inside
//     stays too), onTriggerExit when it ends;
//   - solid pairs (neither a trigger; one side a dynamic rigid body):
//     onCollision(const Collision&) once when they first touch.
// Two colliders of one body never pair, and static colliders never pair with
// each other. Each side hears with the other side's collider: the behaviours
// of the collider's own object, and of its rigid body's object when that is
// another (a collider on a child). Behaviours that are switched off still
// hear, those of inactive objects do not. A collider that is switched off,
// deactivated, destroyed (from the moment that is asked), or switched between
// solid and trigger ends its contacts silently: nobody gets an onTriggerExit
// for it, and if it comes back while still overlapping it sends a fresh
// enter. Contacts are delivered after the step, never from inside the solver,
// so a callback may switch off, destroy or create anything.
//
// An object kept across scenes keeps its place in the world of the scene it
// came from (and collides with that scene) until that scene ends; then it
// joins the persistent scene's world.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "engine/physics/wheel_collider.h"

namespace glb {

class Scene;

namespace physics {

inline constexpr float kFixedStep = 0.02f;
inline Vec3 gravity() { return {0.0f, -9.81f, 0.0f}; }

// Ray casts against the active scene and the objects kept across scenes.
// `direction` need not be normalised; a zero direction hits nothing.
// Triggers are hit unless hitTriggers is false.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& out,
             bool hitTriggers = true);
inline bool raycast(Vec3 origin, Vec3 direction, RaycastHit& out, float maxDistance = kInfinity) {
    return raycast(origin, direction, maxDistance, kDefaultRaycastLayers, out);
}
// Every hit along the ray, nearest first.
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);

// The same against one scene only.
bool raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
             RaycastHit& out, bool hitTriggers = true);
std::vector<RaycastHit> raycastAll(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance,
                                   uint32_t layerMask, bool hitTriggers = true);

// Colliders whose shape contains the point (triggers included).
std::vector<Collider*> overlapPoint(Scene& scene, Vec3 point);

// Particle hits: given the world positions of a particle system's live
// particles, calls onParticleHit(other) on the behaviours of `particleSystem`
// once for each distinct object tagged `tag` whose collider contains at least
// one particle. Returns the number of objects hit. Meant to be called by the
// particle system (or the behaviour that owns it) once per frame, after the
// particles moved. Objects of the particle system's scene and of the
// persistent scene are tested; triggers count.
int reportParticleHits(SceneObject& particleSystem, std::span<const Vec3> particlePositions,
                       std::string_view tag);
// The same for fast particles: `previous` holds each particle's position of
// the last call (same order and count as `current`), and a particle hits an
// object when the segment from its previous to its current position crosses
// or ends inside one of the object's colliders. A count mismatch is logged
// and tests the current positions only.
int reportParticleHits(SceneObject& particleSystem, std::span<const Vec3> previous,
                       std::span<const Vec3> current, std::string_view tag);
// The objects tagged `tag` that the particles hit, without telling anyone
// (nearest scene order first, each object once).
std::vector<SceneObject*> particleHits(Scene& scene, std::span<const Vec3> previous,
                                       std::span<const Vec3> current, std::string_view tag);

// World-space outlines of every collider, wheel and controller of the scene
// (for the debug view). Colours: static solids green, bodies' solids light
// blue (grey while asleep), triggers yellow, controllers magenta, wheels
// orange (their suspension ray red while off the ground).
std::vector<DebugLine> debugLines(Scene& scene);

// The debug view switch the window backend flips on its key (F3). Off at start.
void setDebugView(bool on);
bool debugViewOn();
inline void toggleDebugView() { setDebugView(!debugViewOn()); }
// The lines of the persistent and the active scene, empty while the view is off.
std::vector<DebugLine> debugViewLines();

}  // namespace physics
}  // namespace glb
