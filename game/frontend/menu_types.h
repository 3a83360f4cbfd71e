// The component types of the menu panels, the level lists and pages, the start menu and the settings panels.
#pragma once

namespace glb {

void registerMenuTypes();

}  // namespace glb
