// The component types of the farming level controller, the level set-up, the field work, and the farm characters and props.
#pragma once

namespace glb {

void registerFarmLevelTypes();

}  // namespace glb
