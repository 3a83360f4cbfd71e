// Internal to the content layer: a parsed JSON file and the builder that turns
// scene and prefab documents into objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content.h"

namespace glb {
class SceneObject;
}

namespace glb::content_detail {

struct Document {
    std::string file;
    nlohmann::json json;
};

// Reads and parses a file; null with a problem on failure.
std::shared_ptr<const Document> readDocument(const std::string& path, std::vector<ContentProblem>& problems);

// A prepared scene: its document and the prefab files it names, already parsed.
struct PreparedScene {
    std::string name;
    std::shared_ptr<const Document> doc;
    std::vector<ContentProblem> problems;  // found while preparing (missing prefab files, ...)
};

// Every prefab name a document mentions ({"prefab": n} entries and "prefab:n" values).
void collectPrefabNames(const nlohmann::json& j, std::vector<std::string>& out);

// Makes the objects of `doc` in `scene`; prefabs come from `source`.
void buildScene(Scene& scene, const Document& doc, FileSceneSource& source, std::vector<ContentProblem>& problems);
// Makes one prefab's template under scene.templates(); null when it cannot be made.
SceneObject* buildPrefabTemplate(Scene& scene, const std::string& name, FileSceneSource& source,
                                 std::vector<ContentProblem>& problems);

}  // namespace glb::content_detail
