// Lights. Up to 8 lights light a frame (directional ones first, then the
// brightest); a disabled component or an inactive object gives no light.
//
// Scene fields of Light:
//   "lightType"  "directional" | "point" | "spot"  (default "directional");
//                named so, since "type" names the component in scene files
//   "color"      (default white)
//   "intensity"  multiplies the colour (default 1)
//   "range"      world units, point and spot lights (default 10)
//   "spotAngle"  full cone angle in degrees, spot lights (default 30)
// A directional light shines along its object's forward axis, a spot light
// from its position along forward.
#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/color.h"

namespace glb {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;

    // Bindable: "setIntensity" (float, for a slider) and "toggle" (switches the component).
    void setIntensity(float v) { intensity = v; }
    void toggle() { setEnabled(!enabled()); }

    void onEnable() override;
    void onDisable() override;
    static void describe(Schema<Light>& s);

    int worldIndex = -1;  // renderer use
};

}  // namespace glb
