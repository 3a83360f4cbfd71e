// Lifecycle hooks and the order of the frame, seen through counting probes.
#include <sstream>

#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

// The text is taken by value because a coroutine outlives the call that starts it: a reference
// would dangle after the first co_await. The pointer does not keep the probe alive, so the probe
// has to exist when the routine resumes.
Routine noteNextFrame(Probe* p, std::string what) {
    co_await nextFrame();
    p->note(what);
}

// Journal lines without the per-frame hooks named in `drop`.
std::string withoutHooks(std::initializer_list<std::string_view> drop) {
    std::string out;
    for (const std::string& l : journal().lines) {
        bool skip = false;
        for (auto d : drop) skip = skip || l.find(d) != std::string::npos;
        if (skip) continue;
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

class Lifecycle : public CoreTest {};

TEST_F(Lifecycle, OneFrameRunsEveryPhaseInOrder) {
    engine.addSubsystem(std::make_unique<PhaseRecorder>());
    const std::string kept = engine.persistentScene().name();
    addProbe(engine.persistentScene(), "K");
    addScene("one", [](Scene& s) {
        Probe& a = addProbe(s, "A");
        // A's onCreate runs at the end of the frame that enter() plays, so both pieces of work
        // fall into the recorded frame: 0.01 s is shorter than one frame of 1/60 s, and the
        // routine waits for one frame.
        a.when("onCreate", [](Probe& p) {
            p.schedule(&Probe::ping, 0.01f);
            p.startRoutine(noteNextFrame(&p, "routine"));
        });
        // Both requests come in the middle of the frame but take effect after sys.present. B
        // therefore still gets its onGui after destroying itself in onLateFrame, and is gone
        // before scene "one" starts to unload.
        a.when("onFrame", [](Probe&) { loadScene("two"); });
        addProbe(s, "B", &a.object()).when("onLateFrame", [](Probe& p) { p.scene().destroy(p.object()); });
    });
    addScene("two", [](Scene& s) { addProbe(s, "C"); });
    enter("one");
    // Drops what the load frame wrote, K.onStart included, which is why only A and B start below.
    journal().lines.clear();
    journal().frameHooks = true;

    // With the load frame this makes 2/60 s, about 0.033 s, enough for one physics step of 0.02 s
    // but not for two.
    frames(1);

    std::vector<std::string> expected = {
        "sys.beginFrame",
        "sys.dispatchUi:" + kept, "sys.dispatchUi:one",
        "A.onStart", "B.onStart",
        "K.onPhysicsStep", "A.onPhysicsStep", "B.onPhysicsStep",
        "sys.physicsStep:" + kept, "sys.physicsStep:one",
        "K.onFrame", "A.onFrame", "B.onFrame",
        "A.ping",
        "A.routine",
        "K.onLateFrame", "A.onLateFrame", "B.onLateFrame",
        "sys.render:" + kept, "sys.render:one",
        "sys.beginGui",
        "K.onGui", "A.onGui", "B.onGui",
        "sys.endGui",
        "sys.present",
        "B.onDisable", "B.onDestroy",
        "sys.sceneUnloading:one",
        "A.onDisable", "A.onDestroy",
        "C.onCreate", "C.onEnable",
        "sys.sceneLoaded:two",
        "sys.endFrame",
        "|",
    };
    EXPECT_EQ(journal().lines, expected);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    Probe& p = probeOn("P");
    int steps = 0;
    float dtSeen = 0;
    p.when("onPhysicsStep", [&](Probe&) {
        ++steps;
        // Inside a physics step delta() gives the fixed step, not the length of the frame.
        dtSeen = Time::delta();
    });
    frames(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(steps, 50);
    EXPECT_FLOAT_EQ(dtSeen, 0.02f);
    Time::setTimeScale(0);
    frames(30);
    EXPECT_EQ(steps, 50);
    Time::setTimeScale(2);
    frames(30);  // one second of scaled time
    EXPECT_EQ(steps, 100);
}

// The lifecycle of one probe ("C", on Child under Parent) through a sequence
// of steps between frames:
//   F a frame ("|" in the journal), P-/P+ parent off/on, S-/S+ child off/on,
//   E-/E+ probe disabled/enabled, X destroy the child, U load another scene.
struct LifeCase {
    const char* name;
    bool parentOn, childOn, enabled;
    const char* steps;
    const char* expected;  // the load frame first, then the steps
};

// In the row "parent off hides an already hidden child", P- makes the child inactive and gives
// onDisable. S- and P+ give nothing, because the child stays inactive through its parent or
// itself, and S+ removes the last reason and gives onEnable. Other rows fix what the end looks
// like: a probe that was never active gets no onDestroy, and one created but never enabled gets
// onDestroy without onDisable.
const LifeCase kLifeCases[] = {
    {"active at load", true, true, true, "F", "onCreate onEnable | onStart |"},
    {"inactive at load, switched on later", true, false, true, "F S+ F", "| | onCreate onEnable onStart |"},
    {"under an inactive parent, parent switched on", false, true, true, "F P+ F",
     "| | onCreate onEnable onStart |"},
    {"never active, destroyed", false, true, true, "F X F", "| | |"},
    {"never active, scene unloaded", true, false, true, "U F", "| |"},
    {"disabled at load, enabled later", true, true, false, "F E+ F", "onCreate | | onEnable onStart |"},
    {"disabled before its start", true, true, true, "E- F E+ F", "onCreate onEnable | onDisable | onEnable onStart |"},
    {"toggled on and off", true, true, true, "F S- S+ S- S+",
     "onCreate onEnable | onStart | onDisable onEnable onDisable onEnable"},
    {"parent off hides an already hidden child", true, true, true, "F P- S- P+ S+",
     "onCreate onEnable | onStart | onDisable onEnable"},
    {"disabled while inactive", true, true, true, "F S- E- S+ E+",
     "onCreate onEnable | onStart | onDisable onEnable"},
    {"destroyed at the end of the frame", true, true, true, "F X F",
     "onCreate onEnable | onStart | onDisable onDestroy |"},
    {"destroyed while inactive", true, true, true, "F S- X F",
     "onCreate onEnable | onStart | onDisable onDestroy |"},
    {"scene unloaded", true, true, true, "F U F", "onCreate onEnable | onStart | onDisable onDestroy |"},
    {"disabled, scene unloaded", true, true, false, "F U F", "onCreate | | onDestroy |"},
};

class LifecycleTable : public CoreTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LifecycleTable, HooksRunOnceForEachChange) {
    const LifeCase& c = GetParam();
    addScene("life", [c](Scene& s) {
        SceneObject& parent = s.createObject("Parent");
        parent.setActive(c.parentOn);
        SceneObject& child = s.createObject("Child", &parent);
        child.setActive(c.childOn);
        Probe* p = child.addComponent<Probe>();
        // Has to be set before the first hook, or who() would fall back to the object's name and
        // write "Child.onCreate", which of("C.") does not match. The hooks wait until the scene is
        // built, so a probe disabled on the next line shows no onEnable either.
        p->label = "C";
        p->setEnabled(c.enabled);
    });
    addScene("other", [](Scene&) {});
    enter("life");
    SceneObject* parent = scene().find("/Parent");
    SceneObject* child = scene().find("/Parent/Child");
    ASSERT_TRUE(parent && child);
    // Looked up once for all steps. After X or U and the frame that follows, the child and its
    // probe are gone, so a row must not use S or E steps from there on.
    Probe* probe = child->getComponent<Probe>();

    std::istringstream steps(c.steps);
    // U only asks for the new scene; the next F makes the switch. An unknown word ends the test,
    // so a mistyped step cannot pass unnoticed.
    for (std::string step; steps >> step;) {
        if (step == "F") frames(1);
        else if (step == "P-") parent->setActive(false);
        else if (step == "P+") parent->setActive(true);
        else if (step == "S-") child->setActive(false);
        else if (step == "S+") child->setActive(true);
        else if (step == "E-") probe->setEnabled(false);
        else if (step == "E+") probe->setEnabled(true);
        else if (step == "X") scene().destroy(*child);
        else if (step == "U") ASSERT_TRUE(engine.scenes().load("other"));
        else FAIL() << "unknown step " << step;
    }
    EXPECT_EQ(journal().of("C."), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTable, ::testing::ValuesIn(kLifeCases),
                         [](const auto& info) {
                             std::string n;
                             // Test names may hold only letters, digits and underscores: "active
                             // at load" becomes "active_at_load". isalnum is undefined for
                             // negative values, hence the cast to unsigned char.
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(Lifecycle, ObjectsMadeOrSwitchedDuringAPhaseJoinFromTheNext) {
    Probe& a = probeOn("A");
    probeOn("B");
    // C has never been active: switched on mid-phase, it gets its onCreate then.
    scene().createObject("C").setActive(false);
    scene().find("/C")->addComponent<Probe>();
    frames(1);
    journal().lines.clear();
    journal().frameHooks = true;
    a.when("onFrame", [](Probe& p) {
        // Makes the action run once; otherwise the second frame would add another N. Erasing it
        // while it runs works because frameNote calls a copy.
        p.actions.erase("onFrame");
        addProbe(p.scene(), "N");
        p.scene().find("/B")->setActive(false);
        p.scene().find("/C")->setActive(true);
    });
    frames(2);
    // In the first frame B comes after A and loses its onFrame at once, while N and C are created
    // and enabled on the spot but get no onFrame or onLateFrame. Both start in the second frame, C
    // before N: the order in which the objects were made, not the one in which they became active.
    EXPECT_EQ(withoutHooks({"Physics", "Gui"}),
              "A.onFrame N.onCreate N.onEnable B.onDisable C.onCreate C.onEnable A.onLateFrame |"
              " C.onStart N.onStart A.onFrame C.onFrame N.onFrame A.onLateFrame C.onLateFrame N.onLateFrame |");
}

TEST_F(Lifecycle, StartComesBeforeTheFirstFrameOnly) {
    Probe& p = probeOn("P");
    frames(3);
    p.object().setActive(false);
    frames(1);
    p.object().setActive(true);
    frames(1);
    EXPECT_EQ(journal().count("P.onStart"), 1);
    EXPECT_EQ(journal().count("P.onCreate"), 1);
    EXPECT_EQ(journal().count("P.onEnable"), 2);
}

// A hook that takes its own object away must not leave the engine touching it.
struct SelfHarm {
    const char* hook;
    const char* act;  // "destroy", "deactivate", "destroyComponent"
};

class SelfHarmTable : public CoreTest, public ::testing::WithParamInterface<SelfHarm> {};

TEST_P(SelfHarmTable, HookRemovingItsOwnObjectIsSafe) {
    const SelfHarm c = GetParam();
    engine.addSubsystem(std::make_unique<PhaseRecorder>());
    std::string act = c.act;
    // Takes `act` by value because the probe stores the action and can outlive this test body.
    auto harm = [act](Probe& p) {
        if (act == "destroy") p.scene().destroy(p.object());
        if (act == "deactivate") p.object().setActive(false);
        if (act == "destroyComponent") p.scene().destroy(p);
    };
    addScene("s", [&](Scene& s) {
        Probe& victim = addProbe(s, "V");
        victim.when(c.hook, harm);
        addProbe(s, "Child", &victim.object());
        addProbe(s, "After");
    });
    enter("s");
    frames(3);
    if (std::string_view(c.act) == "deactivate") {
        ASSERT_NE(scene().find("/V"), nullptr);
        EXPECT_FALSE(scene().find("/V")->activeSelf());
        // Compares the counts with each other and not with 1, so it also holds when V is switched
        // off before it was ever enabled and both are 0.
        EXPECT_EQ(journal().count("V.onEnable"), journal().count("V.onDisable"));
        EXPECT_EQ(journal().count("V.onDestroy"), 0);
    } else if (std::string_view(c.act) == "destroy") {
        EXPECT_EQ(scene().find("/V"), nullptr);
        EXPECT_EQ(journal().count("V.onDestroy"), 1);
        // A probe that was never active gets no onDestroy, so this also shows that Child was still
        // created when V destroyed itself in onCreate.
        EXPECT_EQ(journal().count("Child.onDestroy"), 1);
    } else {
        ASSERT_NE(scene().find("/V"), nullptr);
        EXPECT_EQ(scene().find("/V")->getComponent<Probe>(), nullptr);
        EXPECT_EQ(journal().count("V.onDestroy"), 1);
    }
    // The probe after it keeps running its frames.
    EXPECT_EQ(journal().count("After.onStart"), 1);
    // One frame comes from enter() and three from frames(3).
    EXPECT_GE(journal().count("sys.endFrame"), 4);
}

std::vector<SelfHarm> selfHarmCases() {
    std::vector<SelfHarm> out;
    for (const char* hook : {"onCreate", "onEnable", "onStart", "onPhysicsStep", "onFrame", "onLateFrame", "onGui"})
        for (const char* act : {"destroy", "deactivate", "destroyComponent"}) out.push_back({hook, act});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfHarmTable, ::testing::ValuesIn(selfHarmCases()), [](const auto& info) {
    return std::string(info.param.hook) + "_" + info.param.act;
});

TEST_F(Lifecycle, DestroyingAParentAndChildInOneFrameEndsEachOnce) {
    Probe& parent = probeOn("Parent");
    Probe& child = probeOn("Child", &parent.object());
    frames(1);
    // The child goes by its own request and through its parent, and the parent is asked for twice,
    // so repeated requests have to end in one onDestroy each.
    scene().destroy(child.object());
    scene().destroy(parent.object());
    scene().destroy(parent.object());
    frames(1);
    EXPECT_EQ(journal().count("Parent.onDestroy"), 1);
    EXPECT_EQ(journal().count("Child.onDestroy"), 1);
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Lifecycle, EngineShutdownEndsEveryScene) {
    int liveBefore = handles::liveCount();
    {
        // Lives beside the fixture's engine, so the handle count is compared with its earlier
        // value and not with zero, and the fixture's engine has to be the current one again after
        // the block.
        Engine inner;
        addProbe(inner.persistentScene(), "K");
        addProbe(inner.activeScene(), "A");
        inner.runFrame();
    }
    EXPECT_EQ(journal().count("K.onDestroy"), 1);
    EXPECT_EQ(journal().count("A.onDestroy"), 1);
    EXPECT_EQ(handles::liveCount(), liveBefore);
    EXPECT_EQ(Engine::current(), &engine);
}

}  // namespace
}  // namespace glb::test
