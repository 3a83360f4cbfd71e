// Model files: every model the game ships reads with its named nodes, its
// animations and its triangle budget; the file's frame turns into the game's
// (X mirrored, winding and texture v turned); broken files give an error,
// never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model/model_asset.h"

namespace glb {
namespace {

const std::string kContent = std::string(GLB_SOURCE_DIR) + "/content/";

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lowest byte goes first, whatever the machine's own order: 2 becomes the bytes 2, 0, 0, 0.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A binary glTF of the JSON text and the binary chunk, both padded to four bytes.
std::vector<unsigned char> makeGlb(std::string json, std::vector<unsigned char> bin) {
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back(0);
    std::vector<unsigned char> out;
    put32(out, 0x46546C67u);
    put32(out, 2);
    // The total counts the 12-byte header and 8 bytes ahead of each chunk, using the padded sizes.
    // A JSON text of 40 bytes with no binary chunk gives 12 + 8 + 40 = 60.
    put32(out, static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    put32(out, static_cast<uint32_t>(json.size()));
    put32(out, 0x4E4F534Au);
    out.insert(out.end(), json.begin(), json.end());
    // An empty binary part leaves the whole chunk out, its 8-byte head included; the case without
    // a binary chunk in the broken-file test needs exactly that.
    if (!bin.empty()) {
        put32(out, static_cast<uint32_t>(bin.size()));
        put32(out, 0x004E4942u);
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}

// Callers name the type, as in append<float>, so that a plain 1 in the list is stored with the
// width the accessor declares. The bytes are copied in the machine's own order, which must be
// little-endian to suit the format.
template <class T>
void append(std::vector<unsigned char>& bin, std::initializer_list<T> values) {
    for (T v : values) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bin.insert(bin.end(), b, b + sizeof(T));
    }
}

// One triangle on a node "Tri" turned and moved, with normals, texture
// coordinates and vertex colours; `indices` are its three indices.
std::vector<unsigned char> triangleFile(std::initializer_list<uint16_t> indices = {0, 1, 2},
                                        int indexBuffer = 0) {
    // The order and sizes of these blocks are repeated by hand as offsets in the JSON below: 36 +
    // 36 + 24 + 12 = 108, where the indices start. A change to one block moves all the offsets
    // after it.
    std::vector<unsigned char> bin;
    append<float>(bin, {1, 0, 0, 0, 1, 0, 0, 0, 1});    // positions, 36 bytes
    append<float>(bin, {0, 0, 1, 0, 0, 1, 0, 0, 1});    // normals (+Z in the file), 36
    append<float>(bin, {0, 0, 1, 0, 0, 0.25f});         // uvs, 24
    append<uint8_t>(bin, {255, 0, 0, 255, 128, 128, 128, 255, 0, 0, 255, 255});  // colours, 12
    // The lengths that depend on the indices are computed, so a list of two or three still
    // describes itself correctly: three indices make a buffer of 108 + 6 = 114 bytes. An
    // indexBuffer other than 0 names a buffer that the file does not have.
    append<uint16_t>(bin, indices);                      // 6
    const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Tri","mesh":0,"translation":[2,3,4],"rotation":[0,0.7071068,0,0.7071068]}],
      "meshes":[{"name":"tri","primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"TEXCOORD_0":2,"COLOR_0":3},
        "indices":4,"material":0}]}],
      "materials":[{"name":"Paint","pbrMetallicRoughness":{"baseColorFactor":[0.5,0.5,1,1],"roughnessFactor":1}}],
      "buffers":[{"byteLength":)" + std::to_string(108 + 2 * indices.size()) + R"(}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},
        {"buffer":0,"byteOffset":72,"byteLength":24},{"buffer":0,"byteOffset":96,"byteLength":12},
        {"buffer":)" + std::to_string(indexBuffer) + R"(,"byteOffset":108,"byteLength":)" + std::to_string(2 * indices.size()) + R"(}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,1]},
        {"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},
        {"bufferView":2,"componentType":5126,"count":3,"type":"VEC2"},
        {"bufferView":3,"componentType":5121,"normalized":true,"count":3,"type":"VEC4"},
        {"bufferView":4,"componentType":5123,"count":)" + std::to_string(indices.size()) + R"(,"type":"SCALAR"}]})";
    // Padding brings 114 bytes to 116 in the chunk while the JSON still says 114; the format
    // allows a chunk to be up to three bytes longer than its buffer.
    return makeGlb(json, bin);
}

TEST(ModelFiles, EveryShippedModelReadsWithItsNodesAnimationsAndBudget) {
    std::ifstream in(kContent + "models/models.json");
    ASSERT_TRUE(in) << "no manifest";
    const auto manifest = nlohmann::json::parse(in);
    // Without a lower limit, an empty manifest would pass the loop below without reading a single
    // model.
    ASSERT_GE(manifest["models"].size(), 30u);
    for (const auto& [key, entry] : manifest["models"].items()) {
        SCOPED_TRACE(key);
        std::string error;
        auto model = readModelFile(kContent + entry["file"].get<std::string>(), error);
        ASSERT_TRUE(model) << error;
        EXPECT_FALSE(model->standIn);
        // nodeIndex gives a negative number for a name it does not find, so any index from 0 up
        // means the node is there.
        for (const auto& name : entry["nodes"]) EXPECT_GE(model->nodeIndex(name.get<std::string>()), 0) << name;
        for (const auto& name : entry["animations"]) {
            const ModelClip* clip = model->clip(name.get<std::string>());
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_GT(clip->length, 0) << name;
            EXPECT_FALSE(clip->channels.empty()) << name;
        }
        const int tris = model->triangleCount();
        EXPECT_LE(tris, entry["budget"].get<int>());
        // The budget is an upper limit, but this count has to match exactly, so a model exported
        // again with other geometry also needs its manifest entry updated.
        EXPECT_EQ(tris, entry["triangles"].get<int>());
        // A single root is required before roots[0] is read on the next line.
        ASSERT_EQ(model->roots.size(), 1u);
        EXPECT_EQ(model->nodes[model->roots[0]].name, entry["root"].get<std::string>());
        if (entry.contains("livery")) {
            const int paint = model->materialIndex(entry["livery"]["material"].get<std::string>());
            // The index is used directly on the next line, so a missing paint material has to end
            // the test here.
            ASSERT_GE(paint, 0);
            EXPECT_TRUE(model->materials[paint]->mainTexture) << "the paint material has no texture to swap";
        }
    }
}

// The light versions drawn at the low level and far off: each is lighter than
// its model, within its own budget, has the nodes game code looks up, and
// every one of its surfaces finds the full model's part it stands in for.
TEST(ModelFiles, EveryLightVersionIsLighterAndFitsItsModel) {
    std::ifstream in(kContent + "models/models.json");
    ASSERT_TRUE(in) << "no manifest";
    const auto manifest = nlohmann::json::parse(in);
    int lights = 0;
    for (const auto& [key, entry] : manifest["models"].items()) {
        // Models without a light version are skipped. The count checked at the end keeps the test
        // from passing when the manifest lists hardly any.
        if (!entry.contains("light")) continue;
        SCOPED_TRACE(key);
        ++lights;
        const auto& light = entry["light"];
        // The manifest's path must equal the one derived from the full model's name, so that the
        // two ways of finding the light file agree.
        EXPECT_EQ(light["file"].get<std::string>(), lightModelName(entry["file"].get<std::string>()));
        std::string error;
        auto full = readModelFile(kContent + entry["file"].get<std::string>(), error);
        auto lod = readModelFile(kContent + light["file"].get<std::string>(), error);
        ASSERT_TRUE(full && lod) << error;
        for (const auto& name : entry["nodes"]) EXPECT_GE(lod->nodeIndex(name.get<std::string>()), 0) << name;
        const int tris = lod->triangleCount();
        EXPECT_EQ(tris, light["triangles"].get<int>());
        EXPECT_LE(tris, light["budget"].get<int>());
        // The light version must stay under three quarters, in whole numbers: a model of 1000
        // triangles allows at most 749.
        EXPECT_LT(tris, full->triangleCount() * 3 / 4) << "not worth a second file";
        std::string problems;
        int parts = 0;
        for (const ModelNode& n : lod->nodes) parts += static_cast<int>(n.parts.size());
        // The call returns how many parts it attached. When that equals the light model's parts
        // over all its nodes, none was left without a counterpart.
        EXPECT_EQ(attachLightModel(*full, *lod, problems), parts);
        EXPECT_EQ(problems, "");
    }
    EXPECT_GE(lights, 5) << "the crops, the trees, the fence and the big vehicles have light versions";
}

// A light file that does not fit its model leaves the model as it is.
TEST(ModelFiles, ALightVersionAttachesByNodeAndMaterialName) {
    // Builds a model in memory with one node, one material and one triangle, so that a case
    // differs from the full model in just a node name or a material name.
    auto asset = [](std::string node, std::string material) {
        auto a = std::make_shared<ModelAsset>();
        auto m = std::make_shared<Material>();
        m->name = material;
        a->materials.push_back(m);
        ModelNode n;
        n.name = std::move(node);
        n.parts.push_back({Mesh::create({{{0, 0, 0}, {0, 1, 0}, {0, 0}}, {{1, 0, 0}, {0, 1, 0}, {1, 0}},
                                         {{0, 0, 1}, {0, 1, 0}, {0, 1}}},
                                        {0, 1, 2}),
                           0});
        a->nodes.push_back(std::move(n));
        a->roots.push_back(0);
        return a;
    };
    struct Case {
        const char* node;
        const char* material;
        int attached;
        const char* problem;
    } cases[] = {
        {"Body", "Paint", 1, ""},
        {"Wheel", "Paint", 0, "node \"Wheel\" is not in the full model; "},
        {"Body", "Glass", 0, "node \"Body\" has no part of material \"Glass\"; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + c.material);
        auto full = asset("Body", "Paint");
        auto light = asset(c.node, c.material);
        std::string problems;
        EXPECT_EQ(attachLightModel(*full, *light, problems), c.attached);
        // The text is compared whole. A message ends in "; " so that several can follow one
        // another in the same string.
        EXPECT_EQ(problems, c.problem);
        // The full model's mesh gains a light mesh in the matching case alone; in the two failing
        // cases it must be left as it was.
        EXPECT_EQ(full->nodes[0].parts[0].mesh->light() != nullptr, c.attached == 1);
    }
    // The light name puts "_lod" before the extension. A path ending in .gltf has no light name
    // and gives an empty one.
    EXPECT_EQ(lightModelName("models/tree_oak.glb"), "models/tree_oak_lod.glb");
    EXPECT_EQ(lightModelName("models/tree_oak.gltf"), "");
}

TEST(ModelFiles, TheVehiclesWheelsSitOnTheGameSidesTheirNamesSay) {
    // The file stores the game's +X at -X: after reading, the right wheels
    // are at +X, the front wheels ahead (+Z) of the rear ones.
    for (const char* file : {"models/tractor.glb", "models/harvester.glb"}) {
        SCOPED_TRACE(file);
        std::string error;
        auto m = readModelFile(kContent + file, error);
        ASSERT_TRUE(m) << error;
        // Adds up the translations from the wheel to the root, where the parent index turns
        // negative. For a missing node the loop does not run and the position stays zero, which
        // then fails the side checks too.
        auto at = [&](const char* name) {
            int i = m->nodeIndex(name);
            EXPECT_GE(i, 0) << name;
            Vec3 p{};
            for (; i >= 0; i = m->nodes[i].parent) p = p + m->nodes[i].translation;  // no turned parents above wheels
            return p;
        };
        const Vec3 fr = at("WheelFR"), fl = at("WheelFL"), rr = at("WheelRR");
        // The margin of 0.3 on both sides asks for wheels clearly off the centre line, so a model
        // with its sides swapped or its wheels all in the middle fails.
        EXPECT_GT(fr.x, 0.3f);
        EXPECT_LT(fl.x, -0.3f);
        EXPECT_GT(fr.z, rr.z);
    }
}

TEST(ModelFiles, TheFilesFrameTurnsIntoTheGames) {
    std::string error;
    auto m = readModelBytes(triangleFile(), "triangle", error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->nodes.size(), 1u);
    const ModelNode& n = m->nodes[0];
    EXPECT_EQ(n.name, "Tri");
    // The file says (2, 3, 4); mirroring X changes the sign of the 2 and leaves the height alone.
    EXPECT_FLOAT_EQ(n.translation.x, -2);
    EXPECT_FLOAT_EQ(n.translation.y, 3);
    EXPECT_FLOAT_EQ(n.rotation.y, -0.7071068f);  // a quarter turn about Y runs the other way
    EXPECT_FLOAT_EQ(n.rotation.w, 0.7071068f);
    ASSERT_EQ(n.parts.size(), 1u);
    const Mesh& mesh = *n.parts[0].mesh;
    ASSERT_EQ(mesh.vertices().size(), 3u);
    // The vertices keep the file's order, so the first is still (1, 0, 0), now mirrored to x = -1.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].position.x, -1);
    EXPECT_FLOAT_EQ(mesh.vertices()[2].uv.y, 0.75f);  // v = 0 at the image's top row becomes v = 1
    // The winding is turned: the face's front (index order) stays on the
    // side its normal points to.
    auto idx = mesh.indices();
    ASSERT_EQ(idx.size(), 3u);
    const Vec3 a = mesh.vertices()[idx[0]].position, b = mesh.vertices()[idx[1]].position,
               c = mesh.vertices()[idx[2]].position;
    // Mirroring alone would turn the face round: with the file's index order the mirrored corners
    // give a cross product of (1, -1, -1), whose dot with the normal (0, 0, 1) is -1. Swapping two
    // indices makes it 1.
    EXPECT_GT(dot(cross(b - a, c - a), mesh.vertices()[0].normal), 0);
    ASSERT_EQ(mesh.colors().size(), 3u);
    // The second vertex was stored with a red of 128, and vertex colours stay bytes, with no
    // change of scale.
    EXPECT_EQ(mesh.colors()[1].r, 128);
    ASSERT_EQ(m->materials.size(), 1u);
    EXPECT_EQ(m->materials[0]->name, "Paint");
    EXPECT_FLOAT_EQ(m->materials[0]->specular, 0);  // fully rough: no highlight
    EXPECT_EQ(m->materialIndex("Paint"), 0);
}

TEST(ModelFiles, BrokenFilesGiveAnErrorNotACrash) {
    const auto good = fileBytes(kContent + "models/fence.glb");
    // The header and the start of the JSON text must lie inside the file, since the damage below
    // writes up to byte 36.
    ASSERT_GT(good.size(), 100u);
    auto truncated = good;
    // The header still states the full length, so the reader can see that half of the bytes are
    // missing.
    truncated.resize(good.size() / 2);
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    auto badJson = good;
    // The JSON text begins at byte 20, after the 12-byte header and the 8 bytes ahead of the
    // chunk. Overwriting its first 16 bytes leaves every length right and breaks only the text.
    std::memset(badJson.data() + 20, '{', 16);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "too short"},
        {"truncated", truncated, "truncated"},
        {"wrong magic", wrongMagic, "magic"},
        {"broken JSON", badJson, ""},
        {"missing buffer", triangleFile({0, 1, 2}, 3), "buffer 3 is missing"},
        {"index past the vertices", triangleFile({0, 1, 7}), "index 7"},
        {"not whole triangles", triangleFile({0, 1}), "multiple of three"},
        {"no binary chunk", makeGlb(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":64}]})", {}), ""},
        {"external file", makeGlb(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"/etc/passwd"}]})", {}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(readModelBytes(c.bytes, "fixture", error));
        // Some cases expect no particular words, and an empty search text is found in any string.
        // This check makes sure that they still report something.
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(readModelFile(kContent + "models/no_such_model.glb", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace glb
