// Whole frames of the real farm scene in a window (SDL2 under an X server:
// run it with xvfb-run -s "-screen 0 1280x720x24") or offscreen, at each
// quality level, with every layer the game runs. Each iteration is one engine
// frame finished on the GL side (glFinish after the swap), so the wall time is
// what a player's frame costs; "cpu_all_ms" is the CPU time of every thread a
// frame (the software rasteriser's threads included), steadier than the wall
// time on a shared machine.
//
//   BM_FarmFrame/window/quality/scene   window 1 (0: offscreen), quality 0 low,
//       1 medium, 2 high; scene 2 and 9 the tool levels (the tractor and its
//       plough, the harvester in the wheat, each driving circles over its
//       field), 3 the third parking level (the tractor standing at its start)
//   BM_LowFrame/window/scale/smooth     the low level at another render scale
//       (percent of each side) with or without the edge smoothing, level 2
//   BM_LightModels/light/scene          the low level in a window with (1) or
//       without (0) the models' light versions
// Every run counts "tris_frame", the triangles a frame's camera passes drew
// (the mean over its frames).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "bench/game/farm_field.h"
#include "bench/game/game_engine.h"
#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/module.h"
#include "engine/render/quality.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"

namespace glb {
namespace {

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct FarmWindowRun {
    std::unique_ptr<Engine> engine;
    std::string problem;

    FarmWindowRun(bool window, int scene, const render::QualityLevel& quality) {
        engine = bench::makeGameEngine(window ? RenderBackend::Window : RenderBackend::Offscreen);
        if (window && !renderWindowHandle()) {
            problem = "no window (run under xvfb-run)";
            return;
        }
        render::setQuality(quality);
        const bool parking = scene == 3;
        prefs::set(keys::modeselectionz, parking ? 2 : 1);
        LevelChoice::chooseLevel(scene);
        if (!engine->scenes().load("farm") || !engine->scenes().endOfFrame()) {
            problem = "the farm scene did not load";
            return;
        }
        engine->runFrames(90);  // placed, and placed again after a second
        if (!parking) driveOntoTheField(scene);
        engine->runFrames(120);
    }

    // As a player at work: the tool hitched, the field open, the vehicle
    // driving circles over it with a finger holding the wheel a quarter turn.
    void driveOntoTheField(int level) {
        SceneObject* vehicle = bench::driveOntoField(*engine, level);
        if (!vehicle) {
            problem = "level " + std::to_string(level) + " has no vehicle, tool or field entry";
            return;
        }
        Scene& s = engine->activeScene();
        SceneObject* steer = s.find("/Canvas/Controls/Steer");
        auto* wheel = steer ? steer->getComponent<SteeringWheel>() : nullptr;
        if (!wheel) return;
        auto finger = [&](float degrees) {
            const float r = degrees * 3.14159265f / 180;
            PointerEvent e;
            e.position = wheel->centre() + Vec2{100 * std::sin(r), 100 * std::cos(r)};
            return e;
        };
        wheel->pointerPressed(finger(0));
        for (int a = 10; a <= 90; a += 10) wheel->pointerDragged(finger(static_cast<float>(a)));
    }
};

void runFrames(benchmark::State& state, bool window, int scene, const render::QualityLevel& quality) {
    FarmWindowRun run(window, scene, quality);
    if (!run.problem.empty()) {
        state.SkipWithError(run.problem.c_str());
        return;
    }
    const double cpuBefore = processCpuMs();
    double triangles = 0;
    for (auto _ : state) {
        run.engine->runFrame();
        glFinish();
        triangles += render::trianglesLastFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_all_ms"] = frames > 0 ? (processCpuMs() - cpuBefore) / frames : 0;
    state.counters["tris_frame"] = frames > 0 ? triangles / frames : 0;
    state.SetLabel(std::string(window ? "window" : "offscreen") + " 1280x720, " +
                   render::qualityName(quality.quality));
}

void BM_FarmFrame(benchmark::State& state) {
    const char* names[] = {"low", "medium", "high"};
    runFrames(state, state.range(0) != 0, static_cast<int>(state.range(2)),
              render::qualityLevel(names[state.range(1)]));
}
BENCHMARK(BM_FarmFrame)
    ->ArgNames({"window", "quality", "scene"})
    ->ArgsProduct({{1}, {0, 1, 2}, {2, 9, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FarmFrame)
    ->ArgNames({"window", "quality", "scene"})
    ->ArgsProduct({{0}, {0}, {2, 9, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LowFrame(benchmark::State& state) {
    render::QualityLevel low = render::qualityLevel("low");
    low.renderScale = static_cast<float>(state.range(1)) / 100.f;
    low.smoothEdges = state.range(2) != 0;
    runFrames(state, state.range(0) != 0, 2, low);
}
BENCHMARK(BM_LowFrame)
    ->ArgNames({"window", "scale", "smooth"})
    ->ArgsProduct({{1, 0}, {100, 70, 60}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LightModels(benchmark::State& state) {
    render::QualityLevel low = render::qualityLevel("low");
    if (state.range(0) == 0) low.lightFrom = 1e9f;  // the full models everywhere
    runFrames(state, true, static_cast<int>(state.range(1)), low);
}
BENCHMARK(BM_LightModels)
    ->ArgNames({"light", "scene"})
    ->ArgsProduct({{0, 1}, {2, 9, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace glb
