// The component types of the farm vehicles, their steering and the follow cameras.
#pragma once

namespace glb {

void registerFarmDriveTypes();

}  // namespace glb
