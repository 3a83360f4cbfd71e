// The build list and the content check: every scene of the build and every
// prefab file is built without running anything, and what is wrong comes back
// with its file and object path.
#include "tests/engine/content/content_fixture.h"

namespace glb::test {
namespace {

// Writes small content folders, runs readBuild or checkContent over them and compares the problems
// that come back. The parameterized cases cover the build list alone, while the ContentCheck tests
// cover the whole folder: build list, scenes and prefabs. A problem's text joins its file, the
// object path if there is one, and the message; this helper puts those texts on lines of their own
// for failure output.
std::string joined(const std::vector<ContentProblem>& problems) {
    std::string s;
    for (auto& p : problems) s += p.text() + "\n";
    return s;
}

// `scenes` is what readBuild must return even when it also reports a problem; `message` need only
// be a part of the reported text.
struct BuildCase {
    const char* label;
    const char* text;  // nullptr: no build.json
    std::vector<std::string> scenes;
    const char* message;  // "" for no problem
};

class BuildFiles : public ContentTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildFiles, GiveTheScenesInOrderOrAProblem) {
    const BuildCase& c = GetParam();
    ContentDir dir;
    // With no text the folder stays without a build.json, which is the "missing" case.
    if (c.text) dir.write("build.json", c.text);
    std::vector<ContentProblem> problems;
    EXPECT_EQ(readBuild(dir.path(), &problems), c.scenes);
    if (*c.message == 0) {
        EXPECT_TRUE(problems.empty()) << joined(problems);
    } else {
        // Stops here on any other count, since the lines below index the first problem.
        ASSERT_EQ(problems.size(), 1u) << joined(problems);
        EXPECT_EQ(problems[0].file, dir.path() + "/build.json");
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

// A bad entry costs only itself: the second "a" or the 3 is dropped and the names around it stay
// in order. A file that does not parse, or whose "scenes" is no list, gives no scenes at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFiles,
    ::testing::Values(BuildCase{"inOrder", R"({"scenes": ["splash", "menu", "farm"]})", {"splash", "menu", "farm"}, ""},
                      BuildCase{"missing", nullptr, {}, "cannot read the file"},
                      BuildCase{"notAList", R"({"scenes": "menu"})", {}, "expected {\"scenes\""},
                      BuildCase{"duplicate", R"({"scenes": ["a", "b", "a"]})", {"a", "b"}, "listed twice"},
                      BuildCase{"notAName", R"({"scenes": ["a", 3, "b"]})", {"a", "b"}, "non-empty string"},
                      BuildCase{"broken", R"({"scenes": ["a", )", {}, "broken JSON"}),
    [](const auto& info) { return std::string(info.param.label); });

using ContentCheck = ContentTest;

TEST_F(ContentCheck, GoodContentHasNoProblems) {
    auto problems = checkContent(fixtureDir("good"));
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentCheck, ReportsEveryProblemOfEveryFileOnce) {
    ContentDir dir;
    // "missing" has no scene file, and stray.json below is a file that this list does not name.
    dir.write("build.json", R"({"scenes": ["a", "b", "missing"]})");
    // Two scenes place the same broken prefab: its problem is reported once.
    dir.write("prefabs/broken.json", R"({"name": "Broken", "components": [{"type": "Gadget", "needed": "/Broken", "speed": "fast"}]})");
    dir.write("scenes/a.json", R"({"objects": [
        {"name": "Menu", "children": [{"name": "Play", "components": [{"type": "Widget"}]}]},
        {"prefab": "broken"}]})");
    // This Gadget leaves out `needed`, so the empty required reference is reported. The prefab's
    // own `needed` points at its root and resolves, which leaves `speed` as its one problem.
    dir.write("scenes/b.json", R"({"objects": [{"name": "Game", "components": [{"type": "Gadget"}]}, {"prefab": "broken"}]})");
    dir.write("scenes/stray.json", R"({"objects": []})");
    // Prefab files are checked even when no scene uses them.
    dir.write("prefabs/unused.json", R"({"name": "Unused", "components": [{"type": "Gadget", "needed": "/Unused/Nope"}]})");

    std::vector<ContentProblem> problems = checkContent(dir.path());
    const std::string d = dir.path();
    // The order is part of the check: scenes in build order, with a prefab's problem at the first
    // scene that places it, then the entry without a file, the scene outside the build, and last
    // the prefab no scene uses.
    const std::vector<std::string> want = {
        d + "/scenes/a.json: /Menu/Play: unknown component type \"Widget\"",
        d + "/prefabs/broken.json: /Broken: Gadget.speed: expected a number, found \"fast\"",
        d + "/scenes/b.json: /Game: required reference Gadget.needed is empty",
        d + "/build.json: build entry \"missing\" has no file " + d + "/scenes/missing.json",
        d + "/scenes/stray.json: the scene file is not in the build",
        d + "/prefabs/unused.json: /Unused: Gadget.needed: unresolved reference \"/Unused/Nope\"",
    };
    std::vector<std::string> got;
    for (auto& p : problems) got.push_back(p.text());
    EXPECT_EQ(got, want) << joined(problems);
}

TEST_F(ContentCheck, ABrokenBuildFileIsAProblemNotACrash) {
    ContentDir dir;
    dir.write("build.json", "{\"scenes\": [\"a\"");
    auto problems = checkContent(dir.path());
    // Only the first problem is pinned down, so further ones may follow the broken build file.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].text().find("build.json: broken JSON"), std::string::npos) << joined(problems);
}

}  // namespace
}  // namespace glb::test
