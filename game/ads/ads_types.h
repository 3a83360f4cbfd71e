// The component types of the ads manager and its start-up helpers.
#pragma once

namespace glb {

void registerAdsTypes();

}  // namespace glb
