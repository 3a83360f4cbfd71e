// Models: binary glTF 2.0 files (content/models/*.glb) read into meshes,
// materials, a node tree and node animations, in the game's frame.
//
// The files are right-handed with the model's front toward +Z; a game point
// (x, y, z) is stored at (-x, y, z). Reading mirrors X back: positions,
// normals and translations (x, y, z) -> (-x, y, z), rotations (x, y, z, w) ->
// (x, -y, -z, w), and every triangle turned round (the mirror flips its
// winding). Texture v is turned to the engine's (v = 0 at the bottom row).
//
// What is read: triangle primitives with POSITION, NORMAL, TEXCOORD_0 and
// COLOR_0 (the baked shading, multiplying the material colour); materials'
// base colour factor and texture, roughness (as the highlight strength),
// emission (emissive parts are drawn unlit in their glow colour) and blended
// alpha; node names, translation/rotation/scale; animation channels on
// translation, rotation and scale (linear or step).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace glb {

class Mesh;
class Material;

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 translation{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    // One mesh per primitive, each with the index of its material (-1: default).
    struct Part {
        std::shared_ptr<Mesh> mesh;
        int material = -1;
    };
    std::vector<Part> parts;
};

enum class ModelChannelPath { Translation, Rotation, Scale };

struct ModelChannel {
    int node = -1;
    ModelChannelPath path = ModelChannelPath::Translation;
    bool step = false;
    std::vector<float> times;   // rising
    std::vector<Vec4> values;   // xyz (and w for rotations), already in the game's frame
};

struct ModelClip {
    std::string name;
    float length = 0;
    std::vector<ModelChannel> channels;
};

class ModelAsset {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the nodes of the file's scene
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<ModelClip> clips;
    bool standIn = false;  // the magenta box drawn for a model that could not be read

    int nodeIndex(std::string_view nodeName) const;
    const ModelClip* clip(std::string_view clipName) const;
    int materialIndex(std::string_view materialName) const;
    int triangleCount() const;
};

// Reads a .glb file; null with `error` saying what is wrong (never throws).
std::shared_ptr<ModelAsset> readModelFile(const std::string& path, std::string& error);
// The same from bytes in memory (`label` names them in errors).
std::shared_ptr<ModelAsset> readModelBytes(const std::vector<unsigned char>& bytes, const std::string& label,
                                           std::string& error);
// A one-node magenta box standing in for a model that could not be read.
std::shared_ptr<ModelAsset> modelStandIn();

// Gives the full model's meshes the light ones of the nodes of the same names
// in `light`, part by part by material name (a light node not in the full
// model, or a part whose material the full node lacks, is left out and said
// in `problems`). The count of meshes given one.
int attachLightModel(ModelAsset& full, const ModelAsset& light, std::string& problems);
// "models/tree_oak.glb" -> "models/tree_oak_lod.glb" (empty for a name not ending in .glb).
std::string lightModelName(const std::string& name);

namespace render {
// Cached by content name ("models/tractor.glb"); a file that cannot be read is
// logged as a content error naming it and gives null (not cached, so a
// fixed file loads later). A model's light version ("models/tractor_lod.glb")
// is read with it when there is one; a bad light file is logged and the full
// model drawn alone.
std::shared_ptr<ModelAsset> loadModelAsset(const std::string& name);
void clearModelCache();
}  // namespace render

}  // namespace glb
