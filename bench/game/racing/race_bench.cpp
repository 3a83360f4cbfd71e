// A frame of a race of the real race scene (content/scenes/GamePlay.json)
// with every layer the game runs: the countdown over, the chosen cycle ridden
// with GO held and the right button down (it rides circles over the road and
// the grass beside it), both opponents riding their paths, the clock, the
// HUD and the controls.
//
//   race 1   the farm lane: fences, hay, a barn
//   race 5   the hills: raised road on embankments, kickers, mounds
//   race 7   the riverside: the river beside the road, reeds, trees
//   race 9   the village: houses, lamps, tight corners
//
//   offscreen:0   no renderer (the frame a logic test or a headless run pays)
//   offscreen:1   the offscreen renderer at 1280x720, each frame finished on
//                 the GL side (glFinish)
//
// BM_RaceWindowFrame is the same frame drawn into a 1280x720 window and
// swapped to the screen, as a player sees it: it needs a display (run it
// under xvfb-run -s "-screen 0 1280x720x24") and is skipped without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench/game/game_engine.h"
#include "engine/content/content.h"
#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/service/settings.h"
#include "game/core/shared.h"
#include "game/module.h"
#include "game/racing/cycle_ride.h"
#include "game/racing/race_controller.h"

namespace glb {
namespace {

struct RaceRun {
    std::unique_ptr<Engine> engine;
    bool gl = false;
    CycleRide* cycle = nullptr;

    RaceRun(RenderBackend backend, int level) {
        engine = bench::makeGameEngine(backend);
        gl = backend != RenderBackend::None;

        RaceChoice::chosenCycle = 2;
        LevelChoice::chooseLevel(level);
        if (!engine->scenes().load("GamePlay") || !engine->scenes().endOfFrame()) return;
        engine->runFrames(5 * 60);  // the countdown
        cycle = engine->activeScene().findComponent<CycleRide>();
        if (!cycle) return;
        route = engine->activeScene().findWithTag(CycleRide::kRouteTag);
        // The mines stay on show but cannot go off: the race must not end.
        for (SceneObject* m : engine->activeScene().findAllWithTag("landmine"))
            if (auto* c = m->getComponent<BoxCollider>()) c->setEnabled(false);
        cycle->pressGo();
    }

    // Steers towards the route point ahead, as a rider would.
    void steer() {
        const int n = route ? static_cast<int>(route->children().size()) : 0;
        if (n < 10) return;
        const Vec3 at = cycle->transform().position();
        Vec3 p = route->child(target)->transform().position();
        if (std::hypot(p.x - at.x, p.z - at.z) < 8.f) ++target;
        if (target >= n - 8) {
            target = 1;
            cycle->transform().setPosition(route->child(1)->transform().position());
            cycle->putBackOnTrack();
            return;
        }
        p = route->child(target)->transform().position();
        const float want = std::atan2(p.x - at.x, p.z - at.z) * 57.2957795f;
        const float err = std::fmod(want - cycle->heading() + 540.f, 360.f) - 180.f;
        if (err > 3.f) cycle->pressRight(), cycle->releaseLeft();
        else if (err < -3.f) cycle->pressLeft(), cycle->releaseRight();
        else cycle->releaseLeft(), cycle->releaseRight();
    }

    void frame() {
        steer();
        engine->runFrame();
        if (gl) glFinish();
    }

    SceneObject* route = nullptr;
    int target = 1;
};

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// What the GL side is given over a second of frames, whatever the machine's
// load: the fragments that pass the depth test (shadow map and UI included)
// per screen pixel, and the triangles drawn.
void countWork(benchmark::State& state, RaceRun& run) {
    GLuint q[2];
    glGenQueries(2, q);
    double fragments = 0, triangles = 0;
    constexpr int kFrames = 60;
    for (int i = 0; i < kFrames; ++i) {
        glBeginQuery(GL_SAMPLES_PASSED, q[0]);
        glBeginQuery(GL_PRIMITIVES_GENERATED, q[1]);
        run.frame();
        glEndQuery(GL_SAMPLES_PASSED);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint64 v = 0;
        glGetQueryObjectui64v(q[0], GL_QUERY_RESULT, &v);
        fragments += double(v);
        glGetQueryObjectui64v(q[1], GL_QUERY_RESULT, &v);
        triangles += double(v);
    }
    glDeleteQueries(2, q);
    state.counters["fragments_per_pixel"] = fragments / kFrames / (1280.0 * 720.0);
    state.counters["triangles_k"] = triangles / kFrames / 1000.0;
}

void raceFrames(benchmark::State& state, RenderBackend backend, int level, const char* label) {
    RaceRun run(backend, level);
    RaceController* race = run.engine->activeScene().findComponent<RaceController>();
    for (int i = 0; i < 120; ++i) run.frame();
    if (!run.cycle || !race || !race->racing()) {
        state.SkipWithError("the race did not start");
        return;
    }
    if (run.gl) countWork(state, run);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        // The clock is wound back long before it runs out, so every frame is one of a race under way.
        if (race->timer < 30.f) race->timer = 190.f;
        run.frame();
    }
    // The CPU time of every thread of the process (the rasteriser's too) per frame, in ms: what the
    // frame costs whatever else shares the cores.
    if (state.iterations() > 0)
        state.counters["all_threads_ms"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(state.iterations());
    state.SetLabel(label);
    state.counters["speed"] = run.cycle->speed();
    state.counters["clock"] = race->timer;
}

void BM_RaceFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    raceFrames(state, offscreen ? RenderBackend::Offscreen : RenderBackend::None, static_cast<int>(state.range(1)),
               offscreen ? "offscreen 1280x720" : "headless");
}

void BM_RaceWindowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    raceFrames(state, RenderBackend::Window, static_cast<int>(state.range(0)), "window 1280x720");
}
BENCHMARK(BM_RaceFrame)
    ->ArgNames({"offscreen", "level"})
    ->ArgsProduct({{0, 1}, {1, 5, 7, 9}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceWindowFrame)->ArgNames({"level"})->Arg(1)->Arg(5)->Arg(7)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
