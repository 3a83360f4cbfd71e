// FileSceneSource, the build list, the content check and where content lives.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/content/document.h"
#include "engine/core/content_folder.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace glb {

namespace fs = std::filesystem;
using content_detail::Document;
using content_detail::PreparedScene;

// Loads scenes and prefabs from JSON files under a content folder and gathers what is wrong with
// them as a list of problems. A scene loads in two steps: prepare() reads the scene file and the
// prefabs it names, then instantiate() builds into a Scene from that result. Prefab documents and
// read failures are cached per source, and one mutex guards both caches and the problem list.
// checkContent() runs the same steps over the build list, then tries the prefab files one by one.
std::string ContentProblem::text() const {
    std::string s = file;
    // With an object the text reads "a.json: Door: bad size", without one "a.json: bad size".
    // checkContent() also uses this text as its key for duplicates.
    if (!object.empty()) s += ": " + object;
    return s + ": " + message;
}

FileSceneSource::FileSceneSource(std::string contentDir) : dir_(std::move(contentDir)) {}
FileSceneSource::~FileSceneSource() = default;

std::string FileSceneSource::scenePath(const std::string& name) const { return dir_ + "/scenes/" + name + ".json"; }
std::string FileSceneSource::prefabPath(const std::string& name) const { return dir_ + "/prefabs/" + name + ".json"; }

std::vector<ContentProblem> FileSceneSource::lastProblems() const {
    std::lock_guard lock(mutex_);
    return lastProblems_;
}

void FileSceneSource::report(std::vector<ContentProblem> problems) {
    // Logging comes first because the loop below moves the problems away.
    if (logProblems_)
        for (auto& p : problems) logError("content error: " + p.text());
    std::lock_guard lock(mutex_);
    for (auto& p : problems) lastProblems_.push_back(std::move(p));
}

// The lock is held during the file read too, so two threads asking for the same prefab cannot both
// read it. A failure adds one problem to the caller's list on each call, cached or not.
std::shared_ptr<const Document> FileSceneSource::prefab(const std::string& name, std::vector<ContentProblem>& problems) {
    std::lock_guard lock(mutex_);
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    if (auto it = prefabFailures_.find(name); it != prefabFailures_.end()) {
        problems.push_back(it->second);
        return nullptr;
    }
    std::vector<ContentProblem> found;
    std::shared_ptr<const Document> doc;
    // The name becomes part of a path, so it must stay a plain file name. Two dots in a row are
    // refused anywhere, even in "a..b".
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        found.push_back({prefabPath(name), "", "not a prefab name: \"" + name + "\""});
    } else {
        doc = content_detail::readDocument(prefabPath(name), found);
    }
    if (!doc) {
        ContentProblem p = found.empty() ? ContentProblem{prefabPath(name), "", "cannot read the file"} : found.front();
        // Failures are kept as well: later calls repeat this problem without touching the disk,
        // even if the file has changed since.
        prefabFailures_.emplace(name, p);
        problems.push_back(p);
        return nullptr;
    }
    prefabs_.emplace(name, doc);
    return doc;
}

std::shared_ptr<const void> FileSceneSource::prepare(const std::string& name) {
    {
        // The inner block releases the mutex early, because report() and prefab() lock it again.
        std::lock_guard lock(mutex_);
        lastProblems_.clear();
    }
    std::vector<ContentProblem> problems;
    auto doc = content_detail::readDocument(scenePath(name), problems);
    if (!doc) {
        report(std::move(problems));
        return nullptr;
    }
    auto prepared = std::make_shared<PreparedScene>();
    prepared->name = name;
    prepared->doc = doc;
    // Read the prefab files now (this may be a worker thread), nested ones too.
    std::vector<std::string> names;
    content_detail::collectPrefabNames(doc->json, names);
    // The list grows while it is walked: if the scene names A and A names B, B is appended and
    // read on a later pass. Indexing is needed since an append can invalidate iterators.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::vector<ContentProblem> ignored;  // reported with the object that names it
        if (auto p = prefab(names[i], ignored)) content_detail::collectPrefabNames(p->json, names);
    }
    return prepared;
}

bool FileSceneSource::instantiate(Scene& scene, const std::shared_ptr<const void>& prepared) {
    // The cast from void is unchecked, so the pointer must be one that prepare() returned.
    auto p = std::static_pointer_cast<const PreparedScene>(prepared);
    if (!p || !p->doc) return false;
    std::vector<ContentProblem> problems = p->problems;
    content_detail::buildScene(scene, *p->doc, *this, problems);
    report(std::move(problems));
    // True means the build ran, not that it was free of problems; those are in lastProblems().
    return true;
}

std::vector<std::string> readBuild(const std::string& contentDir, std::vector<ContentProblem>* problems) {
    std::vector<ContentProblem> local;
    auto& out = problems ? *problems : local;
    const std::string file = contentDir + "/build.json";
    std::vector<std::string> names;
    auto doc = content_detail::readDocument(file, out);
    if (!doc) return names;
    auto scenes = doc->json.find("scenes");
    if (scenes == doc->json.end() || !scenes->is_array()) {
        out.push_back({file, "", "expected {\"scenes\": [\"name\", ...]}"});
        return names;
    }
    for (auto& s : *scenes) {
        // The type test must come first, as get_ref throws on a value that is not a string.
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
            out.push_back({file, "", "a scene name must be a non-empty string, found " + s.dump()});
            continue;
        }
        const auto& n = s.get_ref<const std::string&>();
        // The first mention keeps its place: "a", "b", "a" gives a, b and one problem.
        if (std::find(names.begin(), names.end(), n) != names.end()) {
            out.push_back({file, "", "scene \"" + n + "\" is listed twice"});
            continue;
        }
        names.push_back(n);
    }
    if (!problems)
        for (auto& p : local) logError("content error: " + p.text());
    return names;
}

std::vector<ContentProblem> checkContent(const std::string& contentDir) {
    std::vector<ContentProblem> problems;
    std::vector<std::string> build = readBuild(contentDir, &problems);
    FileSceneSource source(contentDir);
    source.setLogProblems(false);
    std::error_code ec;
    for (std::size_t i = 0; i < build.size(); ++i) {
        const std::string& name = build[i];
        if (!fs::is_regular_file(source.scenePath(name), ec)) {
            problems.push_back({contentDir + "/build.json", "",
                                "build entry \"" + name + "\" has no file " + source.scenePath(name)});
            continue;
        }
        // The index is the place in the build list, so entries skipped above still count: with the
        // second of three files missing, the third scene gets 2.
        Scene scene(name, static_cast<int>(i));
        if (auto prepared = source.prepare(name)) source.instantiate(scene, prepared);
        // Read even when prepare() fails, since the reason is stored there. prepare() clears the
        // list, so each pass adds just its own scene's problems.
        for (auto& p : source.lastProblems()) problems.push_back(p);
    }
    auto listJson = [&](const std::string& sub) {
        std::vector<std::string> stems;
        // The error code overloads do not throw; a missing folder simply gives an empty list.
        for (fs::directory_iterator it(contentDir + "/" + sub, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") stems.push_back(it->path().stem().string());
        // Directory order is unspecified, so sorting keeps the report order stable.
        std::sort(stems.begin(), stems.end());
        return stems;
    };
    for (auto& stem : listJson("scenes"))
        if (std::find(build.begin(), build.end(), stem) == build.end())
            problems.push_back({source.scenePath(stem), "", "the scene file is not in the build"});
    // Every prefab file builds, used or not.
    for (auto& stem : listJson("prefabs")) {
        Scene scene("(prefab check)", -1);
        content_detail::buildPrefabTemplate(scene, stem, source, problems);
    }
    // A prefab used by several scenes reports its problems once.
    std::vector<ContentProblem> unique;
    std::set<std::string> seen;
    for (auto& p : problems)
        if (seen.insert(p.text()).second) unique.push_back(std::move(p));
    return unique;
}

std::string defaultContentDir() { return contentFolder(); }

}  // namespace glb
