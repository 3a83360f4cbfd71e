/*
 * Holds at most one requested scene switch and applies it between frames. load checks the request
 * and stores it in pending_, with a worker's future when reading in the background. endOfFrame
 * decides whether it is due, obtains the prepared data, lets the source fill a new Scene and hands
 * that to the engine. The active scene is replaced only after those steps succeed, so a failure
 * leaves it running.
 */
#include "engine/core/scene_manager.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"

namespace glb {

void CodeSceneSource::add(std::string name, Builder builder) {
    builders_.emplace_back(std::move(name), std::move(builder));
}

std::shared_ptr<const void> CodeSceneSource::prepare(const std::string& name) {
    // The first builder added under a name wins. It is copied into the result, so the returned
    // data doesn't depend on builders_ staying unchanged.
    for (auto& [n, b] : builders_)
        if (n == name) return std::make_shared<Builder>(b);
    logError("no builder for scene \"" + name + "\"");
    return nullptr;
}

bool CodeSceneSource::instantiate(Scene& scene, const std::shared_ptr<const void>& prepared) {
    // The cast is unchecked: prepared must come from this class's own prepare.
    auto builder = std::static_pointer_cast<const Builder>(prepared);
    if (!builder) return false;
    (*builder)(scene);
    return true;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
    // The worker's read finishes before the manager goes. Without a worker the future is invalid
    // and must not be waited on.
    if (pending_ && pending_->prepared.valid()) pending_->prepared.wait();
}

void SceneManager::setBuild(std::vector<std::string> sceneNames) { build_ = std::move(sceneNames); }

int SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

static const char* modeName(LoadMode m) { return m == LoadMode::Immediate ? "immediate" : "background"; }

bool SceneManager::load(std::string_view name, LoadMode mode) {
    int index = buildIndexOf(name);
    if (index < 0) {
        logError("scene \"" + std::string(name) + "\" is not in the build; staying in \"" + activeName() + "\"");
        return false;
    }
    return load(index, mode);
}

// Refusals return before pending_ is touched, so a bad request leaves an earlier one in place.
bool SceneManager::load(int index, LoadMode mode) {
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        logError("build position " + std::to_string(index) + " is not in the build (" +
                 std::to_string(build_.size()) + " scenes); staying in \"" + activeName() + "\"");
        return false;
    }
    if (!source_) {
        logError("no scene source; cannot load \"" + build_[static_cast<std::size_t>(index)] + "\"");
        return false;
    }
    // Blocks until the earlier read is done, so that two workers never run for this manager at
    // once. The new request then replaces the old one.
    if (pending_ && pending_->prepared.valid()) pending_->prepared.wait();
    Pending p;
    p.name = build_[static_cast<std::size_t>(index)];
    p.index = index;
    p.mode = mode;
    // Asked between frames (a script, the app), the next frame counts as the one of the request.
    p.requestFrame = engine_.inFrame() ? engine_.frame() : engine_.frame() + 1;
    if (mode == LoadMode::Background && threaded_) {
        // The worker holds its own shared pointer and name, so it doesn't touch this manager, and
        // setSource can't free the source under it.
        auto source = source_;
        std::string n = p.name;
        p.prepared = std::async(std::launch::async, [source, n] { return source->prepare(n); }).share();
    }
    if (trace::enabled())
        trace::emit("sceneRequest", {{"name", p.name}, {"mode", std::string(modeName(mode))},
                                     {"index", static_cast<int64_t>(index)}});
    pending_ = std::move(p);
    return true;
}

// If a name occurs twice in the build, this goes to its first position, while reloadByIndex keeps
// the active one.
bool SceneManager::reloadByName(LoadMode mode) { return load(activeName(), mode); }
bool SceneManager::reloadByIndex(LoadMode mode) { return load(activeIndex(), mode); }

std::string SceneManager::activeName() const { return engine_.activeScene().name(); }
int SceneManager::activeIndex() const { return engine_.activeScene().buildIndex(); }

bool SceneManager::endOfFrame() {
    if (!pending_) return false;
    Pending& p = *pending_;
    if (p.mode == LoadMode::Background) {
        if (engine_.frame() <= p.requestFrame) return false;
        if (p.prepared.valid() &&
            p.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    }
    // Moved out and reset first, so that a load() made by a builder, hook or listener further down
    // is kept as a new request. p must not be used after the reset.
    Pending done = std::move(p);
    pending_.reset();
    // A worker's result is ready by now; otherwise the scene is read here, on the calling thread.
    std::shared_ptr<const void> prepared = done.prepared.valid() ? done.prepared.get() : source_->prepare(done.name);
    logging::deliverQueued();  // what the background read logged comes first
    if (!prepared) {
        logError("scene \"" + done.name + "\" could not be loaded; staying in \"" + activeName() + "\"");
        return false;
    }
    // The new scene isn't live while the source fills it, so its hooks wait until the switch, and
    // a failed build is dropped without running any.
    auto next = std::make_unique<Scene>(done.name, done.index);
    if (!source_->instantiate(*next, prepared)) {
        logError("scene \"" + done.name + "\" could not be built; staying in \"" + activeName() + "\"");
        return false;
    }
    if (trace::enabled())
        trace::emit("scene", {{"name", done.name}, {"mode", std::string(modeName(done.mode))},
                              {"index", static_cast<int64_t>(done.index)}});
    engine_.replaceActiveScene(std::move(next));
    for (auto& l : listeners_) l(engine_.activeScene());
    return true;
}

}  // namespace glb
