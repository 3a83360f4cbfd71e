// Cost of the engine's frame: hook dispatch over many behaviours, scheduled
// calls, routine steps and object copies. Every benchmark runs whole frames
// (Engine::runFrame) of a headless engine at 1/60 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/core.h"

namespace {

using namespace glb;

// The cheapest behaviour that still takes part in every frame.
class Idle : public Behaviour {
public:
    void onFrame() override {}
};

class Caller : public Behaviour {
public:
    int calls = 0;
    void tick() { ++calls; }
};

struct Quiet {
    Quiet() { logging::setEcho(false); }
};

// A frame of `count` behaviours with an empty onFrame, as `roots` trees of
// count / roots objects each (one root per object when roots == count).
void BM_FrameOfIdleBehaviours(benchmark::State& state) {
    Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    const int roots = static_cast<int>(state.range(1));
    Engine engine;
    Scene& scene = engine.activeScene();
    const int perRoot = count / roots;
    for (int r = 0; r < roots; ++r) {
        SceneObject& root = scene.createObject("Root" + std::to_string(r));
        root.addComponent<Idle>();
        SceneObject* parent = &root;
        for (int i = 1; i < perRoot; ++i) {
            // Shallow trees: up to ten levels, then back to the root.
            SceneObject& o = scene.createObject("O", i % 10 == 0 ? &root : parent);
            o.addComponent<Idle>();
            parent = &o;
        }
    }
    engine.runFrames(2);  // starts done, hook lists built
    for (auto _ : state) engine.runFrame();
    // items: behaviours dispatched (each gets onPhysicsStep, onFrame, onLateFrame and onGui).
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfIdleBehaviours)
    ->Args({10000, 10000})
    ->Args({10000, 100})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);

// The same frame when one object is switched on or off every frame (a
// blinking marker): the hook lists are built again.
void BM_FrameWithOneSwitchPerFrame(benchmark::State& state) {
    Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.activeScene();
    for (int i = 0; i < count; ++i) scene.createObject("O").addComponent<Idle>();
    SceneObject& marker = scene.createObject("Marker");
    marker.addComponent<Idle>();
    engine.runFrames(2);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        marker.setActive(on);
        engine.runFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithOneSwitchPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scheduled calls that fall due every frame: `count` calls fire and are
// scheduled again each frame.
void BM_ScheduledCallsPerFrame(benchmark::State& state) {
    Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Caller* c = engine.activeScene().createObject("C").addComponent<Caller>();
    engine.runFrame();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) c->scheduleCall("tick", [c] { c->tick(); }, 0.0f);
        engine.runFrame();
    }
    benchmark::DoNotOptimize(c->calls);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ScheduledCallsPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Calls waiting far in the future cost the frames they do not fire in.
void BM_WaitingScheduledCalls(benchmark::State& state) {
    Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Caller* c = engine.activeScene().createObject("C").addComponent<Caller>();
    for (int i = 0; i < count; ++i) c->scheduleCall("tick", [c] { c->tick(); }, 1e6f);
    engine.runFrame();
    for (auto _ : state) engine.runFrame();
    state.counters["waiting"] = count;
}
BENCHMARK(BM_WaitingScheduledCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

Routine looping(int* steps) {
    for (;;) {
        co_await nextFrame();
        ++*steps;
    }
}

// `count` routines that each take one step a frame.
void BM_RoutineStepsPerFrame(benchmark::State& state) {
    Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Caller* c = engine.activeScene().createObject("C").addComponent<Caller>();
    int steps = 0;
    for (int i = 0; i < count; ++i) c->startRoutine(looping(&steps));
    engine.runFrame();
    for (auto _ : state) engine.runFrame();
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineStepsPerFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A copy of a 10-object template with a behaviour on each, destroyed at the
// end of the same frame (a spawner's explosion).
void BM_CopyAndDestroyATree(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    Scene& scene = engine.activeScene();
    SceneObject& tpl = scene.createObject("Burst", &scene.templates());
    tpl.addComponent<Idle>();
    for (int i = 0; i < 9; ++i) scene.createObject("Spark", &tpl).addComponent<Idle>();
    engine.runFrame();
    for (auto _ : state) {
        scene.destroy(scene.instantiate(tpl));
        engine.runFrame();
    }
}
BENCHMARK(BM_CopyAndDestroyATree)->Unit(benchmark::kMicrosecond);

}  // namespace
