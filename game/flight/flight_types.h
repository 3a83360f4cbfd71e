// The flight scene's component types: the level controller, the aeroplane, its
// controls and instruments, the clouds.
#pragma once

namespace glb {

// Registers the types by their scene names.
void registerFlightTypes();

}  // namespace glb
