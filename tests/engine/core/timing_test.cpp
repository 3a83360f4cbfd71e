// Scheduled calls, routines and the clock.
#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

class Timing : public CoreTest {
protected:
    // The frames on which `line` was written.
    std::vector<int64_t> framesOf(const std::string& line) const {
        std::vector<int64_t> out;
        int64_t frame = 0;
        for (const std::string& l : journal().lines) {
            if (l == "|") ++frame;
            if (l == line) out.push_back(frame);
        }
        return out;
    }
};

// -- scheduled calls ----------------------------------------------------------------

struct CallCase {
    const char* name;
    float delay;
    // Applied just before frame `at` runs: "pause", "resume", "disable",
    // "deactivate", "destroy", "destroyInFrame" (from onFrame of that frame,
    // before the call falls due), "cancel".
    std::vector<std::pair<int, const char*>> events;
    std::vector<int64_t> expectFrames;  // frames on which ping ran
};

// Scheduled before frame 0, at now = 0; frame k ends at now = (k + 1) / 60 s, so
// a 0.05 s call falls due on frame 2.
const CallCase kCallCases[] = {
    {"plain", 0.05f, {}, {2}},
    {"a float tenth of a second is six frames", 0.1f, {}, {5}},
    {"half a second is thirty frames", 0.5f, {}, {29}},
    {"zero delay runs on the next frame", 0.0f, {}, {0}},
    {"held while paused", 0.05f, {{2, "pause"}, {21, "resume"}}, {21}},
    {"runs while disabled", 0.05f, {{1, "disable"}}, {2}},
    {"runs while the object is inactive", 0.05f, {{1, "deactivate"}}, {2}},
    {"dropped when the object is destroyed", 0.05f, {{1, "destroy"}}, {}},
    {"dropped on the frame of the destroy", 0.05f, {{2, "destroyInFrame"}}, {}},
    {"cancelled", 0.05f, {{1, "cancel"}}, {}},
};

class CallTable : public Timing, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallTable, FiresOnItsFrame) {
    const CallCase& c = GetParam();
    Probe& p = probeOn("P");
    SceneObject& obj = p.object();
    // The 0.1f row guards the comparison with the clock: as a double 0.1f is slightly above 0.1,
    // yet the call has to run on frame 5, which ends at 6/60 s, and not slip to frame 6.
    p.schedule(&Probe::ping, c.delay);
    for (int frame = 0; frame < 40; ++frame) {
        for (auto& [at, what] : c.events) {
            if (at != frame) continue;
            std::string_view w = what;
            // Held calls keep their place on the scaled clock: paused before frame 2, now stays at
            // 2/60 s, and the first frame after the resume, 21, brings it to 3/60 s, when the call
            // is due.
            if (w == "pause") Time::setTimeScale(0);
            if (w == "resume") Time::setTimeScale(1);
            if (w == "disable") p.setEnabled(false);
            if (w == "deactivate") obj.setActive(false);
            // p and obj refer to the object that goes away, so a case must list nothing for it
            // after a destroy. The result is read from the journal, which does not need the probe.
            if (w == "destroy") scene().destroy(obj);
            if (w == "destroyInFrame")
                p.when("onFrame", [](Probe& self) { self.scene().destroy(self.object()); });
            if (w == "cancel") p.cancelScheduled("ping");
        }
        frames(1);
    }
    EXPECT_EQ(framesOf("P.ping"), c.expectFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallTable, ::testing::ValuesIn(kCallCases), [](const auto& info) {
    std::string n;
    // GoogleTest takes only letters, digits and underscores in these names, so every other
    // character becomes '_'. isalnum needs the cast, since a negative char is outside its domain.
    // Two case names that differ in punctuation alone would clash.
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

TEST_F(Timing, ScheduledCallCanWakeItsOwnObject) {
    Probe& p = probeOn("P");
    p.when("ping", [](Probe& self) { self.object().setActive(true); });
    p.schedule(&Probe::ping, 0.1f);
    // The object goes inactive after the call was scheduled. Frames 0 to 4 pass in silence, ping
    // runs on frame 5 and onEnable follows from within it, while onStart waits for frame 6.
    p.object().setActive(false);
    frames(10);
    EXPECT_TRUE(p.object().activeSelf());
    EXPECT_EQ(journal().of("P."), "onCreate onEnable onDisable | | | | | ping onEnable | onStart | | | |");
}

TEST_F(Timing, ScheduledCallsAreTracedByName) {
    std::vector<std::string> calls;
    trace::setSink([&](std::string_view event, const TraceFields& fields) {
        if (event != "call") return;
        for (auto& f : fields)
            if (f.key == "name") calls.push_back(std::get<std::string>(f.value));
    });
    Probe& p = probeOn("P");
    // The delays put each accepted call on a frame of its own, 0 to 3 (0.02 s is reached at 2/60,
    // 0.04 s at 3/60, 0.06 s at 4/60), so the order of the traced names is fixed.
    p.schedule(&Probe::ping, 0.0f);        // found from the method
    p.schedule("ping", 0.02f);             // by operation name
    p.schedule(&Probe::pong, 0.04f);       // not an operation
    p.scheduleCall("custom", [] {}, 0.06f);
    p.schedule("nosuch", 0.0f);            // refused
    frames(10);
    trace::setSink({});
    EXPECT_EQ(calls, (std::vector<std::string>{"ping", "ping", "(unnamed)", "custom"}));
    EXPECT_EQ(journal().count("P.ping"), 2);
    EXPECT_EQ(journal().count("P.pong"), 1);
    EXPECT_TRUE(log.contains("nosuch"));
}

TEST_F(Timing, ScheduledCallsRunInDueOrderAndMayReschedule) {
    Probe& p = probeOn("P");
    std::vector<std::string> order;
    p.scheduleCall("late", [&] { order.push_back("late"); }, 0.05f);
    p.scheduleCall("early", [&] { order.push_back("early"); }, 0.01f);
    p.scheduleCall("same", [&] { order.push_back("same"); }, 0.05f);
    int again = 0;
    std::function<void()> tick = [&] {
        order.push_back("tick");
        if (++again < 3) p.scheduleCall("tick", tick, 0.0f);
    };
    p.scheduleCall("tick", tick, 0.0f);
    // Frame 0 ends at 1/60 s: tick (due at 0) comes before early (0.01) although it was scheduled
    // last. Frame 1 has the second tick. On frame 2 the third, due at 2/60, precedes late and same
    // at 0.05, which tie and keep the order of scheduling.
    frames(10);
    // A call scheduled from a call waits for the next frame, even with no delay.
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "early", "tick", "tick", "late", "same"}));
    EXPECT_FALSE(p.isScheduled("tick"));
}

TEST_F(Timing, CallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
    Probe& p = probeOn("P");
    std::vector<std::string> order;
    bool selfScheduled = true;
    p.scheduleCall("first", [&] {
        order.push_back("first");
        selfScheduled = p.isScheduled("first");  // it is running, no longer waiting
        // All three calls are due on frame 0, so second is already next in line when it is
        // cancelled; the run has to notice that.
        p.cancelScheduled("second");
    }, 0.01f);
    p.scheduleCall("second", [&] { order.push_back("second"); }, 0.01f);
    p.scheduleCall("third", [&] { order.push_back("third"); }, 0.01f);
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(selfScheduled);
}

// -- routines --------------------------------------------------------------------------

Routine counterWait(Probe* p, int limit) {
    int c = 0;
    for (;;) {
        co_await nextFrame();
        // Compares after counting, so it takes limit + 1 waits to leave: a limit of 70 gives 71
        // waits, the same as framesWait with 71.
        if (++c > limit) break;
    }
    p->note("acted");
}

Routine framesWait(Probe* p, int n) {
    // In a free function frames(n) is the wait; in the test bodies the same name runs the engine
    // for n frames.
    co_await frames(n);
    p->note("acted");
}

Routine secondsWait(Probe* p, double s) {
    co_await seconds(s);
    p->note("acted");
}

Routine ticker(Probe* p) {
    for (;;) {
        co_await nextFrame();
        p->note("tick");
    }
}

TEST_F(Timing, FrameWaitsActOnTheFrameAfterTheirCount) {
    // Both start inside frame 0.
    probeOn("P").when("onStart", [](Probe& self) { self.startRoutine(counterWait(&self, 70)); });
    probeOn("Q").when("onStart", [](Probe& self) { self.startRoutine(framesWait(&self, 71)); });
    frames(100);
    EXPECT_EQ(framesOf("P.acted"), std::vector<int64_t>{71});
    EXPECT_EQ(framesOf("Q.acted"), std::vector<int64_t>{71});
}

TEST_F(Timing, WaitsAgainstTheTimeScale) {
    Time::setTimeScale(0);
    Probe& frameWait = probeOn("F");
    Probe& counter = probeOn("C");
    Probe& secondWait = probeOn("S");
    // One frame runs at scale 0, so the routines start after frame 0. Five waits end on frame 5,
    // both for framesWait(5) and for counterWait with limit 4. The clock stands still through
    // frame 20; frames 21 to 23 then add 3/60 = 0.05 s, which gives 23.
    frames(1);
    frameWait.startRoutine(framesWait(&frameWait, 5));  // after frame 0
    counter.startRoutine(counterWait(&counter, 4));
    secondWait.startRoutine(secondsWait(&secondWait, 0.05));
    frames(20);
    EXPECT_EQ(framesOf("F.acted"), std::vector<int64_t>{5});  // frames pass at time scale 0
    EXPECT_EQ(framesOf("C.acted"), std::vector<int64_t>{5});  // one-frame steps too
    EXPECT_TRUE(framesOf("S.acted").empty());                 // seconds do not
    Time::setTimeScale(1);
    frames(5);
    EXPECT_EQ(framesOf("S.acted"), std::vector<int64_t>{23});
}

TEST_F(Timing, SecondsWaitsActOnTheFrameThatReachesThem) {
    // Started after frame 0 (now = 1/60 s); frame k ends at (k + 1) / 60 s.
    struct Case {
        double seconds;
        int64_t frame;
    };
    // With the start at 1/60 s, 0.05 s is reached at 4/60, the end of frame 3, and 0.3f at 19/60,
    // the end of frame 18. A wait of zero does not act inside startRoutine but on frame 1.
    const Case cases[] = {{0.0, 1}, {1.0 / 60.0, 1}, {0.05, 3}, {0.1f, 6}, {0.3f, 18}, {2.0f, 120}};
    frames(1);
    std::vector<Probe*> probes;
    for (const Case& c : cases) {
        Probe& p = probeOn("S" + std::to_string(probes.size()));
        p.startRoutine(secondsWait(&p, c.seconds));
        probes.push_back(&p);
    }
    frames(130);
    for (std::size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(framesOf(probes[i]->who() + ".acted"), std::vector<int64_t>{cases[i].frame}) << cases[i].seconds;
}

TEST_F(Timing, UntilChecksOncePerFrame) {
    Probe& p = probeOn("P");
    int checks = 0;
    bool open = false;
    auto r = [](Probe* self, int* n, bool* flag) -> Routine {
        co_await until([n, flag] {
            ++*n;
            return *flag;
        });
        self->note("open");
    };
    frames(1);
    p.startRoutine(r(&p, &checks, &open));
    frames(5);
    EXPECT_EQ(checks, 5);  // from the frame after the start
    open = true;
    // Frames 1 to 5 checked and failed. The flag is set before frame 6, whose check succeeds, and
    // frame 7 adds none because the wait is over: 6 checks in all.
    frames(2);
    EXPECT_EQ(framesOf("P.open"), std::vector<int64_t>{6});
    EXPECT_EQ(checks, 6);
}

struct RoutineEndCase {
    const char* name;
    const char* act;  // applied after frame 2
    // Ten is every frame run: 3 before the act, 3 after it and 4 more. Three means that nothing
    // ticked after the act.
    int ticksExpected;
};

const RoutineEndCase kRoutineEnds[] = {
    {"keeps going while the behaviour is disabled", "disable", 10},
    {"ends when the object goes inactive and stays ended", "deactivate", 3},
    {"ends when a parent goes inactive", "deactivateParent", 3},
    {"ends when the object is destroyed", "destroy", 3},
    {"ends when stopped", "stop", 3},
};

class RoutineEnds : public Timing, public ::testing::WithParamInterface<RoutineEndCase> {};

TEST_P(RoutineEnds, EndsOnlyWithItsObject) {
    const RoutineEndCase& c = GetParam();
    SceneObject& parent = scene().createObject("Parent");
    Probe& p = probeOn("P", &parent);
    RoutineId id = p.startRoutine(ticker(&p));
    ASSERT_NE(id, 0u);
    frames(3);  // ticks on frames 0, 1 and 2
    std::string_view act = c.act;
    if (act == "disable") p.setEnabled(false);
    if (act == "deactivate") p.object().setActive(false);
    if (act == "deactivateParent") parent.setActive(false);
    if (act == "destroy") scene().destroy(p.object());
    if (act == "stop") p.stopRoutine(id);
    frames(3);
    // Making the object active again must not revive the routine; if it did, the last 4 frames
    // would bring the count to 7.
    if (act == "deactivate") p.object().setActive(true);
    if (act == "deactivateParent") parent.setActive(true);
    frames(4);
    EXPECT_EQ(journal().count("P.tick"), c.ticksExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineEnds, ::testing::ValuesIn(kRoutineEnds), [](const auto& info) {
    return std::string(info.param.act);
});

// `act` is taken by value so that the coroutine owns its text across the waits; a reference could
// outlive the caller's temporary.
Routine selfHarm(Probe* p, std::string act) {
    co_await nextFrame();
    p->note("before");
    if (act == "deactivate") p->object().setActive(false);
    // destroy does not take the object away on the spot: p is still used for "after" within this
    // step.
    if (act == "destroy") p->scene().destroy(p->object());
    if (act == "stopAll") p->stopAllRoutines();
    p->note("after");  // the step runs to its next wait
    co_await nextFrame();
    p->note("next");
}

TEST_F(Timing, RoutineThatEndsItselfFinishesItsStep) {
    for (const char* act : {"deactivate", "destroy", "stopAll"}) {
        SCOPED_TRACE(act);
        journal().lines.clear();
        Probe& p = probeOn(std::string("P_") + act);
        const std::string prefix = p.who() + ".";  // p may be gone after the frames
        p.startRoutine(selfHarm(&p, act));
        frames(4);
        EXPECT_EQ(journal().count(prefix + "before"), 1);
        EXPECT_EQ(journal().count(prefix + "after"), 1);
        EXPECT_EQ(journal().count(prefix + "next"), 0);
    }
}

TEST_F(Timing, RoutineCannotStartOnAnInactiveObject) {
    Probe& p = probeOn("P");
    p.object().setActive(false);
    // 0 means that no routine was kept. The refused one is not put off until later either: three
    // frames after the object is active again there is still no tick.
    EXPECT_EQ(p.startRoutine(ticker(&p)), 0u);
    EXPECT_TRUE(log.contains("inactive"));
    p.object().setActive(true);
    frames(3);
    EXPECT_EQ(journal().count("P.tick"), 0);
}

TEST_F(Timing, RoutineEndingInItsFirstStepIsNotKept) {
    Probe& p = probeOn("P");
    auto once = [](Probe* self) -> Routine {
        self->note("ran");
        co_return;
    };
    // The routine has no wait, so it runs to its end inside startRoutine. Here 0 means that
    // nothing is left to stop, not a refusal, and the note is in the journal before a frame has
    // run.
    EXPECT_EQ(p.startRoutine(once(&p)), 0u);
    EXPECT_EQ(journal().count("P.ran"), 1);
}

// -- time ------------------------------------------------------------------------------

TEST_F(Timing, ScaledAndUnscaledTime) {
    std::vector<double> scales;
    trace::setSink([&](std::string_view event, const TraceFields& fields) {
        if (event == "timeScale") scales.push_back(std::get<double>(fields.at(0).value));
    });
    frames(6);
    EXPECT_NEAR(Time::now(), 0.1, 1e-9);
    EXPECT_FLOAT_EQ(Time::delta(), 1.0f / 60.0f);
    // Six frames at full speed made 0.1 s; six at half speed add 0.05 s to now but 0.1 s to
    // realNow, hence 0.15 and 0.2.
    Time::setTimeScale(0.5f);
    frames(6);
    EXPECT_FLOAT_EQ(Time::delta(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDelta(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::now(), 0.15, 1e-9);
    EXPECT_NEAR(Time::realNow(), 0.2, 1e-9);
    Time::setTimeScale(-3);  // taken as 0
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::setTimeScale(0);   // set again: still traced
    frames(1);
    EXPECT_EQ(Time::delta(), 0.0f);
    // 6 + 6 + 1 = 13 frames have run, and the count is the number of the latest, starting at 0.
    // Frames count at time scale 0 as well.
    EXPECT_EQ(Time::frameCount(), 12);
    trace::setSink({});
    EXPECT_EQ(scales, (std::vector<double>{0.5, 0.0, 0.0}));
}

}  // namespace
}  // namespace glb::test
