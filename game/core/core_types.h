// The component types of the game core: the scene switches, the loading
// screen and the sound player.
#pragma once

namespace glb {

void registerCoreTypes();

}  // namespace glb
