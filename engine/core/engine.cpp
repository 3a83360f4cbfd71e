#include "engine/core/engine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace glb {
namespace {
Engine* g_current = nullptr;
bool g_inPhysicsStep = false;
}  // namespace

struct Engine::Scheduled {
    Handle owner;
    std::string name;
    double due;
    uint64_t seq;
    std::function<void()> fn;
    bool done = false;
};

struct Engine::RoutineEntry {
    Handle owner;
    uint64_t id;
    Routine::Handle coroutine;
    bool done = false;
    bool running = false;  // inside resume(): its frame must not be destroyed now

    // Ends the routine; a running one is ended when its step reaches its next wait.
    void finish() {
        done = true;
        if (running) return;
        if (coroutine) coroutine.destroy();
        coroutine = {};
    }
    // Runs one step; returns false when the routine is over.
    bool step() {
        running = true;
        coroutine.resume();
        running = false;
        if (done || coroutine.done()) {
            finish();
            return false;
        }
        return true;
    }
};

Engine::Engine(EngineConfig config)
    : config_(config),
      scenes_(*this),
      persistent_(std::make_unique<Scene>("(kept across scenes)", -1)),
      active_(std::make_unique<Scene>("", -1)),
      previous_(g_current) {
    static uint64_t runs = 0;
    runId_ = ++runs;
    logging::setMainThread();
    g_current = this;
    Time::reset();
    Random::setSeed(config.seed);
    persistent_->goLive();
    active_->goLive();
}

Engine::~Engine() {
    for (auto& s : subsystems_) s.ptr->shutdown();
    if (active_) active_->shutDown();
    if (persistent_) persistent_->shutDown();
    for (auto& r : routines_) r->finish();
    routines_.clear();
    scheduled_.clear();
    active_.reset();
    persistent_.reset();
    subsystems_.clear();
    g_current = previous_;
}

Engine* Engine::current() { return g_current; }

Engine& Engine::get() {
    if (!g_current) {
        // Only reachable from code that runs without an engine (a bug of ours).
        static Engine fallback;
        return fallback;
    }
    return *g_current;
}

void Engine::forEachScene(const std::function<void(Scene&)>& fn) {
    fn(*persistent_);
    fn(*active_);
}

// The frame, in this order (each phase walks the persistent scene first, then
// the active scene; within a scene, objects depth first in scene order and
// components in declaration order):
//
//   1. input and app events                   Subsystem::beginFrame
//   2. UI pointer dispatch                     Subsystem::dispatchUi (bound operations run here)
//   3. onStart of behaviours not yet started
//   4. physics steps: while 0.02 s of scaled time is due, onPhysicsStep, then
//      Subsystem::physicsStep (world step and contact callbacks); none at time scale 0
//   5. onFrame
//   6. scheduled calls that fell due
//   7. routine steps
//   8. onLateFrame
//   9. render                                  Subsystem::render
//  10. onGui, between Subsystem::beginGui and Subsystem::endGui, then Subsystem::present
//  11. end of frame: queued destroys, the pending scene switch, then
//      Subsystem::endFrame (the profile commit)
void Engine::runFrame() {
    static const auto start = std::chrono::steady_clock::now();
    static double lastReal = -1;
    double dt = config_.fixedDt;
    if (dt <= 0) {
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        dt = lastReal < 0 ? 1.0 / 60.0 : std::min(now - lastReal, config_.maxDt);
        lastReal = now;
    }
    Time::beginFrame(dt);
    ++frame_;
    inFrame_ = true;
    logging::deliverQueued();  // lines of background work, in this frame's trace

    for (auto& s : subsystems_) s.ptr->beginFrame();
    for (auto& s : subsystems_) forEachScene([&](Scene& sc) { s.ptr->dispatchUi(sc); });

    runStarts();

    physicsAccumulator_ += Time::delta();
    const double step = Time::fixedDelta();
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= step && steps < 10) {
        physicsAccumulator_ -= step;
        ++steps;
        g_inPhysicsStep = true;
        dispatch(&Behaviour::onPhysicsStep);
        for (auto& s : subsystems_) forEachScene([&](Scene& sc) { s.ptr->physicsStep(sc, step); });
        g_inPhysicsStep = false;
    }
    if (steps == 10) physicsAccumulator_ = 0;  // a long stall: drop the backlog

    dispatch(&Behaviour::onFrame);
    runScheduled();
    runRoutines();
    dispatch(&Behaviour::onLateFrame);

    for (auto& s : subsystems_) forEachScene([&](Scene& sc) { s.ptr->render(sc); });
    for (auto& s : subsystems_) s.ptr->beginGui();
    dispatch(&Behaviour::onGui);
    for (auto& s : subsystems_) s.ptr->endGui();
    for (auto& s : subsystems_) s.ptr->present();

    persistent_->flushDestroys();
    active_->flushDestroys();
    if (scenes_.endOfFrame()) {
        // What the new scene's onCreate destroyed (copies of single instances)
        // and the old scene's onDestroy queued goes now, before its first frame.
        persistent_->flushDestroys();
        active_->flushDestroys();
    }
    inFrame_ = false;
    for (auto& s : subsystems_) s.ptr->endFrame();
}

void Engine::dispatch(void (Behaviour::*hook)()) {
    forEachScene([&](Scene& sc) {
        Scene::BehaviourWalk walk(sc);
        const auto& list = walk.list();
        // The list stays as it is during the phase; objects made now join the next phase.
        for (std::size_t i = 0, n = list.size(); i < n; ++i) {
            Behaviour* b = list[i];
            if (b->state().live && b->state().started) (b->*hook)();
        }
    });
}

void Engine::runStarts() {
    forEachScene([&](Scene& sc) {
        Scene::BehaviourWalk walk(sc);
        const auto& list = walk.list();
        for (std::size_t i = 0, n = list.size(); i < n; ++i) {
            Behaviour* b = list[i];
            if (b->state().live && !b->state().started) {
                b->state().started = true;
                b->onStart();
            }
        }
    });
}

void Engine::appPause(bool paused) {
    for (auto& s : subsystems_) s.ptr->appPause(paused);
    forEachScene([&](Scene& sc) {
        Scene::BehaviourWalk walk(sc);
        const auto& list = walk.list();
        for (std::size_t i = 0, n = list.size(); i < n; ++i)
            if (list[i]->state().live) list[i]->onAppPause(paused);
    });
}

void Engine::appFocus(bool focused) {
    forEachScene([&](Scene& sc) {
        Scene::BehaviourWalk walk(sc);
        const auto& list = walk.list();
        for (std::size_t i = 0, n = list.size(); i < n; ++i)
            if (list[i]->state().live) list[i]->onAppFocus(focused);
    });
}

// -- scheduled calls -------------------------------------------------------------------

void Engine::addScheduled(Handle owner, std::string name, std::function<void()> fn, double delay) {
    auto s = std::make_unique<Scheduled>();
    s->owner = owner;
    s->name = std::move(name);
    s->due = Time::now() + std::max(0.0, detail::delaySeconds(delay));
    s->seq = nextSeq_++;
    s->fn = std::move(fn);
    scheduled_.push_back(std::move(s));
}

void Engine::cancelScheduled(Handle owner, std::string_view name) {
    for (auto& s : scheduled_)
        if (s->owner == owner && (name.empty() || s->name == name)) s->done = true;
}

bool Engine::isScheduled(Handle owner, std::string_view name) const {
    for (auto& s : scheduled_)
        if (!s->done && s->owner == owner && (name.empty() || s->name == name)) return true;
    return false;
}

void Engine::runScheduled() {
    const double now = Time::now() + 1e-9;
    // The calls due now; those scheduled while they run wait for a later frame.
    std::vector<Scheduled*> due;
    for (auto& s : scheduled_)
        if (!s->done && s->due <= now) due.push_back(s.get());
    std::stable_sort(due.begin(), due.end(), [](Scheduled* a, Scheduled* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    // Entries stay where they are while calls run (a call may add some, which
    // moves only the pointers), and leave in the sweep below.
    for (Scheduled* s : due) {
        if (s->done) continue;  // cancelled by an earlier call of this phase
        s->done = true;         // so that a call may schedule itself again
        Component* owner = handles::component(s->owner);
        if (!owner || owner->goingAway()) continue;  // destroyed, or destroyed at the end of this frame
        if (trace::enabled()) trace::emit("call", {{"name", s->name}});
        s->fn();
    }
    // Drop fired and cancelled calls and those of destroyed objects.
    std::erase_if(scheduled_, [](auto& s) { return s->done || !handles::component(s->owner); });
}

// -- routines ---------------------------------------------------------------------------

uint64_t Engine::addRoutine(Handle owner, void* address) {
    auto r = std::make_unique<RoutineEntry>();
    r->owner = owner;
    r->id = nextSeq_++;
    r->coroutine = Routine::Handle::from_address(address);
    uint64_t id = r->id;
    routines_.push_back(std::move(r));
    return id;
}

uint64_t Engine::startRoutine(Handle owner, void* address) {
    // Listed before its first step, so that the step may stop it (or all of
    // its owner's routines) like any later one.
    uint64_t id = addRoutine(owner, address);
    RoutineEntry* r = routines_.back().get();
    return r->step() ? id : 0;
}

void Engine::stopRoutine(Handle owner, uint64_t id) {
    for (auto& r : routines_)
        if (r->owner == owner && r->id == id && !r->done) r->finish();
}

void Engine::stopRoutinesOf(Handle owner) {
    for (auto& r : routines_)
        if (r->owner == owner && !r->done) r->finish();
}

void Engine::runRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (r->done) continue;
        Component* owner = handles::component(r->owner);
        if (!owner || owner->goingAway() || !owner->object().activeInHierarchy()) {
            r->finish();
            continue;
        }
        RoutineWait& w = r->coroutine.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::Frame: ready = frame_ >= w.frame; break;
            case RoutineWait::Kind::Seconds: ready = Time::now() + 1e-9 >= w.due; break;
            case RoutineWait::Kind::RealSeconds: ready = Time::realNow() + 1e-9 >= w.due; break;
            case RoutineWait::Kind::Until: ready = frame_ >= w.frame && (!w.predicate || w.predicate()); break;
        }
        if (!ready) continue;
        w = RoutineWait{};
        // The step may stop this routine (or all of its owner's), or take its
        // object away; it runs to its next wait either way.
        r->step();
    }
    std::erase_if(routines_, [](auto& r) { return r->done; });
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> next) {
    for (auto& s : subsystems_) s.ptr->sceneUnloading(*active_);
    active_->shutDown();
    active_ = std::move(next);
    active_->goLive();
    for (auto& s : subsystems_) s.ptr->sceneLoaded(*active_);
}

// -- the clock that routines read -------------------------------------------------------

namespace detail {
int64_t routineFrame() { return g_current ? g_current->frame() : 0; }
double routineScaledTime() { return Time::now(); }
double routineRealTime() { return Time::realNow(); }

double delaySeconds(double s) {
    // 0.1f is 0.100000001490116 as a double: a hair past the end of the sixth
    // 1/60 s frame, so without this it would fire one frame late. A double that
    // a float holds exactly is read back through the float's shortest text.
    float f = static_cast<float>(s);
    if (!std::isfinite(f) || static_cast<double>(f) != s) return s;
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    double decimal = s;
    std::from_chars(text, end, decimal);
    return decimal;
}
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    logError("a routine ended with an exception");
}

// -- time ---------------------------------------------------------------------------------

namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double now = 0, realNow = 0;
    int64_t frame = -1;
};
Clock g_clock;
}  // namespace

float Time::delta() { return g_inPhysicsStep ? fixedDelta() : g_clock.delta; }
float Time::unscaledDelta() { return g_inPhysicsStep ? fixedDelta() : g_clock.unscaledDelta; }
double Time::now() { return g_clock.now; }
double Time::realNow() { return g_clock.realNow; }
float Time::timeScale() { return g_clock.scale; }
int64_t Time::frameCount() { return g_clock.frame < 0 ? 0 : g_clock.frame; }

void Time::setTimeScale(float scale) {
    if (!(scale >= 0)) scale = 0;
    g_clock.scale = scale;
    // Traced even when unchanged: a button that sets it is visible in the trace.
    if (trace::enabled()) trace::emit("timeScale", {{"value", static_cast<double>(scale)}});
}

void Time::reset() { g_clock = Clock{}; }

void Time::beginFrame(double unscaledSeconds) {
    ++g_clock.frame;
    g_clock.unscaledDelta = static_cast<float>(unscaledSeconds);
    g_clock.delta = static_cast<float>(unscaledSeconds * g_clock.scale);
    g_clock.now += unscaledSeconds * g_clock.scale;
    g_clock.realNow += unscaledSeconds;
}

}  // namespace glb
