// Scene loading and the single instances that outlive it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

// A manager that must exist once for the whole run.
class Keeper : public Behaviour {
public:
    static void describe(Schema<Keeper>& s) { s.field("state", &Keeper::state).op("bump", &Keeper::bump); }
    int state = 0;
    void bump() { ++state; }
    void onCreate() override {
        // The claim returns false when another Keeper already holds the place, and it also sees to
        // the removal of this copy, so the hook has nothing to clean up. Without the early return
        // a copy would journal "claimed" as well.
        if (!claimSingleInstance(*this)) {
            journal().add("Keeper.copyRemoved");
            return;
        }
        journal().add("Keeper.claimed");
    }
    void onEnable() override { journal().add("Keeper.onEnable"); }
    void onStart() override { journal().add("Keeper.onStart"); }
};

// Never placed in any scene.
class Absent : public Behaviour {
public:
    static void describe(Schema<Absent>& s) { s.op("act", &Absent::act); }
    int acted = 0;
    void act() { ++acted; }
};

class Scenes : public CoreTest {
protected:
    // Erasing the bars leaves runs of spaces behind, so the loop keeps a space only after a
    // non-space, and the trailing one is popped: "x | | y |" ends as "x y".
    static std::string withoutFrameEnds(std::string s) {
        std::erase(s, '|');
        std::string out;
        for (char c : s)
            if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    Scenes() {
        Registry::global().add<Keeper>("Keeper");
        Registry::global().add<Absent>("Absent");
        auto withKeeper = [](std::string first, bool keeperAsChild) {
            // The builder runs when the scene is loaded, after the parameters of the outer lambda
            // are gone, so it captures both by value. A null holder makes Manager a root;
            // otherwise Manager and Sibling are children of Holder, in that order.
            return [first, keeperAsChild](Scene& s) {
                SceneObject* holder = keeperAsChild ? &s.createObject("Holder") : nullptr;
                s.createObject("Manager", holder).addComponent<Keeper>();
                if (holder) addProbe(s, "Sibling", holder);  // the child after the keeper
                addProbe(s, first);                          // the root after the keeper
            };
        };
        // The order of these calls sets the build positions that tests rely on: "a" is 0 and "b"
        // is 1, so a scene added before them would break the checks by position.
        addScene("a", [](Scene& s) { addProbe(s, "A"); });
        addScene("b", [](Scene& s) { addProbe(s, "B"); });
        addScene("withKeeper", withKeeper("W1", false));
        addScene("alsoKeeper", withKeeper("W2", true));
        addScene("broken", [](Scene&) {});
    }

    // The frames on which `line` was written (the journal starts before frame 0).
    std::vector<int64_t> framesOf(const std::string& line) const {
        std::vector<int64_t> out;
        int64_t frame = 0;
        for (const std::string& l : journal().lines) {
            // The bar closes a frame, so the bars before a line give its frame. For the lines "X",
            // "|", "X" the result is {0, 1}. A test that clears the journal restarts this count at
            // 0.
            if (l == "|") ++frame;
            if (l == line) out.push_back(frame);
        }
        return out;
    }
};

TEST_F(Scenes, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
    enter("a");
    scene().find("/A")->getComponent<Probe>()->when("onFrame", [](Probe&) {
        // enter("a") used up frame 0, and A came up at its end, so frames(5) runs frames 1 to 5
        // and the request falls inside frame 3. A's end and B's onCreate share that frame; B's
        // onStart has to wait for frame 4.
        if (Time::frameCount() == 3) loadScene("b");
    });
    frames(5);
    EXPECT_EQ(framesOf("A.onDestroy"), std::vector<int64_t>{3});
    EXPECT_EQ(framesOf("B.onCreate"), std::vector<int64_t>{3});
    EXPECT_EQ(framesOf("B.onStart"), std::vector<int64_t>{4});
    EXPECT_EQ(engine.scenes().activeName(), "b");
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
}

TEST_F(Scenes, BackgroundLoadKeepsTheOldSceneOneMoreFrame) {
    enter("a");
    int lastFrameOfA = -1;
    scene().find("/A")->getComponent<Probe>()->when("onFrame", [&](Probe&) {
        // Overwritten on each run of the hook, so it ends as the last frame A saw. The request
        // itself is made on frame 3 alone.
        lastFrameOfA = static_cast<int>(Time::frameCount());
        if (lastFrameOfA == 3) loadScene("b", LoadMode::Background);
    });
    frames(6);
    EXPECT_EQ(lastFrameOfA, 4);
    EXPECT_EQ(framesOf("A.onDestroy"), std::vector<int64_t>{4});
    EXPECT_EQ(framesOf("B.onStart"), std::vector<int64_t>{5});
}

TEST_F(Scenes, SwitchFrameByModeAndWhereTheRequestCameFrom) {
    // Asked from onFrame of frame 3, or between frames 2 and 3 (as a script
    // line for frame 3 does): either way the request belongs to frame 3.
    struct Case {
        LoadMode mode;
        bool fromAHook;
        int64_t lastFrameOfA;  // B is made at its end
    };
    const Case cases[] = {
        {LoadMode::Immediate, true, 3},
        {LoadMode::Immediate, false, 3},
        {LoadMode::Background, true, 4},
        {LoadMode::Background, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == LoadMode::Immediate ? "immediate" : "background") +
                     (c.fromAHook ? " from a hook" : " between frames"));
        enter("a");
        journal().lines.clear();
        const int64_t base = Time::frameCount();  // "a" ran its switch frame
        int64_t last = -1;
        scene().find("/A")->getComponent<Probe>()->when("onFrame", [&, c](Probe&) {
            // Counted from the frame in which "a" came up, because frameCount keeps growing
            // through the four cases.
            last = Time::frameCount() - base;
            if (c.fromAHook && last == 3) loadScene("b", c.mode);
        });
        frames(c.fromAHook ? 3 : 2);  // frames 1, 2 (and 3) of the count
        // Here frames 1 and 2 are over, so the request comes just before frame 3. The four frames
        // that follow are 3 to 6: an immediate load switches at the end of 3, a background one at
        // the end of 4.
        if (!c.fromAHook) loadScene("b", c.mode);
        frames(4);
        EXPECT_EQ(scene().name(), "b");
        EXPECT_EQ(last, c.lastFrameOfA);
    }
}

TEST_F(Scenes, ThreadedBackgroundLoadReadsOffTheMainThreadWhileTheOldSceneRuns) {
    // A source whose read waits until the test lets it go.
    class Gated : public CodeSceneSource {
    public:
        std::shared_ptr<const void> prepare(const std::string& name) override {
            if (name == "b") {
                // The wait gives up the mutex while it sleeps, which lets release() take it. The
                // predicate is tested before the first sleep, so a release that comes before the
                // read is not missed.
                std::unique_lock lock(mutex);
                reader = std::this_thread::get_id();
                opened.wait(lock, [this] { return open; });
            }
            return CodeSceneSource::prepare(name);
        }
        void release() {
            std::lock_guard lock(mutex);
            open = true;
            opened.notify_all();
        }
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        // Written by the reading thread under `mutex`, so the test takes the same lock to read it.
        std::thread::id reader;
    };
    auto gated = std::make_shared<Gated>();
    gated->add("a", [](Scene& s) { addProbe(s, "A"); });
    gated->add("b", [](Scene& s) { addProbe(s, "B"); });
    engine.scenes().setSource(gated);
    engine.scenes().setThreadedLoads(true);
    enter("a");
    int framesOfA = 0;
    scene().find("/A")->getComponent<Probe>()->when("onFrame", [&](Probe&) { ++framesOfA; });

    ASSERT_TRUE(engine.scenes().load("b", LoadMode::Background));
    frames(30);  // the read is held: the old scene keeps running
    EXPECT_EQ(scene().name(), "a");
    EXPECT_EQ(framesOfA, 30);
    EXPECT_TRUE(engine.scenes().loadPending());

    gated->release();
    // The switch comes at the end of the first frame that finds the read done.
    for (int i = 0; i < 5000 && scene().name() != "b"; ++i) {
        // How long the read takes is up to the thread scheduler, so each round sleeps to give the
        // reader time and then runs one frame to let the manager notice. The cap of 5000 rounds
        // turns a load that never ends into a failed test.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    EXPECT_EQ(scene().name(), "b");
    EXPECT_FALSE(engine.scenes().loadPending());
    {
        std::lock_guard lock(gated->mutex);
        EXPECT_NE(gated->reader, std::this_thread::get_id());
    }
    EXPECT_EQ(journal().count("A.onDestroy"), 1);
    EXPECT_EQ(journal().count("B.onCreate"), 1);
}

TEST_F(Scenes, WhatABackgroundReadLogsReachesTheSinksOnTheMainThread) {
    class Failing : public CodeSceneSource {
    public:
        std::shared_ptr<const void> prepare(const std::string& name) override {
            if (name != "b") return CodeSceneSource::prepare(name);
            // This runs on the reading thread and no mutex guards it, hence the atomic.
            reader = std::this_thread::get_id();
            logError("b.json: line 3: unexpected end of input");
            return nullptr;
        }
        std::atomic<std::thread::id> reader;
    };
    auto failing = std::make_shared<Failing>();
    failing->add("a", [](Scene& s) { addProbe(s, "A"); });
    engine.scenes().setSource(failing);
    engine.scenes().setThreadedLoads(true);
    enter("a");
    std::vector<std::string> heard;  // with whether the sink ran on this thread
    const std::thread::id main = std::this_thread::get_id();
    // The sink fills `heard` without a lock, which holds only while lines are handed over on the
    // main thread, the very thing under test. The prefix records the thread at the moment of
    // delivery, not the one that called logError.
    int sink = logging::addSink([&](const LogLine& l) {
        heard.push_back((std::this_thread::get_id() == main ? "main: " : "other: ") + l.text);
    });
    ASSERT_TRUE(engine.scenes().load("b", LoadMode::Background));
    for (int i = 0; i < 5000 && engine.scenes().loadPending(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    // The sink refers to `heard` and `main`, so it must go before they do.
    logging::removeSink(sink);
    EXPECT_NE(failing->reader.load(), main);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "main: b.json: line 3: unexpected end of input");
    EXPECT_EQ(heard[1].substr(0, 6), "main: ");
    EXPECT_NE(heard[1].find("could not be loaded"), std::string::npos);
    EXPECT_EQ(scene().name(), "a");
}

TEST_F(Scenes, BadRequestsLeaveTheSceneRunning) {
    struct Bad {
        const char* name;
        std::function<bool(SceneManager&)> request;
        const char* logged;
    };
    const Bad cases[] = {
        {"unknown name", [](SceneManager& m) { return m.load("nowhere"); }, "\"nowhere\" is not in the build"},
        {"name differs in case", [](SceneManager& m) { return m.load("A"); }, "\"A\" is not in the build"},
        {"position past the end", [](SceneManager& m) { return m.load(99); }, "build position 99"},
        {"negative position", [](SceneManager& m) { return m.load(-1, LoadMode::Background); }, "build position -1"},
        {"source fails to read", [](SceneManager& m) { return m.load("broken"); }, "could not be loaded"},
    };
    // "broken" is in the build, but its source has no builder for it.
    source = std::make_shared<CodeSceneSource>();
    source->add("a", [](Scene& s) { addProbe(s, "A"); });
    engine.scenes().setSource(source);
    enter("a");
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Only the log and the active scene are judged; the returned bool is dropped. "broken"
        // passes the build check and fails later, at its source, so two frames are run before
        // looking.
        c.request(engine.scenes());
        frames(2);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_EQ(scene().name(), "a");
    }
    EXPECT_EQ(journal().count("A.onDestroy"), 0);
    // One frame from enter and two for each of the five cases: 1 + 5 * 2 = 11. The old scene's
    // frames went on through all of the failures.
    EXPECT_GE(journal().count("|"), 11);
}

TEST_F(Scenes, SourceThatCannotBuildLeavesTheSceneRunning) {
    class Refusing : public CodeSceneSource {
    public:
        bool instantiate(Scene& scene, const std::shared_ptr<const void>& prepared) override {
            if (scene.name() == "b") {
                addProbe(scene, "Half");  // a half-built scene is dropped without hooks
                logError("b is broken");
                return false;
            }
            return CodeSceneSource::instantiate(scene, prepared);
        }
    };
    auto refusing = std::make_shared<Refusing>();
    refusing->add("a", [](Scene& s) { addProbe(s, "A"); });
    refusing->add("b", [](Scene& s) { addProbe(s, "B"); });
    engine.scenes().setSource(refusing);
    enter("a");
    loadScene("b", LoadMode::Background);
    frames(3);
    EXPECT_EQ(scene().name(), "a");
    EXPECT_TRUE(log.contains("could not be built"));
    // No hook of Half may appear, not even onCreate or onDestroy. The four bars are the frame of
    // enter and the three run here, since of() keeps the frame ends.
    EXPECT_EQ(journal().of("Half."), "| | | |");
    EXPECT_EQ(journal().count("A.onDestroy"), 0);
}

TEST_F(Scenes, ReloadByNameAndByPosition) {
    enter("b");
    for (bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "by name" : "by position");
        journal().lines.clear();
        // Looked up again in each pass, since the reload of the pass before destroyed the earlier
        // probe. After the reload only the Ref may be tested; the raw pointer no longer leads to a
        // live probe.
        Probe* before = scene().find("/B")->getComponent<Probe>();
        Ref<Probe> old = before;
        ASSERT_TRUE(byName ? engine.scenes().reloadByName() : engine.scenes().reloadByIndex());
        frames(1);
        EXPECT_EQ(scene().name(), "b");
        EXPECT_FALSE(old);  // the old copy is gone
        // The old copy runs its whole last frame (its first: onStart) before it ends.
        EXPECT_EQ(journal().of("B."), "onStart onDisable onDestroy onCreate onEnable |");
    }
}

TEST_F(Scenes, LoadsAreTracedAndSwitchListenersHearThem) {
    std::vector<std::string> events;
    trace::setSink([&](std::string_view e, const TraceFields& f) {
        if (e == "scene" || e == "sceneRequest")
            events.push_back(std::string(e) + ":" + std::get<std::string>(f.at(0).value) + ":" +
                             std::get<std::string>(f.at(1).value));
    });
    std::vector<std::string> heard;
    engine.scenes().addSwitchListener([&](Scene& s) { heard.push_back(s.name()); });
    enter("a");
    // Position 1 is "b". A request between frames belongs to the next frame, and a background load
    // switches one frame later, so two frames are just enough.
    loadScene(1, LoadMode::Background);
    frames(2);
    trace::setSink({});
    EXPECT_EQ(events, (std::vector<std::string>{"sceneRequest:a:immediate", "scene:a:immediate",
                                                "sceneRequest:b:background", "scene:b:background"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

// -- single instances ---------------------------------------------------------------------

TEST_F(Scenes, FirstClaimerSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    enter("withKeeper");
    ASSERT_TRUE(hasSingleInstance<Keeper>());
    Keeper& first = singleInstance<Keeper>();
    EXPECT_TRUE(first.object().keptAcrossScenes());
    first.state = 5;
    // The root after the keeper was brought up too.
    EXPECT_EQ(journal().count("W1.onCreate"), 1);

    // The first load brings no Keeper, so it shows plain survival; the next two bring a copy, one
    // under a parent and one as a root. In the journal, enter gives "claimed onEnable |" and each
    // pass adds two bars, with onStart in the first pass and copyRemoved in the other two.
    for (const char* next : {"a", "alsoKeeper", "withKeeper"}) {
        SCOPED_TRACE(next);
        engine.scenes().load(next);
        frames(2);
        EXPECT_EQ(&singleInstance<Keeper>(), &first);
        EXPECT_EQ(first.state, 5);
        EXPECT_EQ(scene().findByName("Manager"), nullptr);  // the copy is gone
    }
    // onCreate runs to its end before onEnable, though the claim moved the object.
    EXPECT_EQ(journal().of("Keeper."), "claimed onEnable | onStart | | copyRemoved | | copyRemoved | |");
    EXPECT_EQ(journal().count("Keeper.onEnable"), 1);  // copies never came up
    EXPECT_EQ(journal().count("Keeper.onStart"), 1);
    EXPECT_EQ(journal().count("W2.onCreate"), 1);
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

TEST_F(Scenes, ClaimerUnderAParentLeavesItsParentAndItsSiblingsStillComeUp) {
    enter("alsoKeeper");
    Keeper& k = singleInstance<Keeper>();
    EXPECT_TRUE(k.object().keptAcrossScenes());
    EXPECT_EQ(k.object().parent(), nullptr);
    EXPECT_EQ(journal().count("W2.onCreate"), 1);
    // Sibling comes right after Manager under Holder. The claim takes Manager out from under
    // Holder while the children are being brought up, and the next child must not be skipped
    // because of it.
    EXPECT_EQ(journal().count("Sibling.onCreate"), 1);
    EXPECT_TRUE(log.contains("leaves its parent"));
}

TEST_F(Scenes, ObjectKeptFromAnotherHookComesUpOnceInOrder) {
    // First's onCreate keeps Later/Kid across scenes before Later was reached.
    addScene("keeps", [](Scene& s) {
        addProbe(s, "First").when("onCreate", [](Probe& p) {
            // Later is a root after First, so neither it nor Kid has had a hook yet. Keeping Kid
            // detaches it from Later and moves it to the persistent scene.
            p.scene().find("/Later/Kid")->keepAcrossScenes();
            journal().add("First.kept");
        });
        Probe& later = addProbe(s, "Later");
        addProbe(s, "Kid", &later.object());
    });
    enter("keeps");
    // Kid comes up after First is done and before its former parent, and only once: it is no
    // longer a child when Later's turn comes.
    EXPECT_EQ(withoutFrameEnds(journal().all()),
              "First.onCreate First.kept First.onEnable Kid.onCreate Kid.onEnable Later.onCreate Later.onEnable");
    ASSERT_EQ(engine.persistentScene().roots().size(), 1u);
    EXPECT_EQ(engine.persistentScene().roots()[0]->name(), "Kid");
    frames(1);
    EXPECT_EQ(journal().count("Kid.onStart"), 1);
}

TEST_F(Scenes, CopiedSingleInstanceRemovesItself) {
    enter("withKeeper");
    SceneObject& kept = singleInstance<Keeper>().object();
    // The copy is made from an object that already holds the claim, so its own claim fails in
    // onCreate. It is inactive as soon as instantiate returns, and the test looks for its absence
    // two frames later.
    SceneObject& copy = scene().instantiate(kept);
    EXPECT_FALSE(copy.activeSelf());
    frames(2);
    EXPECT_EQ(scene().findByName("Manager"), nullptr);
    EXPECT_EQ(&singleInstance<Keeper>().object(), &kept);
}

TEST_F(Scenes, MissingSingleInstanceIsAQuietStandIn) {
    EXPECT_FALSE(hasSingleInstance<Absent>());
    Absent& a = singleInstance<Absent>();
    a.act();
    Absent& again = singleInstance<Absent>();
    EXPECT_EQ(&a, &again);
    EXPECT_EQ(log.count("no Absent exists"), 1);
    EXPECT_FALSE(hasSingleInstance<Absent>());
    frames(2);  // the stand-in takes no part in the frame
}

}  // namespace
}  // namespace glb::test
