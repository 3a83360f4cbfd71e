// Renderers: components that draw something with materials. MeshRenderer
// draws a mesh (a primitive by name, or one made in code).
//
// Scene fields of MeshRenderer:
//   "mesh"      "cube" | "sphere" | "cylinder" | "capsule" | "plane" | "quad" | "none"  (default "cube")
//   "material"  a material asset: "materials/red.json", "default", "color:#FF8800", ...
//   "materials" an array of them (slot 0 is what "material" names); a mesh is
//               drawn with slot 0, the others are kept for code that reads
//               and changes them (liveries set the texture of several slots)
//   "color"     per-renderer tint, multiplies the material's colour (default white)
//   "texture"   per-renderer main texture, replaces the material's (default none)
//   "enabled"   the component's on/off flag, as for every component
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace glb {

class Renderer : public Component {
public:
    std::vector<Asset<Material>> materials;
    Color color = Color::white();
    Asset<Texture> texture;

    int materialCount() const { return materials.empty() ? 1 : static_cast<int>(materials.size()); }
    // The shared material of a slot (the built-in default when the slot is
    // empty or out of range; out of range is logged).
    std::shared_ptr<Material> sharedMaterial(int slot = 0) const;
    // Replaces the shared material of a slot (growing the list), dropping
    // this renderer's private copy of it.
    void setSharedMaterial(std::shared_ptr<Material> m, int slot = 0);
    // This renderer's own copy of a slot's material, made from the shared one
    // on the first call; later changes to it touch this renderer only.
    Material& material(int slot = 0);
    // What a slot draws with: the private copy when there is one, else the shared one.
    const Material& drawMaterial(int slot = 0) const;
    bool hasPrivateMaterial(int slot = 0) const;
    // The built-in material an empty slot stands for ("default"; particles
    // use "particle", trails "unlit").
    virtual const char* defaultMaterialName() const { return "default"; }

    static void describe(Schema<Renderer>& s);

private:
    std::vector<std::shared_ptr<Material>> instances_;
};

class MeshRenderer : public Renderer {
public:
    PrimitiveType mesh = PrimitiveType::Cube;

    // A mesh made in code, drawn instead of the primitive (null: the primitive).
    void setMesh(std::shared_ptr<Mesh> m) { custom_ = std::move(m); }
    // What is drawn: the custom mesh or the primitive (null for "none").
    const std::shared_ptr<Mesh>& meshData() const;

    void onEnable() override;
    void onDisable() override;
    static void describe(Schema<MeshRenderer>& s);

    // ---- renderer use ----
    int worldIndex = -1;

private:
    std::shared_ptr<Mesh> custom_;
    mutable std::shared_ptr<Mesh> primitive_;
    mutable PrimitiveType primitiveType_ = PrimitiveType::None;
};

}  // namespace glb
