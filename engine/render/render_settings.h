// RenderSettings: per-scene look, one per scene (the active scene's wins over
// the kept-across-scenes scene's; without one the defaults below apply).
//
// Scene fields:
//   "ambientColor"  light everywhere, added to the lights (default [0.25, 0.25, 0.28])
//   "fog"           on/off (default false)
//   "fogMode"       "linear" | "exp" | "exp2" (default "exp2")
//   "fogColor"      (default grey)
//   "fogDensity"    for exp and exp2 (default 0.01)
//   "fogStart", "fogEnd"  for linear, distance from the camera (default 0, 300)
//   "skyTop", "skyBottom" the sky gradient of cameras that clear to the sky
//   "sunDisc"       the sun's disc and glow in that sky, where the sun light
//                   (tagged "dir", else the strongest directional) comes from (default false)
//   "cloudCover"    clouds in that sky, 0 none .. 1 overcast (default 0)
//   "cloudDrift"    their drift in sky-texture widths a second, [x, z] (default [0.004, 0.002])
#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/color.h"

namespace glb {

enum class FogMode { Linear, Exp, Exp2 };

class RenderSettings : public Component {
public:
    Color ambientColor{0.25f, 0.25f, 0.28f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Exp2;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;
    Color skyTop{0.30f, 0.50f, 0.85f, 1};
    Color skyBottom{0.75f, 0.85f, 0.95f, 1};
    bool sunDisc = false;
    float cloudCover = 0;
    Vec2 cloudDrift{0.004f, 0.002f};

    // The settings in force: the active scene's, else the kept scene's, else defaults.
    static const RenderSettings& current();

    static void describe(Schema<RenderSettings>& s);
};

}  // namespace glb
