// Scene loading by name or build position, immediately or in the background.
//
// Immediate: the current scene ends at the end of this frame; the new one is
// made then and runs its first frame next. Background: the file is read off the
// main thread while the current scene keeps running; the switch happens at the
// end of a later frame (headless runs: exactly one frame after the request).
// A name or position not in the build is a logged error and nothing changes.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glb {

class Scene;
class Engine;

enum class LoadMode { Immediate, Background };

// Where scenes come from: the content loader, or code in tests.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Reads and parses a scene; may run on a worker thread. Null on failure (logged).
    virtual std::shared_ptr<const void> prepare(const std::string& name) = 0;
    // Makes the scene's objects, on the main thread. False on failure (logged).
    virtual bool instantiate(Scene& scene, const std::shared_ptr<const void>& prepared) = 0;
};

// A source of scenes built by functions (tests, tools).
class CodeSceneSource : public SceneSource {
public:
    using Builder = std::function<void(Scene&)>;
    void add(std::string name, Builder builder);
    std::shared_ptr<const void> prepare(const std::string& name) override;
    bool instantiate(Scene& scene, const std::shared_ptr<const void>& prepared) override;

private:
    std::vector<std::pair<std::string, Builder>> builders_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setBuild(std::vector<std::string> sceneNames);
    const std::vector<std::string>& build() const { return build_; }
    int buildIndexOf(std::string_view name) const;  // -1 when absent
    void setSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* source() const { return source_.get(); }
    // Background loads read on a worker thread (window runs); off, they are
    // read on the main thread and switch exactly one frame after the request.
    void setThreadedLoads(bool on) { threaded_ = on; }

    bool load(std::string_view name, LoadMode mode = LoadMode::Immediate);
    bool load(int buildIndex, LoadMode mode = LoadMode::Immediate);
    // Loads the active scene again.
    bool reloadByName(LoadMode mode = LoadMode::Immediate);
    bool reloadByIndex(LoadMode mode = LoadMode::Immediate);

    // The active scene's name ("" before the first load) and build position.
    std::string activeName() const;
    int activeIndex() const;
    bool loadPending() const { return pending_.has_value(); }

    // Called for every switch, after the new scene went live.
    void addSwitchListener(std::function<void(Scene&)> listener) { listeners_.push_back(std::move(listener)); }

    // -- engine internals ------------------------------------------------------
    // Applies a due switch; returns whether one happened.
    bool endOfFrame();

private:
    struct Pending {
        std::string name;
        int index;
        LoadMode mode;
        int64_t requestFrame;
        std::shared_future<std::shared_ptr<const void>> prepared;
    };

    Engine& engine_;
    std::vector<std::string> build_;
    std::shared_ptr<SceneSource> source_;
    bool threaded_ = false;
    std::optional<Pending> pending_;
    std::vector<std::function<void(Scene&)>> listeners_;
};

}  // namespace glb
