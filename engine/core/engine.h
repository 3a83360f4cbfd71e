// The engine: owns the scenes, the layers (subsystems), scheduled calls and
// routines, and runs the frame. One engine at a time; Engine::get() reaches it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/subsystem.h"

namespace glb {

class Behaviour;

struct EngineConfig {
    // Fixed frame time in seconds (headless runs); 0 measures the real clock.
    double fixedDt = 1.0 / 60.0;
    // Frame time cap when measuring the real clock.
    double maxDt = 0.1;
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    static Engine& get();

    const EngineConfig& config() const { return config_; }
    SceneManager& scenes() { return scenes_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    template <class T>
    T& addSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        subsystems_.push_back({typeid(T), std::move(s)});
        return ref;
    }
    template <class T>
    T* subsystem() const {
        for (auto& e : subsystems_)
            if (e.type == typeid(T)) return static_cast<T*>(e.ptr.get());
        for (auto& e : subsystems_)
            if (auto* t = dynamic_cast<T*>(e.ptr.get())) return t;
        return nullptr;
    }

    // Runs one frame (the phases are listed in engine.cpp).
    void runFrame();
    void runFrames(int n) {
        for (int i = 0; i < n && !quitRequested_; ++i) runFrame();
    }
    // The frame now running or last run; -1 before the first.
    int64_t frame() const { return frame_; }
    // Whether a frame is running (false between frames and in endFrame).
    bool inFrame() const { return inFrame_; }
    // A number of its own for each engine made in this process (a run).
    uint64_t runId() const { return runId_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // App lifecycle from the platform: delivered to behaviours at once.
    void appPause(bool paused);
    void appFocus(bool focused);

    // -- engine internals ------------------------------------------------------
    struct Scheduled;
    struct RoutineEntry;
    void addScheduled(Handle owner, std::string name, std::function<void()> fn, double delay);
    void cancelScheduled(Handle owner, std::string_view name);
    bool isScheduled(Handle owner, std::string_view name) const;
    uint64_t addRoutine(Handle owner, void* coroutineAddress);
    // Lists a routine and runs its first step; 0 when it ended in that step.
    uint64_t startRoutine(Handle owner, void* coroutineAddress);
    void stopRoutine(Handle owner, uint64_t id);
    void stopRoutinesOf(Handle owner);
    // Switches the active scene (called by the scene manager).
    void replaceActiveScene(std::unique_ptr<Scene> next);
    void forEachScene(const std::function<void(Scene&)>& fn);

private:
    void dispatch(void (Behaviour::*hook)());
    void runStarts();
    void runScheduled();
    void runRoutines();

    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> ptr;
    };

    EngineConfig config_;
    SceneManager scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<SubsystemEntry> subsystems_;
    std::vector<std::unique_ptr<Scheduled>> scheduled_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextSeq_ = 1;
    int64_t frame_ = -1;
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    uint64_t runId_ = 0;
    Engine* previous_ = nullptr;
};

// Loads through the current engine's scene manager.
inline bool loadScene(std::string_view name, LoadMode mode = LoadMode::Immediate) {
    return Engine::get().scenes().load(name, mode);
}
inline bool loadScene(int buildIndex, LoadMode mode = LoadMode::Immediate) {
    return Engine::get().scenes().load(buildIndex, mode);
}

}  // namespace glb
