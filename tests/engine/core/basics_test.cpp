// Random numbers, lookups, the show/hide helpers, bindings and transforms.
#include <functional>
#include <set>

#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

// Checks the small services that game code leans on: seeded random numbers, lookups by path, name
// and tag, show and hide, operation bindings, transforms and log sinks. Most tests build a few
// objects in the fixture's scene, act on them and then read either the objects or what was logged.
// Random numbers and log sinks are reached through static or free functions, so those tests set
// the seed or remove the sink themselves.
class Basics : public CoreTest {};

TEST_F(Basics, RandomRepeatsForASeedAndIncludesBothEnds) {
    auto draw = [](uint64_t seed) {
        // The generator is shared, so each call of draw() seeds it again; otherwise the second
        // sequence would carry on where the first stopped.
        Random::setSeed(seed);
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::rangeInclusive(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));

    Random::setSeed(3);
    std::set<int> seen;
    // Both start at the wrong end, so the first value drawn already replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::rangeInclusive(300, 303);
        ASSERT_GE(n, 300);
        ASSERT_LE(n, 303);
        seen.insert(n);
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        float r = Random::range(-1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // 300 to 303 is four numbers, so all four have to turn up, both ends included.
    EXPECT_EQ(seen.size(), 4u);
    // With 2000 draws about 20 are expected below 0.01 and as many above 0.99. The fixed seed
    // makes the outcome the same in each run.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(Random::rangeInclusive(5, 5), 5);
    EXPECT_GE(Random::rangeInclusive(9, 2), 2);  // swapped ends
    // An empty range has nothing to choose from and gives back its start.
    EXPECT_EQ(Random::rangeExclusive(4, 4), 4);

    // A new engine starts from its configured seed.
    Engine a(EngineConfig{.seed = 42});
    int first = Random::rangeInclusive(0, 1 << 30);
    // Building the second engine seeds the shared generator again, so the next draw equals the one
    // made right after the first engine was built. The wide range makes a match by chance very
    // unlikely.
    Engine b(EngineConfig{.seed = 42});
    EXPECT_EQ(Random::rangeInclusive(0, 1 << 30), first);
}

TEST_F(Basics, LookupsByPathNameAndTag) {
    SceneObject& canvas = scene().createObject("Canvas");
    SceneObject& hud = scene().createObject("HUD", &canvas);
    SceneObject& timer = scene().createObject("Timer", &hud);
    SceneObject& hidden = scene().createObject("Hidden", &hud);
    hidden.setActive(false);
    timer.setTag("Player");
    hidden.setTag("Player");
    struct PathCase {
        const char* path;
        SceneObject* expected;
    };
    // A leading or trailing slash makes no difference, and inactive objects are found. Each step
    // has to be a direct child, so "/Canvas/Timer" fails although Timer sits deeper down, and
    // "/HUD" fails because HUD is not a root.
    const PathCase cases[] = {
        {"/Canvas/HUD/Timer", &timer}, {"Canvas/HUD/Timer", &timer}, {"/Canvas", &canvas},
        {"/Canvas/HUD/", &hud},        {"/Canvas/HUD/Hidden", &hidden}, {"/Canvas/Timer", nullptr},
        {"/HUD", nullptr},             {"", nullptr},                {"/Canvas/HUD/Timer/More", nullptr},
    };
    for (const PathCase& c : cases) EXPECT_EQ(scene().find(c.path), c.expected) << c.path;
    // Called on an object, find() starts at its children, so the path leaves out Canvas itself.
    EXPECT_EQ(canvas.find("HUD/Timer"), &timer);
    EXPECT_EQ(timer.path(), "/Canvas/HUD/Timer");
    EXPECT_EQ(scene().findByName("Hidden"), &hidden);
    // The defaults differ: findByName() includes inactive objects unless told not to, while the
    // tag lookups leave them out unless asked.
    EXPECT_EQ(scene().findByName("Hidden", false), nullptr);
    EXPECT_EQ(scene().findWithTag("Player"), &timer);
    EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(scene().findAllWithTag("Player", true).size(), 2u);
}

TEST_F(Basics, ShowAndHideReportAnEmptyReferenceOnce) {
    Probe& p = probeOn("P");
    SceneObject& panel = scene().createObject("Panel");
    p.target = &panel;
    p.hide(p.target);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(p.isShown(p.target));
    p.show(p.target);
    EXPECT_TRUE(p.isShown(p.target));
    p.target = nullptr;
    // Three calls on the same empty reference, as a game might make once a frame, should give one
    // line in the log and not three.
    for (int i = 0; i < 3; ++i) p.show(p.target);
    EXPECT_FALSE(p.isShown(p.target));
    EXPECT_EQ(log.count("Probe.target is empty"), 1);
    EXPECT_TRUE(log.contains("object /P"));
}

TEST_F(Basics, BindingsReportWhatIsMissing) {
    Probe& p = probeOn("P");
    struct BindCase {
        OpBinding binding;
        bool runs;
        const char* logged;
    };
    const BindCase cases[] = {
        {{&p.object(), "Probe.ping", {}}, true, ""},
        {{nullptr, "Probe.ping", {}}, false, "has no target"},
        {{&p.object(), "Probe.nothing", {}}, false, "unknown operation"},
        {{&scene().createObject("Bare"), "Probe.ping", {}}, false, "has no Probe"},
    };
    for (const BindCase& c : cases) {
        // Lines left by the case before could otherwise satisfy this one's check.
        log.clear();
        EXPECT_EQ(c.binding.invoke(), c.runs) << c.binding.op;
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
    }
    // Of the four bindings only the first is complete, so ping ran once and the failed ones did
    // not reach the probe.
    EXPECT_EQ(journal().count("P.ping"), 1);
}

TEST_F(Basics, ReparentingKeepsTheWorldPose) {
    SceneObject& a = scene().createObject("A");
    SceneObject& b = scene().createObject("B");
    a.transform().setPosition({1, 0, 0});
    a.transform().setLocalScale({2, 2, 2});
    b.transform().setPosition({3, 0, 0});
    b.setParent(&a);
    EXPECT_NEAR(b.transform().position().x, 3.0f, 1e-5f);
    // The parent stands at x = 1 with scale 2, so a child kept at world x = 3 gets the local x (3
    // - 1) / 2 = 1.
    EXPECT_NEAR(b.transform().localPosition().x, 1.0f, 1e-5f);
    a.transform().setPosition({0, 0, 0});
    // The local x of 1 stays, and the parent is now at 0, so the child lands at 0 + 2 * 1 = 2.
    EXPECT_NEAR(b.transform().position().x, 2.0f, 1e-5f);
    b.setParent(nullptr);
    EXPECT_NEAR(b.transform().position().x, 2.0f, 1e-5f);
    EXPECT_EQ(b.parent(), nullptr);
    a.setParent(&a);  // refused
    EXPECT_TRUE(log.contains("under itself"));
}

TEST_F(Basics, MovingAnObjectUnderAnInactiveParentSwitchesItOff) {
    Probe& p = probeOn("P");
    SceneObject& off = scene().createObject("Off");
    off.setActive(false);
    p.object().setParent(&off);
    EXPECT_FALSE(p.isActiveAndEnabled());
    p.object().setParent(nullptr);
    EXPECT_TRUE(p.isActiveAndEnabled());
    // Moving in and out of the inactive parent gives one onDisable and one more onEnable; onCreate
    // is not repeated.
    EXPECT_EQ(journal().of("P."), "onCreate onEnable onDisable onEnable");
}

TEST_F(Basics, LogLinesReachEverySinkUntilItIsRemoved) {
    // The trace writer is one such sink; this one stands in for it.
    std::vector<std::string> traced;
    // Declared before the sink is added, because the lambda needs an id that is known only once
    // addSink() has returned. It is captured by reference and read when a line arrives.
    int self = 0;
    int sink = logging::addSink([&](const LogLine& l) {
        const char* level = l.level == LogLevel::Error ? "error" : l.level == LogLevel::Warning ? "warning" : "info";
        traced.push_back(std::string(level) + ": " + l.text);
    });
    // A sink that removes itself while a line is written.
    self = logging::addSink([&](const LogLine&) { logging::removeSink(self); });
    // The sink above removes itself during this first line; the two that follow show that the
    // traced sink still gets its lines after the list changed while in use.
    logInfo("banner shown");
    logWarning("slow frame");
    logError("no Keeper exists");
    logging::removeSink(sink);
    logInfo("after removal");
    EXPECT_EQ(traced, (std::vector<std::string>{"info: banner shown", "warning: slow frame", "error: no Keeper exists"}));
    EXPECT_EQ(log.count("after removal"), 1);  // the others still hear it
}

// What a path leads to may change with any edit of a tree; a cache of looked-up
// paths (the animators keep one) trusts the count of those edits, so every edit
// that can change where a path leads must count, and plain moves must not.
TEST_F(Basics, EveryEditThatCanChangeWhereAPathLeadsIsCounted) {
    SceneObject& body = scene().createObject("Body");
    SceneObject& arm = scene().createObject("Arm", &body);
    SceneObject& other = scene().createObject("Other");
    frames();
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    // The edits run in this order and build on each other: Arm is renamed, moved under Other,
    // switched off along with it, and destroyed last.
    const Edit edits[] = {
        {"a child made", [&] { scene().createObject("Leg", &body); }},
        {"renamed", [&] { arm.setName("OldArm"); }},
        {"moved to another parent", [&] { arm.setParent(&other); }},
        {"switched off", [&] { other.setActive(false); }},
        {"destroyed", [&] {
             scene().destroy(arm);
             frames();
         }},
    };
    for (const Edit& e : edits) {
        // Read again before each edit, so a change counted for one cannot pass for the next.
        const uint64_t before = treeChanges();
        e.apply();
        // Only a difference is asked for, since one edit may count more than once.
        EXPECT_NE(treeChanges(), before) << e.what;
    }
    const uint64_t before = treeChanges();
    body.transform().setPosition({1, 2, 3});
    body.setName("Body");  // the name it has
    frames();
    EXPECT_EQ(treeChanges(), before);
}

}  // namespace
}  // namespace glb::test
