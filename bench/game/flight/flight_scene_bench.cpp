// A frame of the flight scene "level1" (content/scenes/level1.json) with every
// layer the game runs, the aeroplane in the air: level 1 started, Play pressed,
// the throttle control pushed to its top for the take-off, then left at its
// middle (the throttle holds) once the aeroplane has climbed away; the HUD,
// the instruments, the clouds and the minimap all up.
//
//   offscreen:0   no renderer (the frame a logic test or a headless run pays)
//   offscreen:1   the offscreen renderer at 1280x720, each frame finished on
//                 the GL side (glFinish): what a window frame costs here
//
// BM_FlightShownFrame draws through a backend (1 offscreen, 2 the window: run
// it under xvfb-run, where a window frame ends with its swap) in two places:
//   takeoff   the take-off roll at full throttle from the start of the runway,
//             put back at the start every 10 s
//   town      level flight at 100 m/s, 150 m over the town from its south
//             edge northward, put back every 5 s
// and, to see what a frame's parts cost, with one part switched off
// (without: 1 the six cloud sets, 2 the minimap's camera, 3 the canvas), or
// with the minimap drawn the costly way, to compare (without:4: its camera
// draws every layer of the world every frame, as a plain camera would).
#include <SDL.h>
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
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/service/settings.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "game/module.h"
#include "platform/minimap/minimap.h"

namespace glb {
namespace {

struct FlightRun {
    std::unique_ptr<Engine> engine;
    bool gl = false;
    AeroplaneFlightModel* plane = nullptr;

    Scrollbar* throttleBar = nullptr;
    RigidBody* body = nullptr;

    // With `climb` the aeroplane takes off and climbs away first (25 s);
    // without, it stays at the start of the runway with the controls up.
    explicit FlightRun(RenderBackend backend, bool climb = true) {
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
        if (climb) {
            bar->setValue(1.f);
            engine->runFrames(60 * 25);  // off the runway and climbing
            bar->setValue(0.5f);
        }
        plane = chosen->getComponent<AeroplaneFlightModel>();
        throttleBar = bar;
        body = chosen->getComponent<RigidBody>();
    }

    // Puts the aeroplane at `at`, heading north at `speed` m/s, the throttle
    // control at `throttleValue`.
    void place(Vec3 at, float speed, float throttleValue) {
        if (!body) return;
        body->setPosition(at);
        body->setRotation(Quat::identity());
        body->setVelocity(Vec3::forward() * speed);
        body->setAngularVelocity({});
        throttleBar->setValue(throttleValue);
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

void BM_FlightShownFrame(benchmark::State& state) {
    const bool window = state.range(0) == 2;
    const bool town = state.range(1) != 0;
    const int64_t without = state.range(2);
    FlightRun run(window ? RenderBackend::Window : RenderBackend::Offscreen, false);
    if (!run.body || run.engine->activeScene().name() != "level1") {
        state.SkipWithError("the flight scene did not start");
        return;
    }
    if (window && !SDL_GL_GetCurrentWindow()) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    static const char* const kParts[] = {nullptr, "/Clouds", "/Cameras/Minimap camera", "/Canvas"};
    if (without > 0 && without < 4)
        if (SceneObject* part = run.engine->activeScene().find(kParts[without])) part->setActive(false);
    if (without == 4) {
        SceneObject* camObject = run.engine->activeScene().find(kParts[2]);
        SceneObject* hud = run.engine->activeScene().find("/Canvas/HUD/Minimap");
        Camera* cam = camObject ? camObject->getComponent<Camera>() : nullptr;
        Minimap* map = hud ? hud->getComponent<Minimap>() : nullptr;
        if (!cam || !map) {
            state.SkipWithError("no minimap");
            return;
        }
        map->redrawEvery = 0;
        cam->cullingMask = -1;
    }
    SceneObject* start = run.engine->activeScene().find("/StartPoints/Level 1");
    const Vec3 runway = start ? start->transform().position() : Vec3{0, 2, -660};
    const Vec3 from = town ? Vec3{-900, 150, 500} : runway;
    const float speed = town ? 100.f : 0.f, throttleValue = town ? 0.5f : 1.f;
    const int every = town ? 300 : 600;
    if (town) {
        // The engine spooled up first, then the throttle control at its middle holds it.
        run.place(from, speed, 1.f);
        run.engine->runFrames(240);
    }
    run.place(from, speed, throttleValue);
    run.engine->runFrames(30);  // the chase camera catches up
    int n = 0;
    for (auto _ : state) {
        if (++n % every == 0) {
            state.PauseTiming();
            run.place(from, speed, throttleValue);
            state.ResumeTiming();
        }
        run.frame();
    }
    static const char* const kWithout[] = {"", ", no clouds", ", no minimap", ", no canvas",
                                           ", the minimap's camera every frame"};
    state.SetLabel(std::string(window ? "window" : "offscreen") + " 1280x720, " + (town ? "over the town" : "take-off") +
                   kWithout[without > 0 && without < 5 ? without : 0]);
    state.counters["altitude"] = run.plane->altitude();
    state.counters["speed"] = run.plane->forwardSpeed();
}
BENCHMARK(BM_FlightShownFrame)
    ->ArgNames({"backend", "town", "without"})
    ->ArgsProduct({{1, 2}, {0, 1}, {0}})
    ->ArgsProduct({{2}, {0, 1}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
