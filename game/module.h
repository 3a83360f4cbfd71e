// The game's behaviour components as the app wires them in.
#pragma once

namespace glb {

// Registers every component type of the game by its exact name. Safe to call
// more than once.
void registerGameTypes();

}  // namespace glb
