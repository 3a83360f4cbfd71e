// Materials: how a surface looks. A material asset is shared by every renderer
// that names it (changing it changes them all); Renderer::material() gives a
// renderer its own copy instead.
//
// Material files (content/materials/*.json), every key optional:
//   { "color": "#FF0000" or [1, 0, 0, 1],  "texture": "textures/ground.png",
//     "tintColor": [1, 1, 1, 1],  "tiling": [1, 1],  "offset": [0, 0],
//     "unlit": false,  "transparent": false,  "blend": "alpha" | "additive",
//     "specular": 0.25,  "perPixel": false,  "scroll": [0, 0] }
// "scroll" moves the texture by that much a second (water, drifting mist).
// A material may also be written inline in a scene, as the JSON text itself
// (a string starting with "{"); renderers naming the same text share it.
// Built in: "default" (white, lit), "unlit", "particle" (additive, soft round
// dot) and "color:#RRGGBB[AA]" (a lit material of that colour).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace glb {

class Texture;

enum class BlendMode { Alpha, Additive };

class Material {
public:
    Material() = default;
    // A copy with its own values (the texture itself stays shared).
    std::shared_ptr<Material> clone() const;
    // Reads a material file (see above); bad keys are logged and skipped, an
    // unreadable file gives null.
    static std::shared_ptr<Material> loadJson(const std::string& path);
    static std::shared_ptr<Material> fromJsonText(std::string_view text, const std::string& name);

    Color color = Color::white();      // "_Color"
    Color tintColor = Color::white();  // "_TintColor", multiplies color
    std::shared_ptr<Texture> mainTexture;  // "_MainTex"; null = white
    Vec2 tiling{1, 1};                 // texture coordinate scale
    Vec2 offset{0, 0};                 // and offset
    Vec2 scroll{0, 0};                 // offset added each second (moving water)
    bool unlit = false;                // ignores lights and ambient
    bool transparent = false;          // drawn after opaque surfaces, blended, no depth write
    BlendMode blend = BlendMode::Alpha;
    float specular = 0.25f;            // highlight strength, 0 = matte
    // Lighting worked out per pixel rather than per vertex: smoother point
    // and spot light pools on large, coarse surfaces (grounds), at a cost.
    bool perPixel = false;
    std::string name;

    // By shader property name: "_Color", "_TintColor", "_MainTex". Unknown
    // names are logged and ignored (getters give white / null).
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> tex);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    bool hasProperty(std::string_view property) const;

    // The colour the surface is drawn with (color x tintColor).
    Color finalColor() const { return color * tintColor; }
};

}  // namespace glb
