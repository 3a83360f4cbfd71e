// The component types of the ads manager and its helpers, the reward screens and the cross-promotion panels.
#pragma once

namespace glb {

void registerAdsTypes();

}  // namespace glb
