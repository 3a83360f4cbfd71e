// The flight missions' component types: their triggers and hazards, the cut-scene
// cameras, the checkpoints and hint zones, and the airfield's small props.
#pragma once

namespace glb {

// Registers the types by their scene names.
void registerFlightMissionTypes();

}  // namespace glb
