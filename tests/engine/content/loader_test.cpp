// Scene and prefab files -> objects: every kind of field, references by path
// (forward ones too), prefab placements with overrides, repeat grids, and the
// problems bad content gives (logged, with the file and the object path; the
// rest of the scene is still built).
#include <cmath>

#include "tests/engine/content/content_fixture.h"

namespace glb::test {
namespace {

::testing::AssertionResult near(Vec3 got, Vec3 want) {
    // Each axis is compared on its own, so an error of 0.00005 on all three still passes. A NaN
    // fails, because no comparison with it is true.
    if (std::fabs(got.x - want.x) < 1e-4f && std::fabs(got.y - want.y) < 1e-4f && std::fabs(got.z - want.z) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

using SceneFiles = ContentTest;

// Loads the "good" fixture and checks one field of each kind against the values written there, so
// a change to that fixture has to be matched here.
TEST_F(SceneFiles, BuildsObjectsComponentsAndEveryKindOfField) {
    auto source = useContent(fixtureDir("good"));
    enter("main");
    ASSERT_EQ(scene().name(), "main");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(source->lastProblems().empty()) << source->lastProblems().front().text();
    EXPECT_FALSE(log.contains("content error"));

    auto* g = componentAt<Gadget>(scene(), "/Manager");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 7);
    EXPECT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->label, "hi");
    EXPECT_TRUE(near(g->offset, {1, 2, 3}));
    EXPECT_EQ(g->tint.r, 1.f);
    EXPECT_EQ(g->tint.g, 0.f);
    // The expected alpha is 128 of 255, about 0.502, which no float holds exactly; hence a
    // tolerance here and plain equality for the 0 and 1 channels.
    EXPECT_NEAR(g->tint.a, 128.f / 255.f, 1e-3);
    EXPECT_EQ(g->mode, GadgetMode::Fast);
    // A reference to an object that comes later in the file, and an inactive one.
    EXPECT_EQ(g->target.get(), scene().find("/Canvas/Button"));
    // A component reference names the object; the field's type picks the component.
    EXPECT_EQ(g->peer.get(), componentAt<Gadget>(scene(), "/Other"));
    // An ASSERT, because the next line indexes into the list and must not run if it is too short.
    ASSERT_EQ(g->items.size(), 2u);
    EXPECT_EQ(g->items[1].get(), scene().find("/Canvas"));

    // The binding calls the operation on its target with its argument.
    ASSERT_TRUE(g->onClick.invoke());
    // add() adds its argument to count, so 5 is what /Other had before plus the bound argument.
    // The call goes through although that Gadget is disabled, as the last check of this test
    // shows.
    EXPECT_EQ(componentAt<Gadget>(scene(), "/Other")->count, 5);

    // "prefab:NAME" points to the template: not part of the scene's tree, never live.
    ASSERT_NE(g->spawn.get(), nullptr);
    // The reference leads to an object that find() would not reach, so its name is checked through
    // the reference itself.
    EXPECT_EQ(g->spawn->name(), "Crate");
    EXPECT_FALSE(g->spawn->activeInHierarchy());
    for (auto& r : scene().roots()) EXPECT_NE(r.get(), g->spawn.get()) << "the template is not a root of the scene";

    SceneObject* button = scene().find("/Canvas/Button");
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(button->tag(), "ui");
    EXPECT_EQ(button->layer(), 5);

    SceneObject* other = scene().find("/Other");
    EXPECT_TRUE(near(other->transform().localPosition(), {1, 0, 0}));
    // The angles are in degrees: a quarter turn about y.
    EXPECT_TRUE(near(other->transform().localRotation().eulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(near(other->transform().localScale(), {2, 2, 2}));
    EXPECT_FALSE(other->getComponent<Gadget>()->enabled());
}

TEST_F(SceneFiles, PrefabPlacementsCopyTheTemplateAndApplyOverrides) {
    useContent(fixtureDir("good"));
    enter("main");

    SceneObject* box = scene().find("/Box1");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeInHierarchy());
    EXPECT_TRUE(near(box->transform().localPosition(), {0, 0, 5}));
    auto* g = box->getComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    // Without this check, an override that wrongly added a second Gadget could go unnoticed, as
    // getComponent() hands back a single one.
    ASSERT_EQ(box->getComponents<Gadget>().size(), 1u) << "an override sets fields, it adds no component";
    EXPECT_EQ(g->count, 9);
    // References inside the prefab point into this copy, not the template.
    EXPECT_EQ(g->target.get(), scene().find("/Box1/Lid"));
    // The prefab refers to its own root here. In the copy that has to be the placed object, even
    // though the placement renamed it to Box1.
    EXPECT_EQ(g->needed.get(), box);
    // A child named in the placement is overridden; its prefab values stay.
    SceneObject* lid = scene().find("/Box1/Lid");
    EXPECT_EQ(lid->tag(), "lid");
    EXPECT_TRUE(near(lid->transform().localPosition(), {0, 1, 0}));
    // The placement changes the child's tag, so a Marker and a position that are still there show
    // that the entry was merged into the child and did not replace it.
    EXPECT_NE(lid->getComponent<Marker>(), nullptr);
    // Any other child entry adds a child.
    EXPECT_NE(componentAt<Marker>(scene(), "/Box1/Sticker"), nullptr);
    // A prefab inside a prefab, remapped as well.
    auto* wheel = componentAt<Gadget>(scene(), "/Box1/Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->label, "wheel");
    // The nested prefab's reference to its own root has to end at the Wheel inside this Box1, so
    // it is remapped through both levels.
    EXPECT_EQ(wheel->needed.get(), scene().find("/Box1/Wheel"));

    // A placement without a name keeps the prefab's, and is a copy of its own.
    std::vector<SceneObject*> crates;
    // Collects all roots of that name instead of taking the first, so that the template or a
    // second copy showing up among the roots would make the count wrong.
    for (auto& r : scene().roots())
        if (r->name() == "Crate") crates.push_back(r.get());
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_TRUE(near(crates[0]->transform().localPosition(), {0, 0, 10}));
    // Box1 holds 9 in this field, so its override did not reach this object.
    EXPECT_EQ(crates[0]->getComponent<Gadget>()->count, 3);
    EXPECT_EQ(crates[0]->getComponent<Gadget>()->target.get(), crates[0]->findChild("Lid"));
}

TEST_F(SceneFiles, RepeatLaysCopiesOutOnAGrid) {
    useContent(fixtureDir("good"));
    enter("main");
    std::vector<SceneObject*> pieces = scene().findAllWithTag("plough");
    ASSERT_EQ(pieces.size(), 6u);
    // The grid starts at (10, 0, 0) with three columns 1.5 apart in x and two rows 2 apart in z,
    // and x runs fastest. Copy 4 is therefore column 1 of row 1: 10 + 1.5 = 11.5 in x and 2 in z.
    const Vec3 want[] = {{10, 0, 0}, {11.5f, 0, 0}, {13, 0, 0}, {10, 0, 2}, {11.5f, 0, 2}, {13, 0, 2}};
    // Compares by index, so the order in which the tagged objects come back is part of what is
    // tested, not just their positions.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pieces[i]->name(), "Piece");
        EXPECT_TRUE(near(pieces[i]->transform().localPosition(), want[i])) << "copy " << i;
        EXPECT_NE(pieces[i]->getComponent<Marker>(), nullptr);
    }
}

TEST_F(SceneFiles, RepeatedPrefabsAreCopiesOfTheirOwn) {
    useContent(fixtureDir("good"));
    enter("main");
    std::vector<SceneObject*> rows = scene().findAllWithTag("row");
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->name(), "Row");
        // The copies are 2 apart in x, so they stand at x = 0, 2 and 4, all at z = 20.
        EXPECT_TRUE(near(rows[i]->transform().localPosition(), {2.f * static_cast<float>(i), 0, 20})) << "copy " << i;
        auto* g = rows[i]->getComponent<Gadget>();
        ASSERT_NE(g, nullptr);
        // If the references were remapped once for the whole row and not for each copy, two of the
        // three would point to another copy's Lid.
        EXPECT_EQ(g->target.get(), rows[i]->findChild("Lid")) << "copy " << i << " points into itself";
        EXPECT_EQ(g->needed.get(), rows[i]);
    }
}

// One bad entry per case; the object "Survivor" after it must still be built.
struct ProblemCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char* label;
    const char* objects;  // the entries before Survivor
    const char* object;   // object path the problem names ("" for none)
    const char* message;  // a part of the problem's message
    // The default suits problems found in the scene itself; a case whose problem lies in a prefab
    // names that file instead.
    const char* file = "scenes/s.json";  // the file the problem names
};

class SceneProblems : public ContentTest, public ::testing::WithParamInterface<ProblemCase> {};

// Writes a small content folder around the case's entries, loads it, and looks for one problem
// that matches in file, object and message. Further problems beside it do not fail the test.
TEST_P(SceneProblems, AreReportedWithFileAndObjectAndTheRestIsBuilt) {
    const ProblemCase& c = GetParam();
    ContentDir dir;
    dir.write("build.json", R"({"scenes": ["s"]})");
    // Two prefabs that place each other. They are written for all cases, but only prefabCycle has
    // an entry that places one of them.
    dir.write("prefabs/loopA.json", R"({"name": "A", "children": [{"prefab": "loopB"}]})");
    dir.write("prefabs/loopB.json", R"({"name": "B", "children": [{"prefab": "loopA"}]})");
    // The case's text is pasted into the list as it is, with a comma and Survivor after it. It may
    // hold several entries, or one that is no object at all, but must not end in a comma of its
    // own.
    dir.write("scenes/s.json", std::string(R"({"objects": [)") + c.objects + R"(, {"name": "Survivor"}]})");
    auto source = useContent(dir.path());
    enter("s");

    // An ASSERT, because looking for Survivor means nothing if the engine is still in another
    // scene.
    ASSERT_EQ(scene().name(), "s") << "a scene with bad entries still loads";
    EXPECT_NE(scene().find("/Survivor"), nullptr);
    auto problems = source->lastProblems();
    bool found = false;
    for (auto& p : problems)
        if (p.object == c.object && p.message.find(c.message) != std::string::npos &&
            p.file == dir.path() + "/" + c.file)
            found = true;
    // Gathers the problems that did come up, so that a failure shows what was reported in place of
    // the expected one.
    std::string all;
    for (auto& p : problems) all += "\n  " + p.text();
    EXPECT_TRUE(found) << "want " << c.object << ": ..." << c.message << "... in:" << all;
    EXPECT_TRUE(log.contains("content error: " + dir.path() + "/" + c.file)) << "problems are logged";
}

// Gadget cases set "needed" to "/A" unless they are about the required reference, so that its
// absence adds no second problem. The object path is where the problem was noticed. A missing
// prefab is reported at the parent "/P", and requiredMissing nests its object to show a full path,
// "/P/A". The cycle is noticed inside loopB, where loopA is placed again, so it names that
// prefab's root "/B" and its file, not the scene. The lambda turns the label into the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneProblems,
    ::testing::Values(
        ProblemCase{"unknownType", R"({"name": "A", "components": [{"type": "Nope"}]})", "/A",
                    "unknown component type \"Nope\""},
        ProblemCase{"unknownField", R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "colour": 1}]})",
                    "/A", "unknown field \"colour\" of Gadget"},
        ProblemCase{"wrongKind", R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "count": "many"}]})",
                    "/A", "Gadget.count: expected an integer"},
        ProblemCase{"fractionForInt", R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "count": 1.5}]})",
                    "/A", "Gadget.count: expected an integer"},
        ProblemCase{"unresolved", R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "target": "/Nowhere"}]})",
                    "/A", "unresolved reference \"/Nowhere\""},
        ProblemCase{"unresolvedElement",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "items": ["/A", "/Zed"]}]})", "/A",
                    "element 1: unresolved reference \"/Zed\""},
        ProblemCase{"requiredMissing", R"({"name": "P", "children": [{"name": "A", "components": [{"type": "Gadget"}]}]})",
                    "/P/A", "required reference Gadget.needed is empty"},
        ProblemCase{"requiredEmptyText", R"({"name": "A", "components": [{"type": "Gadget", "needed": ""}]})", "/A",
                    "required reference Gadget.needed is empty"},
        ProblemCase{"componentMissingOnTarget",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "peer": "/B"}]}, {"name": "B"})",
                    "/A", "has no Gadget"},
        ProblemCase{"unknownEnumName",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "mode": "Medium"}]})", "/A",
                    "unknown value \"Medium\""},
        ProblemCase{"bindingUnknownOp",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "onClick": {"target": "/A", "op": "Gadget.fly"}}]})",
                    "/A", "unknown operation \"Gadget.fly\""},
        ProblemCase{"bindingWithoutArg",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "onClick": {"target": "/A", "op": "Gadget.add"}}]})",
                    "/A", "Gadget.add needs an \"arg\""},
        ProblemCase{"bindingTargetLacksType",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "onClick": {"target": "/B", "op": "Gadget.ping"}}]}, {"name": "B"})",
                    "/A", "has no Gadget"},
        ProblemCase{"missingPrefab", R"({"name": "P", "children": [{"prefab": "ghost", "name": "G"}]})", "/P",
                    "missing prefab \"ghost\""},
        ProblemCase{"missingPrefabRef",
                    R"({"name": "A", "components": [{"type": "Gadget", "needed": "/A", "spawn": "prefab:ghost"}]})", "/A",
                    "missing prefab \"ghost\""},
        ProblemCase{"prefabCycle", R"({"prefab": "loopA"})", "/B", "prefab cycle: loopA -> loopB -> loopA",
                    "prefabs/loopB.json"},
        ProblemCase{"badRepeat", R"({"name": "P", "repeat": {"count": 0, "step": [1, 0, 0]}})", "/P", "repeat:"},
        ProblemCase{"repeatWithoutStep", R"({"name": "P", "repeat": {"count": [2, 2]}})", "/P", "\"step\" is missing"},
        ProblemCase{"unknownEntryKey", R"({"name": "A", "colour": "red"})", "/A", "unknown key \"colour\""},
        ProblemCase{"badPosition", R"({"name": "A", "position": [1, 2]})", "/A", "\"position\" must be [x, y, z]"},
        ProblemCase{"componentWithoutType", R"({"name": "A", "components": [{"count": 1}]})", "/A",
                    "a component without \"type\""},
        ProblemCase{"entryNotAnObject", R"(42)", "", "expected an object entry"}),
    [](const auto& info) { return std::string(info.param.label); });

// Files that cannot be read as a scene: a logged error and the game stays in
// the scene it is in.
struct BrokenFile {
    // Used as the test's name, under the same rules as the label of a ProblemCase.
    const char* label;
    const char* text;  // nullptr: no file at all
    const char* message;
};

class BrokenSceneFiles : public ContentTest, public ::testing::WithParamInterface<BrokenFile> {};

// Enters a good scene first and then a broken one, since there has to be a running scene for the
// failed load to leave in place.
TEST_P(BrokenSceneFiles, LeaveTheCurrentSceneRunning) {
    const BrokenFile& c = GetParam();
    ContentDir dir;
    // Both names are in the build list, so "bad" fails because of its file and not because the
    // name is unknown.
    dir.write("build.json", R"({"scenes": ["home", "bad"]})");
    dir.write("scenes/home.json", R"({"objects": [{"name": "Home"}]})");
    if (c.text) dir.write("scenes/bad.json", c.text);
    useContent(dir.path());
    enter("home");
    ASSERT_EQ(scene().name(), "home");

    // enter() also runs a frame, so this covers the moment at which the switch would have
    // happened, not only the call to load().
    enter("bad");
    EXPECT_EQ(scene().name(), "home");
    // The name alone could survive while the objects were already torn down, so the old scene's
    // object is looked up too.
    EXPECT_NE(scene().find("/Home"), nullptr);
    EXPECT_TRUE(log.contains(dir.path() + "/scenes/bad.json")) << "the error names the file";
    EXPECT_TRUE(log.contains(c.message));
    EXPECT_TRUE(log.contains("staying in \"home\""));
}

// The expected messages tell three failures apart: a file that cannot be opened, text that does
// not parse, and valid JSON whose top level is a list and not an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneFiles,
    ::testing::Values(BrokenFile{"truncated", R"({"objects": [ {"name": "A", "components": [)", "broken JSON"},
                      BrokenFile{"empty", "", "broken JSON"},
                      BrokenFile{"notAnObject", "[1, 2, 3]", "expected a JSON object at the top"},
                      BrokenFile{"binaryJunk", "\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe", "broken JSON"},
                      BrokenFile{"noFile", nullptr, "cannot read the file"}),
    [](const auto& info) { return std::string(info.param.label); });

// Unlike the broken files above, this one has a JSON object at the top. That is enough for the
// switch to happen, with the bad parts reported as problems and nothing built.
TEST_F(SceneFiles, ObjectsThatAreNotAListBuildAnEmptySceneWithAProblem) {
    ContentDir dir;
    dir.write("build.json", R"({"scenes": ["s"]})");
    dir.write("scenes/s.json", R"({"objects": 3, "extra": true})");
    auto source = useContent(dir.path());
    enter("s");
    EXPECT_EQ(scene().name(), "s");
    EXPECT_TRUE(scene().roots().empty());
    std::string all;
    // Joins the texts first, so the two checks do not depend on the order in which the problems
    // were found.
    for (auto& p : source->lastProblems()) all += p.text() + "\n";
    EXPECT_NE(all.find("expected \"objects\": [ ... ]"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown key \"extra\" at the top"), std::string::npos) << all;
}

// A path inside a prefab is looked up from the prefab's root and never falls back to the scene, so
// what a prefab means does not depend on where it is placed.
TEST_F(SceneFiles, PrefabPathsStartAtThePrefabRoot) {
    ContentDir dir;
    dir.write("build.json", R"({"scenes": ["s"]})");
    // "/Lid" from inside the prefab is not the prefab's child: only "/Crate/Lid" is.
    dir.write("prefabs/crate.json",
              R"({"name": "Crate", "components": [{"type": "Gadget", "needed": "/Crate", "target": "/Lid"}],
                  "children": [{"name": "Lid"}]})");
    // The scene has a root Lid of its own on purpose: a lookup that strayed into the scene would
    // find it and leave target set.
    dir.write("scenes/s.json", R"({"objects": [{"name": "Lid"}, {"prefab": "crate"}]})");
    auto source = useContent(dir.path());
    enter("s");
    auto problems = source->lastProblems();
    ASSERT_FALSE(problems.empty());
    // The problem is reported against the prefab's file and the path within it, because that is
    // where the bad reference is written.
    EXPECT_EQ(problems[0].file, dir.path() + "/prefabs/crate.json");
    EXPECT_EQ(problems[0].object, "/Crate");
    EXPECT_NE(problems[0].message.find("unresolved reference \"/Lid\""), std::string::npos);
    // The unresolved reference leaves only its own field empty; the Gadget is still built and can
    // be examined.
    auto* g = componentAt<Gadget>(scene(), "/Crate");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->target.get(), nullptr) << "never the scene's /Lid";
}

}  // namespace
}  // namespace glb::test
