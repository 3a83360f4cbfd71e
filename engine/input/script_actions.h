// The input layer's script actions:
//   {"key": "back"}            a press: down in this frame, up in the next
//                              (names as keyFromName: "back", "escape", "space",
//                              "a".."z", "left", "right", "up", "down", ...)
//   {"tilt": [x, y, z]}        the device's acceleration from this frame on
// The pointer actions (tap, down, up, drag) find UI elements and belong to the
// UI layer; they inject through Input::injectPointer* and Input::injectDrag.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace glb {

// Each returns "" when the action was queued, or what was wrong with its value.
std::string applyKeyAction(const nlohmann::json& value);
std::string applyTiltAction(const nlohmann::json& value);

// Adds "key" and "tilt" to the script runner (the app calls it once, with the
// other layers' script actions).
void registerInputScriptActions();

}  // namespace glb
