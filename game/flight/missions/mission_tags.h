// The tags the flight missions' components compare or look up, by their exact
// (case-sensitive) names. The scenes set them; the code only reads them.
#pragma once

#include <string_view>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace glb::mission_tags {

inline constexpr const char* player = "Playertest";         // the player's aeroplane
inline constexpr const char* followed = "Player";           // what the finish camera and the homing prop follow
inline constexpr const char* opponent = "secondplayer";     // the race opponent of level 4
inline constexpr const char* enemy = "enemy";               // obstacles, enemy targets
inline constexpr const char* target = "firelevel3";         // the target zones of the target missions
inline constexpr const char* fireDemo = "demoMsix";         // the zone that starts the level 6 fire
inline constexpr const char* checkPoint = "CheckPoint";     // counted by the level controller
inline constexpr const char* spotlight = "Spotlight";       // switchable spotlights
inline constexpr const char* sun = "dir";                   // the directional light
inline constexpr const char* mainCamera = "MainCamera";
inline constexpr const char* gearFrontCamera = "camtirefirst";
inline constexpr const char* gearBackCamera = "camtiresecond";

// Whether a collider met in a contact belongs to an object with `tag`: the
// collider's own object, or the object of the rigid body it is part of (an
// aeroplane's colliders sit on its parts, its tag on its root).
inline bool carries(const Collider& c, std::string_view tag) {
    if (c.object().compareTag(tag)) return true;
    const RigidBody* body = c.attachedRigidbody();
    return body && body->object().compareTag(tag);
}

inline bool carries(const SceneObject* o, std::string_view tag) { return o && o->compareTag(tag); }

}  // namespace glb::mission_tags
