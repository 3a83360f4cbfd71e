// libFuzzer target: the scene builder. The input is a scene file; it is parsed
// as outside JSON and built into a scene with every engine type registered,
// placing the prefabs of a small content folder ("box", "ring" placing
// "box"). Nothing may crash, hang or leak, whatever the bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/content/document.h"
#include "engine/content/json_read.h"
#include "engine/core/core.h"

namespace {

std::unique_ptr<glb::FileSceneSource> g_source;

void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    glb::logging::setEcho(false);
    glb::AppConfig config;
    config.contentDir = std::string(GLB_SOURCE_DIR) + "/content";
    glb::configureModules(config);
    glb::registerAllTypes();
    const auto dir = std::filesystem::temp_directory_path() / ("glb-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    writeFile(dir / "prefabs/box.json", R"({"name": "box", "children": [{"name": "lid", "position": [0, 1, 0]}]})");
    writeFile(dir / "prefabs/ring.json",
              R"({"name": "ring", "children": [{"prefab": "box", "repeat": {"count": 4, "step": [1, 0, 0]}}]})");
    g_source = std::make_unique<glb::FileSceneSource>(dir.string());
    g_source->setLogProblems(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glb::content_detail::Document doc;
    doc.file = "fuzz.json";
    std::string error;
    if (!glb::parseUntrustedJson(std::string_view(reinterpret_cast<const char*>(data), size), doc.json, error) ||
        !doc.json.is_object())
        return 0;
    glb::Scene scene("fuzz", 0);
    std::vector<glb::ContentProblem> problems;
    glb::content_detail::buildScene(scene, doc, *g_source, problems);
    return 0;
}
