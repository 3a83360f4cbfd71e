// The share button's and the screenshot writer's component types.
#pragma once

namespace glb {

void registerShareTypes();

}  // namespace glb
