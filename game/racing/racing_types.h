// The bicycle races' component types: the race controller, the riders, the mines
// and the race menu.
#pragma once

namespace glb {

// Registers the types by their scene names.
void registerRacingTypes();

}  // namespace glb
