// A frame of a tool level of the real farm scene (content/scenes/farm.json),
// with every layer the game runs: the tool hitched and the field switched on,
// the vehicle driving circles over the field with the accelerator held and
// the wheel turned, the counters, the guide markers and arrow, the farm
// characters and the HUD.
//
//   level 2   the tractor and the plough, a field of 220 pieces
//   level 9   the harvester and its header, a field of 176 stands of wheat
//             (with the tractor's camera switched off with the tractor, and
//             the harvester's own)
//
//   offscreen:0   no renderer (the frame a logic test or a headless run pays)
//   offscreen:1   the offscreen renderer at 1280x720, each frame finished on
//                 the GL side (glFinish): what a window frame costs here
//   steering:1    the finger swings the wheel every frame (otherwise it holds
//                 it still a quarter turn round)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/game/farm_field.h"
#include "bench/game/game_engine.h"
#include "engine/content/content.h"
#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/service/settings.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"
#include "game/module.h"

namespace glb {
namespace {

struct FarmRun {
    std::unique_ptr<Engine> engine;
    bool gl = false;

    SceneObject* vehicle = nullptr;

    FarmRun(RenderBackend backend, int level) {
        engine = bench::makeGameEngine(backend);
        gl = backend == RenderBackend::Offscreen;

        prefs::set(keys::modeselectionz, 1);
        LevelChoice::chooseLevel(level);
        if (!engine->scenes().load("farm") || !engine->scenes().endOfFrame()) return;
        engine->runFrames(90);  // placed, and placed again after a second

        vehicle = bench::driveOntoField(*engine, level);
        if (!vehicle) return;
        Scene& s = engine->activeScene();
        // A finger holds the wheel a quarter turn to the right.
        if (SceneObject* steer = s.find("/Canvas/Controls/Steer"))
            if (auto* wheel = steer->getComponent<SteeringWheel>()) {
                wheel_ = wheel;
                wheel->pointerPressed(fingerAt(0));
                for (int a = 10; a <= 90; a += 10) wheel->pointerDragged(fingerAt(static_cast<float>(a)));
            }
        engine->runFrames(120);
    }

    // Not inlined: a profiler can count what the frames cost apart from the
    // set-up (valgrind --tool=callgrind --toggle-collect='*FarmRun::frame*').
    // The finger on the wheel, `degrees` round from the top.
    PointerEvent fingerAt(float degrees) const {
        const Vec2 c = wheel_->centre();
        const float r = degrees * 3.14159265f / 180;
        PointerEvent e;
        e.position = c + Vec2{100 * std::sin(r), 100 * std::cos(r)};
        return e;
    }

    // The finger swings the wheel between 60 and 120 degrees round, so it
    // turns every frame (as it does while the player steers).
    void steer() {
        if (!wheel_) return;
        ++steered_;
        wheel_->pointerDragged(fingerAt(90 + 30 * std::sin(static_cast<float>(steered_) * 0.05f)));
    }

    SteeringWheel* wheel_ = nullptr;
    int steered_ = 0;

    [[gnu::noinline]] void frame() {
        engine->runFrame();
        if (gl) glFinish();
    }
};

void BM_FarmToolLevelFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    const int level = static_cast<int>(state.range(1));
    const bool steering = state.range(2) != 0;
    FarmRun run(offscreen ? RenderBackend::Offscreen : RenderBackend::None, level);
    if (!run.vehicle || run.engine->activeScene().name() != "farm") {
        state.SkipWithError("the farm scene did not load");
        return;
    }
    for (auto _ : state) {
        if (steering) run.steer();
        run.frame();
    }
    state.SetLabel(std::string(offscreen ? "offscreen 1280x720" : "headless") + (steering ? ", steering" : ""));
    // What the frames were doing: the pieces worked so far and the speed figure.
    state.counters["worked"] = prefs::get(keys::fasalkatti);
    if (auto* drive = run.vehicle->getComponent<FarmVehicle>()) state.counters["speed"] = drive->currentSpeed;
}
BENCHMARK(BM_FarmToolLevelFrame)
    ->ArgNames({"offscreen", "level", "steering"})
    ->ArgsProduct({{0, 1}, {2, 9}, {0}})
    ->Unit(benchmark::kMillisecond);
// The headless frame of level 2 with the wheel held still and turning.
BENCHMARK(BM_FarmToolLevelFrame)
    ->ArgNames({"offscreen", "level", "steering"})
    ->Args({0, 2, 1})
    ->Unit(benchmark::kMillisecond);
// The same headless frames of level 2, a fixed 1,000 frames: the same work
// on every run, for counting instructions (callgrind) on a busy machine.
BENCHMARK(BM_FarmToolLevelFrame)
    ->Name("BM_FarmToolLevelFixedFrames")
    ->ArgNames({"offscreen", "level", "steering"})
    ->ArgsProduct({{0}, {2}, {0, 1}})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
