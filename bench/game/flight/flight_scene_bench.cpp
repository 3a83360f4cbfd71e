// A frame of the flight scene "level1" (content/scenes/level1.json) with every
// layer the game runs, the aeroplane in the air: level 1 started, Play pressed,
// the throttle control pushed to its top for the take-off, then left at its
// middle (the throttle holds) once the aeroplane has climbed away; the HUD,
// the instruments, the clouds and the minimap all up.
//
//   offscreen:0   no renderer (the frame a logic test or a headless run pays)
//   offscreen:1   the offscreen renderer at 1280x720, each frame finished on
//                 the GL side (glFinish): what a window frame costs here
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "bench/game/game_engine.h"
#include "engine/content/content.h"
#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/service/settings.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "game/module.h"

namespace glb {
namespace {

struct FlightRun {
    std::unique_ptr<Engine> engine;
    bool gl = false;
    AeroplaneFlightModel* plane = nullptr;

    explicit FlightRun(RenderBackend backend) {
        engine = bench::makeGameEngine(backend);
        gl = backend == RenderBackend::Offscreen;

        prefs::set(keys::controlcheck, "manual");
        LevelChoice::chooseLevel(1);
        prefs::set(keys::lvlnum_selected, 1);
        if (!engine->scenes().load("level1") || !engine->scenes().endOfFrame()) return;
        engine->runFrames(60);
        FlightLevelController* gm = FlightLevelController::Instance();
        if (!gm) return;
        gm->playbtninstrct();
        engine->runFrames(150);  // the controls come 2 s after Play
        SceneObject* throttle = engine->activeScene().find("/Canvas/HUD/Throttle");
        Scrollbar* bar = throttle ? throttle->getComponent<Scrollbar>() : nullptr;
        SceneObject* chosen = gm->chosenPlane();
        if (!bar || !chosen) return;
        bar->setValue(1.f);
        engine->runFrames(60 * 25);  // off the runway and climbing
        bar->setValue(0.5f);
        plane = chosen->getComponent<AeroplaneFlightModel>();
    }

    void frame() {
        engine->runFrame();
        if (gl) glFinish();
    }
};

void BM_FlightFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    FlightRun run(offscreen ? RenderBackend::Offscreen : RenderBackend::None);
    if (!run.plane || run.engine->activeScene().name() != "level1") {
        state.SkipWithError("the flight scene did not start");
        return;
    }
    for (auto _ : state) run.frame();
    state.SetLabel(offscreen ? "offscreen 1280x720" : "headless");
    // What the frames were doing: the aeroplane's height and speed.
    state.counters["altitude"] = run.plane->altitude();
    state.counters["speed"] = run.plane->forwardSpeed();
}
BENCHMARK(BM_FlightFrame)->ArgName("offscreen")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
