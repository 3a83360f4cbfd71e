// The component types of the front end: the hub and its showroom, the menus,
// level lists and settings, the second farm menu, the reward screens and the
// cross-promotion panels.
#pragma once

namespace glb {

void registerFrontendTypes();

}  // namespace glb
