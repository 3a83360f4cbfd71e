// The component types of the farm scenes: the vehicles and their cameras, the
// level controller and set-up, the field work, the characters and props, and
// the script action that picks a level.
#pragma once

namespace glb {

void registerFarmingTypes();

}  // namespace glb
