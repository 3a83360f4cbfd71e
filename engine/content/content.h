// Scene and prefab files (JSON) -> live scenes, and the content check.
//
// A content folder holds build.json ({"scenes": ["splash", "nxt", ...]}, the
// build order: positions matter), scenes/<name>.json and prefabs/<name>.json.
//
//   { "objects": [
//     { "name": "GameManager", "tag": "Untagged", "layer": 0, "active": true,
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "gameScript", "enabled": true, "timer": "/Canvas/HUD/Timer" } ],
//       "children": [ ... ] },
//     { "prefab": "tractor", "name": "Player", "position": [0, 0, 5] },
//     { "name": "Piece", "repeat": { "count": [20, 11], "step": [1.5, 0, 1.5] } } ] }
//
// Entries: every key is optional. "position" is local, "rotation" is Euler
// degrees (Z, then X, then Y), "scale" is [x, y, z] or one number. A
// component entry names its registered type and sets fields by name; fields
// left out keep the type's defaults. Values: numbers, true/false, strings,
// [x, y(, z(, w))] vectors, colours as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)",
// enums by name, lists, bindings {"target": path, "op": "Type.op", "arg": v}.
// References are paths from the scene root ("/Canvas/HUD"), "prefab:NAME"
// for a prefab's template, or "" / null for none; a reference to a component
// names the object and the field's type picks the component. A reference
// may name an object that comes later in the file.
//
// Prefabs: one root object, as {"name": ..., ...} or {"objects": [ one ]};
// paths inside start at the prefab's root ("/tractor/Wheel"). A placement
// ({"prefab": name}) copies it (references inside are remapped to the copy),
// then applies the placement's keys: its components set fields on the
// prefab's components of the same type (the n-th entry of a type the n-th
// component), a child entry naming an existing child overrides that child,
// any other adds one. Prefabs may place prefabs; a cycle is a problem.
//
// "repeat": {"count": N, "step": [x, y, z]} makes N copies, each one step
// further; a count [nx, nz] lays a grid along X and Z, [nx, ny, nz] along X,
// Y and Z, spaced by the step's components. Copies start at the entry's
// position and all have the entry's name.
//
// Bad content never crashes the game: every problem (broken JSON, unknown
// type or field, a value of the wrong kind, an unresolved reference, an empty
// required reference, a missing prefab) is logged with the file and the object
// path, the offending part is skipped and the rest of the scene is built.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_manager.h"

namespace glb {

class Scene;

struct ContentProblem {
    std::string file;     // the scene, prefab or build file
    std::string object;   // object path ("/Canvas/Pause"), "" for the file as a whole
    std::string message;

    // "file: /object: message"
    std::string text() const;
};

namespace content_detail {
struct Document;
}

// Scenes from a content folder. prepare() reads and parses the scene file and
// the prefab files it names (on any thread); instantiate() makes the objects
// (main thread). Parsed prefab files are kept for the rest of the run.
class FileSceneSource : public SceneSource {
public:
    explicit FileSceneSource(std::string contentDir);
    ~FileSceneSource() override;

    std::shared_ptr<const void> prepare(const std::string& name) override;
    bool instantiate(Scene& scene, const std::shared_ptr<const void>& prepared) override;

    const std::string& contentDir() const { return dir_; }
    std::string scenePath(const std::string& name) const;
    std::string prefabPath(const std::string& name) const;

    // The problems of the last prepare and instantiate (each also logged).
    std::vector<ContentProblem> lastProblems() const;
    // Whether problems are logged as they are found (on by default; the content check turns it off).
    void setLogProblems(bool on) { logProblems_ = on; }

    // The parsed prefab file, or null with the problem recorded (thread-safe).
    std::shared_ptr<const content_detail::Document> prefab(const std::string& name,
                                                           std::vector<ContentProblem>& problems);

private:
    void report(std::vector<ContentProblem> problems);

    std::string dir_;
    bool logProblems_ = true;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const content_detail::Document>> prefabs_;
    std::unordered_map<std::string, ContentProblem> prefabFailures_;
    std::vector<ContentProblem> lastProblems_;
};

// The scene names of <contentDir>/build.json, in build order. Problems (no
// file, broken JSON, not a list of names, duplicates) go to `problems`.
std::vector<std::string> readBuild(const std::string& contentDir, std::vector<ContentProblem>* problems = nullptr);

// Builds every scene of the build (and every prefab file) without running
// anything and returns what is wrong; also reports scene files that are not in
// the build and build entries without a file. Register the component types
// first.
std::vector<ContentProblem> checkContent(const std::string& contentDir);

// The content folder of the run (engine/core/content_folder.h).
std::string defaultContentDir();

}  // namespace glb
