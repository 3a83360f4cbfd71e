// The screen effects' component types.
#pragma once

namespace glb {

// Registers the fades and the loading bar by their scene names.
void registerEffectsTypes();

}  // namespace glb
