// The render quality levels: the "render" section's "quality" setting
// ("low", "medium" or "high"; content/settings.json, the user's settings file
// wins). Without a setting the level is low: medium and high are too heavy for a
// software renderer on two cores until the level is picked from a measurement.
//   low     no shadow map, no multisampling
//   medium  a 1024-texel shadow map, 2x multisampling
//   high    a 2048-texel shadow map, 4x multisampling
#pragma once

#include <string_view>

namespace glb::render {

enum class Quality { Low, Medium, High };

struct QualityLevel {
    Quality quality = Quality::Low;
    int shadowMapSize = 0;  // 0: no sun shadows
    int samples = 1;        // multisampling of the 3D picture; 1: none
};

// The level a name gives; an unknown name is logged and gives low.
QualityLevel qualityLevel(std::string_view name);
// The level the settings ask for.
QualityLevel qualityFromSettings();

}  // namespace glb::render
