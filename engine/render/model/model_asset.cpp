// Reading binary glTF files into ModelAssets, checked all the way: a file that
// is short, has the wrong magic, names a buffer it lacks or indexes past its
// vertices gives an error, never a read out of bounds.
#include "engine/render/model/model_asset.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/content_path.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace glb {

int ModelAsset::nodeIndex(std::string_view nodeName) const {
    // The first of several equal names wins. A node without a name in the file is found under the
    // one convert() gave it, such as "node 3".
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

const ModelClip* ModelAsset::clip(std::string_view clipName) const {
    // The pointer goes into `clips`, so it holds only while the asset lives and that list is
    // unchanged.
    for (const ModelClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

int ModelAsset::materialIndex(std::string_view materialName) const {
    // Empty entries are passed over, so a caller may use materials[index] without a null check.
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i] && materials[i]->name == materialName) return static_cast<int>(i);
    return -1;
}

int ModelAsset::triangleCount() const {
    // Counts what is placed, not what is stored: a mesh used by two nodes counts twice. Light
    // meshes are left out.
    int n = 0;
    for (const ModelNode& node : nodes)
        for (const ModelNode::Part& p : node.parts) n += p.mesh ? p.mesh->triangleCount() : 0;
    return n;
}

namespace {

// Carries the message from any depth of the reading helpers to readModelBytes(), which turns it
// into its error text and a null result.
struct ReadError {
    std::string text;
};

// Being noreturn, it can end a branch that has no value to return, as in indexAt().
[[noreturn]] void fail(std::string text) { throw ReadError{std::move(text)}; }

// An accessor's elements, bounds-checked against its buffer.
struct AccessorView {
    // Points into the parsed model's buffer without owning it, so a view must not outlive that
    // model. `stride` is in bytes from one element's start to the next.
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// 0 marks a type the reader does not know; view() turns it into an error.
int componentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Checks the whole chain from accessor to buffer view to buffer once, so that component() and
// indexAt() can read any element below `count` without checks of their own. `what` only names the
// accessor in messages.
AccessorView view(const tinygltf::Model& m, int index, const char* what) {
    const std::string label = std::string(what) + " accessor " + std::to_string(index);
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) fail(label + " does not exist");
    const tinygltf::Accessor& a = m.accessors[index];
    if (a.sparse.isSparse) fail(label + " is sparse (not supported)");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        fail(label + " has no buffer view");
    const tinygltf::BufferView& bv = m.bufferViews[a.bufferView];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size()))
        fail(label + ": buffer " + std::to_string(bv.buffer) + " is missing");
    const tinygltf::Buffer& buf = m.buffers[bv.buffer];
    AccessorView v;
    v.componentType = a.componentType;
    v.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    v.normalized = a.normalized;
    v.count = a.count;
    const int cs = componentSize(a.componentType);
    // tinygltf gives -1 components for an element type it does not know.
    if (cs == 0 || v.components <= 0) fail(label + " has an unknown element type");
    const std::size_t elem = static_cast<std::size_t>(cs) * v.components;
    // A byteStride of 0 means the elements lie tightly packed.
    v.stride = bv.byteStride ? bv.byteStride : elem;
    if (v.stride < elem) fail(label + ": stride smaller than an element");
    // Compared by subtraction, because offset plus length could wrap round for huge values; the
    // first test keeps the subtraction from going below zero.
    if (bv.byteOffset > buf.data.size() || bv.byteLength > buf.data.size() - bv.byteOffset)
        fail(label + ": buffer view runs past the end of buffer " + std::to_string(bv.buffer));
    // Keeps `room` below from wrapping.
    if (a.byteOffset > bv.byteLength) fail(label + ": offset past its buffer view");
    if (v.count > 0) {
        const std::size_t room = bv.byteLength - a.byteOffset;
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44. The first test bounds the count (44 / 16 + 1 = 3) so
        // that the product in the second cannot overflow.
        if (v.count > room / v.stride + 1 || (v.count - 1) * v.stride + elem > room)
            fail(label + ": " + std::to_string(v.count) + " elements do not fit in its buffer view");
    }
    v.data = buf.data.data() + bv.byteOffset + a.byteOffset;
    return v;
}

// One number of element `i` as a float. The caller keeps `i` below count and `c` below components.
// Values are copied out with memcpy because interleaved data need not be aligned for their type.
float component(const AccessorView& v, std::size_t i, int c) {
    const unsigned char* p = v.data + i * v.stride + static_cast<std::size_t>(c) * componentSize(v.componentType);
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? p[0] / 255.f : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto s = static_cast<int8_t>(p[0]);
            // Signed bytes reach -128, which would give about -1.008, so the result is held at -1.
            // The 16-bit case does the same.
            return v.normalized ? std::max(s / 127.f, -1.f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u; std::memcpy(&u, p, 2);
            return v.normalized ? u / 65535.f : u;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s; std::memcpy(&s, p, 2);
            return v.normalized ? std::max(s / 32767.f, -1.f) : s;
        }
        // 32-bit integers are converted as they stand, whether or not the accessor is normalized.
        // Above 2^24 a float cannot hold each of them exactly.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); return static_cast<float>(u); }
        case TINYGLTF_COMPONENT_TYPE_INT: { int32_t s; std::memcpy(&s, p, 4); return static_cast<float>(s); }
        default: return 0;
    }
}

// Kept apart from component() because a vertex number must stay exact, and a float loses large
// ones. Signed and float indices are refused.
uint32_t indexAt(const AccessorView& v, std::size_t i) {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t u; std::memcpy(&u, p, 2); return u; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); return u; }
        default: fail("indices are not unsigned integers");
    }
}

// Guards the fixed component numbers the callers read next: asking component() for the third
// number of a two-number element would read into the next one or past the end.
void expect(const AccessorView& v, int components, bool floatOnly, const std::string& what) {
    if (v.components != components) fail(what + " has " + std::to_string(v.components) + " components, expected " +
                                         std::to_string(components));
    if (floatOnly && v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) fail(what + " is not float");
}

// The file's frame to the game's: X mirrored.
Vec3 mirrored(Vec3 p) { return {-p.x, p.y, p.z}; }
// Mirroring X keeps the sense of turns about X and reverses those about Y and Z. A quarter turn
// about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quat mirrored(Quat q) { return {q.x, -q.y, -q.z, q.w}; }

std::shared_ptr<Texture> readImage(const tinygltf::Model& m, int textureIndex, const std::string& label) {
    // A negative index means the material has no texture, which is no error; a number that leads
    // nowhere is.
    if (textureIndex < 0) return nullptr;
    if (textureIndex >= static_cast<int>(m.textures.size())) fail(label + ": texture " + std::to_string(textureIndex) + " does not exist");
    const int source = m.textures[textureIndex].source;
    if (source < 0 || source >= static_cast<int>(m.images.size())) fail(label + ": texture has no image");
    const tinygltf::Image& img = m.images[source];
    const int comps = img.component;
    // The sizes are tested for being positive first, and the cast makes the product size_t, so a
    // large image cannot overflow int. Only 8-bit RGB or RGBA passes, which the copy below relies
    // on.
    if (img.width <= 0 || img.height <= 0 || img.bits != 8 || (comps != 3 && comps != 4) ||
        img.image.size() < static_cast<std::size_t>(img.width) * img.height * comps)
        fail(label + ": image \"" + img.name + "\" could not be decoded");
    std::vector<Color32> rows(static_cast<std::size_t>(img.width) * img.height);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const unsigned char* p = img.image.data() + i * comps;
        // RGB images get full alpha.
        rows[i] = {p[0], p[1], p[2], comps == 4 ? p[3] : static_cast<uint8_t>(255)};
    }
    auto t = Texture::fromTopDownRows(img.width, img.height, rows);
    if (t) t->setName(label + " image " + (img.name.empty() ? std::to_string(source) : img.name));
    return t;
}

// Builds a new Material for each one in the file, and a new Texture with it: two materials naming
// the same image do not share one. A colour factor without four numbers leaves the Material's
// default colour.
std::shared_ptr<Material> readMaterial(const tinygltf::Model& m, const tinygltf::Material& src, const std::string& label) {
    auto mat = std::make_shared<Material>();
    mat->name = src.name;
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
        mat->color = Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                           static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
    mat->mainTexture = readImage(m, pbr.baseColorTexture.index, label + " material \"" + src.name + "\"");
    // Rough surfaces have no highlight; a smooth one a strong, small one.
    const float rough = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.f, 1.f);
    // Falls off with the square of the smoothness: roughness 0 gives 0.6, 0.5 gives 0.15 and 1
    // gives 0.
    mat->specular = 0.6f * (1 - rough) * (1 - rough);
    float strength = 1;
    // The extension multiplies the emissive factor, which lets a glow go above 1; without it the
    // factor counts as it is.
    if (auto it = src.extensions.find("KHR_materials_emissive_strength"); it != src.extensions.end() &&
                                                                          it->second.Has("emissiveStrength"))
        strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
    if (src.emissiveFactor.size() == 3) {
        Color glow(static_cast<float>(src.emissiveFactor[0]) * strength, static_cast<float>(src.emissiveFactor[1]) * strength,
                   static_cast<float>(src.emissiveFactor[2]) * strength, 1);
        // Judged by the strongest channel after scaling, so a faint glow leaves the material lit
        // as usual.
        if (std::max({glow.r, glow.g, glow.b}) > 0.05f) {
            // A lamp: drawn in its glow colour whatever the light.
            mat->unlit = true;
            // Each channel is the glow, but at least a fifth of the base colour and at most 1. A
            // white surface with a glow of (2, 1, 0) becomes (1, 1, 0.2). Alpha stays that of the
            // base colour.
            mat->color = Color(std::min(1.f, std::max(glow.r, mat->color.r * 0.2f)),
                               std::min(1.f, std::max(glow.g, mat->color.g * 0.2f)),
                               std::min(1.f, std::max(glow.b, mat->color.b * 0.2f)), mat->color.a);
        }
    }
    // Any other alpha mode leaves the flag at its default.
    if (src.alphaMode == "BLEND") mat->transparent = true;
    return mat;
}

// Turns one glTF primitive into a Mesh with its material number. Positions come first because
// their count is the measure for everything else: other attributes must match it and indices must
// stay below it.
ModelNode::Part readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const std::string& label) {
    // -1 is tinygltf's value for a mode that was not set; triangles are the default in glTF.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) fail(label + ": a primitive is not triangles");
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) fail(label + ": a primitive has no positions");
    AccessorView p = view(m, pos->second, "POSITION");
    expect(p, 3, true, label + " positions");
    std::vector<MeshVertex> verts(p.count);
    for (std::size_t i = 0; i < p.count; ++i)
        verts[i].position = mirrored(Vec3{component(p, i, 0), component(p, i, 1), component(p, i, 2)});
    // An optional per-vertex attribute: `each(view, i)` for every vertex.
    auto attribute = [&](const char* name, int components, bool floatOnly, const char* what, auto&& each) {
        // A missing attribute is no error; the vertices then keep their initial values for it.
        auto it = prim.attributes.find(name);
        if (it == prim.attributes.end()) return;
        AccessorView v = view(m, it->second, name);
        expect(v, components, floatOnly, label + " " + what);
        // `each` writes to verts[i], so a longer list would run past the vertices.
        if (v.count != p.count) fail(label + ": " + what + " and positions differ in number");
        for (std::size_t i = 0; i < v.count; ++i) each(v, i);
    };
    attribute("NORMAL", 3, true, "normals", [&](const AccessorView& v, std::size_t i) {
        verts[i].normal = mirrored(Vec3{component(v, i, 0), component(v, i, 1), component(v, i, 2)});
    });
    attribute("TEXCOORD_0", 2, false, "texture coordinates", [&](const AccessorView& v, std::size_t i) {
        // The V axis is turned over: 0.25 in the file becomes 0.75.
        verts[i].uv = {component(v, i, 0), 1 - component(v, i, 1)};
    });
    std::vector<Color32> colors;
    // Handled without `attribute` because either three or four components are allowed here.
    if (auto c = prim.attributes.find("COLOR_0"); c != prim.attributes.end()) {
        AccessorView v = view(m, c->second, "COLOR_0");
        if (v.components != 3 && v.components != 4) fail(label + ": vertex colours are not RGB or RGBA");
        if (v.count != p.count) fail(label + ": vertex colours and positions differ in number");
        colors.resize(v.count);
        // Clamped before the cast, since a value above 1 would not fit a byte; 0.5 becomes 127.5
        // and rounds to 128.
        auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
        for (std::size_t i = 0; i < v.count; ++i)
            colors[i] = {byte(component(v, i, 0)), byte(component(v, i, 1)), byte(component(v, i, 2)),
                         v.components == 4 ? byte(component(v, i, 3)) : static_cast<uint8_t>(255)};
    }
    std::vector<uint32_t> indices;
    if (prim.indices >= 0) {
        AccessorView v = view(m, prim.indices, "indices");
        if (v.components != 1) fail(label + ": indices are not scalars");
        indices.resize(v.count);
        for (std::size_t i = 0; i < v.count; ++i) {
            indices[i] = indexAt(v, i);
            // Checked here although Mesh::create() checks too: there a bad index only leaves the
            // mesh empty, here it refuses the file and says which mesh is at fault.
            if (indices[i] >= p.count)
                fail(label + ": index " + std::to_string(indices[i]) + " past the " + std::to_string(p.count) + " vertices");
        }
    } else {
        // Without an index list each vertex is used once, in order, three to a triangle.
        indices.resize(p.count);
        for (std::size_t i = 0; i < p.count; ++i) indices[i] = static_cast<uint32_t>(i);
    }
    if (indices.size() % 3 != 0) fail(label + ": the index count is not a multiple of three");
    // The mirror turned every triangle round: turn it back.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    ModelNode::Part part;
    part.mesh = Mesh::create(std::move(verts), std::move(indices));
    if (!colors.empty()) part.mesh->setColors(std::move(colors));
    part.material = prim.material;
    // Only the upper end is an error. A negative number means no material, and Model::build()
    // gives such a part the default one.
    if (part.material >= static_cast<int>(m.materials.size())) fail(label + ": material " + std::to_string(part.material) + " does not exist");
    return part;
}

// A node's matrix (column-major) as translation, rotation and scale.
void decompose(const std::vector<double>& mx, ModelNode& node) {
    // The caller has made sure there are 16 numbers. Columns lie one after the other, so the
    // translation is in elements 12 to 14.
    auto at = [&](int col, int row) { return static_cast<float>(mx[col * 4 + row]); };
    node.translation = {at(3, 0), at(3, 1), at(3, 2)};
    Vec3 c0{at(0, 0), at(0, 1), at(0, 2)}, c1{at(1, 0), at(1, 1), at(1, 2)}, c2{at(2, 0), at(2, 1), at(2, 2)};
    node.scale = {length(c0), length(c1), length(c2)};
    // The columns are brought to length 1 so that only the rotation is left in them. A column of
    // length 0 is left alone, as dividing by it would give NaN.
    if (node.scale.x > 0) c0 = c0 / node.scale.x;
    if (node.scale.y > 0) c1 = c1 / node.scale.y;
    if (node.scale.z > 0) c2 = c2 / node.scale.z;
    const float tr = c0.x + c1.y + c2.z;
    Quat q;
    // Each branch divides by a different quaternion component, picked so that `s` is well away
    // from 0. The identity has trace 3, so s = 4 and w = 1. A half turn about Y has the diagonal
    // -1, 1, -1 and trace -1; it takes the Y branch, where s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1) * 2;
        q = {(c1.z - c2.y) / s, (c2.x - c0.z) / s, (c0.y - c1.x) / s, s / 4};
    } else if (c0.x > c1.y && c0.x > c2.z) {
        float s = std::sqrt(1 + c0.x - c1.y - c2.z) * 2;
        q = {s / 4, (c1.x + c0.y) / s, (c2.x + c0.z) / s, (c1.z - c2.y) / s};
    } else if (c1.y > c2.z) {
        float s = std::sqrt(1 + c1.y - c0.x - c2.z) * 2;
        q = {(c1.x + c0.y) / s, s / 4, (c2.y + c1.z) / s, (c2.x - c0.z) / s};
    } else {
        float s = std::sqrt(1 + c2.z - c0.x - c1.y) * 2;
        q = {(c2.x + c0.z) / s, (c2.y + c1.z) / s, s / 4, (c0.y - c1.x) / s};
    }
    // Still in the file's frame; convert() mirrors it together with the translation.
    node.rotation = q;
}

ModelClip readAnimation(const tinygltf::Model& m, const tinygltf::Animation& a, int index) {
    ModelClip clip;
    // Unnamed clips get a name from their place in the file, so play() can still reach them.
    clip.name = a.name.empty() ? "animation " + std::to_string(index) : a.name;
    for (const tinygltf::AnimationChannel& ch : a.channels) {
        // Morph weights have no counterpart among the channel paths, so such a channel is dropped
        // and the rest of the clip still plays.
        if (ch.target_path == "weights") continue;
        const std::string label = "animation \"" + clip.name + "\"";
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(m.nodes.size()))
            fail(label + ": a channel targets no node");
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size())) fail(label + ": a channel has no sampler");
        const tinygltf::AnimationSampler& s = a.samplers[ch.sampler];
        ModelChannel out;
        // The file's node number serves unchanged, because convert() keeps the nodes in file order
        // and Model::node() counts the same way.
        out.node = ch.target_node;
        if (ch.target_path == "translation") out.path = ModelChannelPath::Translation;
        else if (ch.target_path == "rotation") out.path = ModelChannelPath::Rotation;
        else if (ch.target_path == "scale") out.path = ModelChannelPath::Scale;
        else fail(label + ": unknown channel path \"" + ch.target_path + "\"");
        out.step = s.interpolation == "STEP";
        // A cubic clip is read without its tangents and, as `step` is false, played by blending
        // straight from key to key.
        const bool cubic = s.interpolation == "CUBICSPLINE";
        AccessorView in = view(m, s.input, "animation input");
        expect(in, 1, true, label + " key times");
        AccessorView val = view(m, s.output, "animation output");
        const int comps = out.path == ModelChannelPath::Rotation ? 4 : 3;
        // Rotations may be stored as normalized integers; translations and scales must be float.
        expect(val, comps, out.path != ModelChannelPath::Rotation, label + " key values");
        // Cubic keys have three values each, so 4 key times need 12 values. This also keeps `k`
        // below inside the values.
        if (val.count != in.count * (cubic ? 3 : 1)) fail(label + ": key times and values differ in number");
        for (std::size_t i = 0; i < in.count; ++i) {
            float t = component(in, i, 0);
            // sampleChannel() finds its keys by binary search, which needs sorted times. Equal
            // times are allowed; NaN and infinity are not.
            if (!std::isfinite(t) || (!out.times.empty() && t < out.times.back())) fail(label + ": key times do not rise");
            out.times.push_back(t);
            std::size_t k = cubic ? i * 3 + 1 : i;  // a cubic key's value sits between its tangents
            Vec4 v{component(val, k, 0), component(val, k, 1), component(val, k, 2), comps == 4 ? component(val, k, 3) : 0.f};
            if (out.path == ModelChannelPath::Rotation) {
                Quat q = mirrored(Quat{v.x, v.y, v.z, v.w});
                v = {q.x, q.y, q.z, q.w};
            } else if (out.path == ModelChannelPath::Translation) {
                // Scale keys need no change, as a mirror does not alter sizes along the axes.
                v.x = -v.x;
            }
            out.values.push_back(v);
        }
        // The clip lasts as long as its longest channel. With channels ending at 1.5 and 2 seconds
        // the length is 2, and the first holds its last value for the rest.
        if (!out.times.empty()) clip.length = std::max(clip.length, out.times.back());
        clip.channels.push_back(std::move(out));
    }
    return clip;
}

// Builds the asset from the parsed file. Materials, nodes and clips keep their file order, so the
// numbers by which parts, children and channels name them stay valid. Any fault in the file leaves
// through fail(), and the half-made asset is dropped.
std::shared_ptr<ModelAsset> convert(const tinygltf::Model& m, const std::string& label) {
    auto asset = std::make_shared<ModelAsset>();
    asset->name = label;
    for (const tinygltf::Material& src : m.materials) asset->materials.push_back(readMaterial(m, src, label));
    std::vector<std::vector<ModelNode::Part>> meshes;
    for (const tinygltf::Mesh& mesh : m.meshes) {
        std::vector<ModelNode::Part> parts;
        for (const tinygltf::Primitive& prim : mesh.primitives)
            parts.push_back(readPrimitive(m, prim, label + " mesh \"" + mesh.name + "\""));
        // Each mesh is converted once. Nodes naming the same one copy its parts, and these point
        // to the same Mesh objects.
        meshes.push_back(std::move(parts));
    }
    const int count = static_cast<int>(m.nodes.size());
    // All nodes exist before the loop, because a node may set the parent of one further down the
    // list.
    asset->nodes.resize(count);
    for (int i = 0; i < count; ++i) {
        const tinygltf::Node& src = m.nodes[i];
        ModelNode& node = asset->nodes[i];
        node.name = src.name.empty() ? "node " + std::to_string(i) : src.name;
        // The matrix goes first, so a translation, rotation or scale given by the node replaces
        // the part taken from it.
        if (src.matrix.size() == 16) decompose(src.matrix, node);
        if (src.translation.size() == 3)
            node.translation = {static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                                static_cast<float>(src.translation[2])};
        if (src.rotation.size() == 4)
            node.rotation = {static_cast<float>(src.rotation[0]), static_cast<float>(src.rotation[1]),
                             static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3])};
        if (src.scale.size() == 3)
            node.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]), static_cast<float>(src.scale[2])};
        // Mirrored once here, whichever way the pose was given. The scale is the same in both
        // frames.
        node.translation = mirrored(node.translation);
        node.rotation = mirrored(node.rotation);
        if (src.mesh >= 0) {
            if (src.mesh >= static_cast<int>(meshes.size())) fail(label + ": node \"" + node.name + "\" names a missing mesh");
            node.parts = meshes[src.mesh];
        }
        for (int c : src.children) {
            if (c < 0 || c >= count || c == i) fail(label + ": node \"" + node.name + "\" has a bad child");
            // Model::build() makes one object per node, and that object can hang under one parent
            // only.
            if (asset->nodes[c].parent >= 0 && asset->nodes[c].parent != i)
                fail(label + ": node " + std::to_string(c) + " has two parents");
            asset->nodes[c].parent = i;
            node.children.push_back(c);
        }
    }
    // A cycle would leave nodes with parents but no way down from a root.
    for (int i = 0; i < count; ++i) {
        // In a proper tree the way up from a node takes fewer steps than there are nodes, so going
        // over `count` proves a loop.
        int steps = 0;
        for (int p = asset->nodes[i].parent; p >= 0; p = asset->nodes[p].parent)
            if (++steps > count) fail(label + ": the node tree has a loop");
    }
    // A file that names no default scene shows its first one.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (sceneIndex < static_cast<int>(m.scenes.size())) {
        for (int r : m.scenes[sceneIndex].nodes) {
            // A root that also has a parent could be reached twice by Model::build(), once as a
            // root and once as a child.
            if (r < 0 || r >= count || asset->nodes[r].parent >= 0) fail(label + ": the scene names a bad root node");
            asset->roots.push_back(r);
        }
    } else {
        // A file without scenes shows all its trees: each node without a parent becomes a root.
        // With a scene, nodes outside it stay in the asset but no root leads to them.
        for (int i = 0; i < count; ++i)
            if (asset->nodes[i].parent < 0) asset->roots.push_back(i);
    }
    for (std::size_t i = 0; i < m.animations.size(); ++i)
        asset->clips.push_back(readAnimation(m, m.animations[i], static_cast<int>(i)));
    return asset;
}

}  // namespace

// Reads a whole model from memory: header checks, then the parser, then convert(). On failure the
// result is null and `error` says why. `label` becomes the asset's name and the start of most
// messages about its contents.
std::shared_ptr<ModelAsset> readModelBytes(const std::vector<unsigned char>& bytes, const std::string& label,
                                           std::string& error) {
    // The glTF binary header, checked before the parser sees the bytes.
    if (bytes.size() < 20) {
        // 20 bytes are the 12-byte file header and the 8-byte header of the first chunk.
        error = "too short for a binary glTF file";
        return nullptr;
    }
    // The numbers are little-endian in the file and copied as they lie, which fits a little-endian
    // machine.
    uint32_t magic, version, length;
    std::memcpy(&magic, bytes.data(), 4);
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&length, bytes.data() + 8, 4);
    if (magic != 0x46546C67u) {
        error = "not a binary glTF file (wrong magic)";
        return nullptr;
    }
    if (version != 2) {
        error = "glTF version " + std::to_string(version) + ", expected 2";
        return nullptr;
    }
    // The sizes must agree exactly, so a file with extra bytes at its end is refused too.
    if (length != bytes.size()) {
        error = "truncated: the header says " + std::to_string(length) + " bytes, the file has " +
                std::to_string(bytes.size());
        return nullptr;
    }
    tinygltf::TinyGLTF parser;
    // Everything a model needs is inside the file: no reading of other files.
    tinygltf::FsCallbacks noFiles{};
    noFiles.FileExists = [](const std::string&, void*) { return false; };
    noFiles.ExpandFilePath = [](const std::string& p, void*) { return p; };
    // The text ends up in `error`, so the log names the outside file the model asked for.
    noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err, const std::string& p, void*) {
        if (err) *err += "external file \"" + p + "\" is not allowed";
        return false;
    };
    noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; };
    parser.SetFsCallbacks(noFiles);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        // The cast loses nothing: the size was just found equal to the header's 32-bit length.
        ok = parser.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // Never left empty on failure, even when the parser gave no reason.
        error = err.empty() ? "not readable glTF" : err;
        return nullptr;
    }
    try {
        // The accessor views point into `model`, which lives until this returns. The asset keeps
        // copies of the vertices, indices and keys, so it does not need the parsed file
        // afterwards.
        return convert(model, label);
    } catch (const ReadError& e) {
        error = e.text;
    }
    return nullptr;
}

// Uses the path as the label, so messages about the contents name the file on disk.
std::shared_ptr<ModelAsset> readModelFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readModelBytes(bytes, path, error);
}

// Made at the first call and then shared by all who ask, so a change to it would show in every
// model that uses it. The `standIn` flag lets ModelAnimation stay silent about clips it lacks.
std::shared_ptr<ModelAsset> modelStandIn() {
    static std::shared_ptr<ModelAsset> box = [] {
        auto a = std::make_shared<ModelAsset>();
        a->name = "(missing model)";
        a->standIn = true;
        auto mat = std::make_shared<Material>();
        mat->color = Color(1, 0, 1, 1);
        mat->unlit = true;
        mat->name = "(missing model)";
        a->materials.push_back(mat);
        ModelNode node;
        node.name = "(missing model)";
        // The cube is centred on its origin, so half a unit up puts its underside level with the
        // model's object.
        node.translation = {0, 0.5f, 0};
        // 0 is the number of the one material added above.
        node.parts.push_back({Mesh::primitive(PrimitiveType::Cube), 0});
        a->nodes.push_back(std::move(node));
        a->roots.push_back(0);
        return a;
    }();
    return box;
}

// Gives the full model's meshes their light versions and returns how many were given. What does
// not fit is added to `problems` and the rest goes on, so a light file that fits in part is still
// used.
int attachLightModel(ModelAsset& full, const ModelAsset& light, std::string& problems) {
    auto materialName = [](const ModelAsset& a, int index) -> std::string {
        // A part without a valid material counts as having an empty name, so such parts on both
        // sides pair with each other.
        return index >= 0 && index < static_cast<int>(a.materials.size()) ? a.materials[index]->name : "";
    };
    int attached = 0;
    for (const ModelNode& ln : light.nodes) {
        if (ln.parts.empty()) continue;
        // Matched by name because the two files may number their nodes differently.
        const int i = full.nodeIndex(ln.name);
        if (i < 0) {
            problems += "node \"" + ln.name + "\" is not in the full model; ";
            continue;
        }
        // Part by part by material: the light part of each surface (a part
        // without one keeps drawing its full mesh).
        for (const ModelNode::Part& lp : ln.parts) {
            const std::string mat = materialName(light, lp.material);
            bool found = false;
            for (ModelNode::Part& fp : full.nodes[static_cast<std::size_t>(i)].parts)
                if (fp.mesh && lp.mesh && materialName(full, fp.material) == mat) {
                    // A light mesh without triangles is not attached, so the full mesh goes on
                    // being drawn, but it counts as found and is not reported. The Mesh itself
                    // gets the light version, so other nodes that share it draw it too.
                    if (lp.mesh->triangleCount() > 0) fp.mesh->setLight(lp.mesh), ++attached;
                    found = true;
                    break;
                }
            if (!found) problems += "node \"" + ln.name + "\" has no part of material \"" + mat + "\"; ";
        }
    }
    return attached;
}

// "models/tractor.glb" gives "models/tractor_lod.glb". The ending must be the very last part of
// the name; otherwise the result is empty and no light file is looked for.
std::string lightModelName(const std::string& name) {
    const std::size_t dot = name.rfind(".glb");
    if (dot == std::string::npos || dot + 4 != name.size()) return {};
    return name.substr(0, dot) + "_lod.glb";
}

namespace render {
namespace {
// Created at the first use. The cache holds its models until clearModelCache(), whether or not
// anything still shows them.
std::unordered_map<std::string, std::shared_ptr<ModelAsset>>& modelCache() {
    static std::unordered_map<std::string, std::shared_ptr<ModelAsset>> c;
    return c;
}
}  // namespace

// Loads a model once per name; later calls give the same asset, so its meshes and materials are
// shared between callers.
std::shared_ptr<ModelAsset> loadModelAsset(const std::string& name) {
    auto& c = modelCache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::string error;
    auto asset = readModelFile(resolveContentPath(name), error);
    if (!asset) {
        logError("content error: model \"" + name + "\": " + error);
        // A failure is not remembered, so the next call for this name reads the file and logs
        // again.
        return nullptr;
    }
    // The name asked for replaces the resolved path that readModelFile() put there.
    asset->name = name;
    // The light version beside it, when the model has one: its meshes go with
    // the full model's nodes of the same names.
    if (const std::string lightName = lightModelName(name); !lightName.empty()) {
        const std::string lightPath = resolveContentPath(lightName);
        std::error_code ec;
        // With `ec` the test does not throw; a path that cannot be examined counts as having no
        // light version.
        if (std::filesystem::exists(lightPath, ec)) {
            std::string problems;
            // A fault in the light file is only logged and the full model is still returned. The
            // light meshes live on after `light` is gone, because the full meshes share ownership
            // of them.
            if (auto light = readModelFile(lightPath, error); !light)
                logError("content error: model \"" + lightName + "\": " + error);
            else if (attachLightModel(*asset, *light, problems); !problems.empty())
                logError("content error: model \"" + lightName + "\": " + problems);
        }
    }
    c[name] = asset;
    return asset;
}

// Drops only the cache's own hold: a built Model keeps its asset through built_, and the next load
// of a name reads the file afresh.
void clearModelCache() { modelCache().clear(); }

}  // namespace render
}  // namespace glb
