// The component types of the hub camera, the showroom, its liveries and unlocks, the plane and pilot panels.
#pragma once

namespace glb {

void registerHubTypes();

}  // namespace glb
