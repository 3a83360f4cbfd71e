// Every reader of outside JSON against the same hostile table: a number past
// a double (1e400), a value of the wrong type in every key it reads (every
// field of every registered component type included), nesting 100,000 deep,
// and counts far past the limits. No case may crash or throw; each reports
// the file, where in it, and the problem, and the game goes on.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/service/script.h"
#include "engine/service/settings.h"
#include "engine/content/content.h"
#include "engine/content/json_read.h"
#include "engine/core/core.h"
#include "engine/core/registry.h"
#include "engine/render/animator.h"
#include "game/module.h"

namespace glb::test {
namespace {

namespace fs = std::filesystem;

// Values that are wrong for some or all of the keys they are put in. The last
// is wrong for every kind of value a reader takes.
const std::vector<std::string> kHostileValues = {
    "1e39",  "-1e39", "9223372036854775807", "18446744073709551615", "-9223372036854775808",
    "1.5",   "-1",    "0",                   "\"text\"",             "true",
    "null",  "[]",    "{}",                  "[[[1]]]",              "[1e39, 0, 0]",
    "{\"wrong\": [1]}"};
// Has to stay equal to the last entry of kHostileValues: some tests compare with this text, and
// the field test goes by the last index.
const std::string kWrongForAll = "{\"wrong\": [1]}";

// Repeats `open`, then puts `inner`, then repeats `close`: deep(3, "[", "", "]") gives [[[]]]. It
// loops instead of recursing, so the depth costs no stack here.
std::string deep(std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    s.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) s += open;
    s += inner;
    for (std::size_t i = 0; i < depth; ++i) s += close;
    return s;
}

// 100,000 objects each the only child of the one before.
std::string deepChildren(std::size_t depth) {
    // The innermost {} is an object too, so a depth of 50 gives 51 objects. Each step adds two
    // levels of JSON, the object and its children array.
    return "{\"objects\": [" + deep(depth, "{\"name\": \"n\", \"children\": [", "{}", "]}") + "]}";
}

// A content folder of its own for each instance, removed at the end. The process id keeps test
// processes apart and the counter keeps instances within one process apart.
class ContentFolder {
public:
    ContentFolder() {
        static int n = 0;
        path_ = fs::temp_directory_path() / ("glb-robust-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // Clears what an earlier process with the same id may have left, so that a test sees only
        // the files it wrote.
        fs::remove_all(path_);
        fs::create_directories(path_ / "scenes");
        fs::create_directories(path_ / "prefabs");
    }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    // Replaces the file if it exists, which the loops rely on when they write the same name again.
    // The stream creates no folders, so the file must go in the root, scenes or prefabs.
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

class JsonRobustness : public ::testing::Test {
protected:
    // The registrations are global to the process, so they are made once for the suite. The game's
    // types are handed over before registerAllTypes(), and the field test counts on them being
    // there.
    static void SetUpTestSuite() {
        logging::setEcho(false);
        addExtraTypes(&registerGameTypes);
        AppConfig config;
        config.contentDir = std::string(GLB_SOURCE_DIR) + "/content";
        configureModules(config);
        registerAllTypes();
    }
    static void TearDownTestSuite() { logging::setEcho(true); }

    // Builds scenes/<name>.json into a scene of its own, as a level load does;
    // returns the problems.
    std::vector<ContentProblem> build(const ContentFolder& dir, const std::string& name, const std::string& text) {
        dir.write("scenes/" + name + ".json", text);
        // A new source for each build, so lastProblems() tells of this text alone.
        FileSceneSource source(dir.path());
        source.setLogProblems(false);
        Scene scene(name, 0);
        // A file that is refused as a whole gives nothing to instantiate; the scene stays empty
        // and the problems say why. Once a file is prepared, building must succeed even when
        // single values in it are wrong.
        if (auto prepared = source.prepare(name)) {
            EXPECT_TRUE(source.instantiate(scene, prepared));
        }
        // Counts the live objects and the templates below their root. subtree() counts the root as
        // well, so a scene of 51 objects without templates gives 52.
        objects = scene.allObjects().size() + subtree(scene.templates());
        return source.lastProblems();
    }
    static std::size_t subtree(const SceneObject& o) {
        std::size_t n = 1;
        for (auto& c : o.children()) n += subtree(*c);
        return n;
    }
    static bool mentions(const std::vector<ContentProblem>& problems, const std::string& fragment) {
        for (auto& p : problems)
            if (p.text().find(fragment) != std::string::npos) return true;
        return false;
    }
    // Stops after eight problems, since a hostile scene can report a great many and this text goes
    // into the failure message.
    static std::string joined(const std::vector<ContentProblem>& problems) {
        std::string s;
        for (std::size_t i = 0; i < problems.size() && i < 8; ++i) s += problems[i].text() + "\n";
        return s;
    }

    // Set by build() for the scene it built last.
    std::size_t objects = 0;
};

// -- scenes and prefabs ---------------------------------------------------------------

const char* kEntryKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                            "components", "children", "prefab", "repeat"};

TEST_F(JsonRobustness, EveryEntryKeyOfASceneTakesEveryWrongValue) {
    ContentFolder dir;
    dir.write("prefabs/box.json", R"({"name": "box", "children": [{"name": "lid"}]})");
    // 11 keys and 16 values make 176 scenes. When the key is name, repeat or prefab, one of the
    // objects holds it twice, so doubled keys are tried as well.
    for (const char* key : kEntryKeys) {
        for (const std::string& v : kHostileValues) {
            SCOPED_TRACE(std::string(key) + " = " + v);
            // Alone, with a repeat beside it, and on a placed prefab.
            const std::string scene = std::string(R"({"objects": [)") + "{\"name\": \"A\", \"" + key + "\": " + v +
                                      "}, {\"name\": \"B\", \"repeat\": {\"count\": 2, \"step\": [1, 0, 0]}, \"" +
                                      key + "\": " + v + "}, {\"prefab\": \"box\", \"" + key + "\": " + v + "}]}";
            auto problems = build(dir, "s", scene);
            // The other values suit some of the keys, such as 0 for a layer or "text" for a name,
            // so for them the test asks only that the build comes back.
            if (v == kWrongForAll) {
                EXPECT_TRUE(mentions(problems, "scenes/s.json")) << joined(problems);
            }
        }
    }
}

TEST_F(JsonRobustness, EveryPrefabKeyTakesEveryWrongValue) {
    ContentFolder dir;
    for (const char* key : kEntryKeys) {
        for (const std::string& v : kHostileValues) {
            SCOPED_TRACE(std::string(key) + " = " + v);
            dir.write("prefabs/p.json", std::string("{\"name\": \"p\", \"") + key + "\": " + v + "}");
            auto problems = build(dir, "s", R"({"objects": [{"prefab": "p"}, {"name": "x", "components": []}]})");
            if (v == kWrongForAll) {
                // The problem must name the prefab's own file and not just the scene that places
                // it.
                EXPECT_TRUE(mentions(problems, "prefabs/p.json")) << joined(problems);
            }
        }
    }
}

// One scene per registered type: an object per field and value. The value
// wrong for every kind must be reported at its own object.
TEST_F(JsonRobustness, EveryFieldOfEveryRegisteredTypeTakesEveryWrongValue) {
    ContentFolder dir;
    std::size_t fields = 0;
    for (const TypeInfo* type : Registry::global().types()) {
        // A type that cannot be created cannot be built as a component, so it has nothing to try.
        if (!type->create) continue;
        std::string scene = "{\"objects\": [";
        bool first = true;
        for (const FieldInfo& f : type->fields) {
            // The object's name carries the field and the index of the value: a field called size
            // would give f_size_0 to f_size_15. That name is how a problem is traced back below.
            for (std::size_t i = 0; i < kHostileValues.size(); ++i) {
                scene += std::string(first ? "" : ", ") + "{\"name\": \"f_" + f.name + "_" + std::to_string(i) +
                         "\", \"components\": [{\"type\": \"" + type->name + "\", \"" + f.name +
                         "\": " + kHostileValues[i] + "}]}";
                // One flag serves both loops, so the comma is left out only before the very first
                // object of the scene.
                first = false;
            }
            ++fields;
        }
        scene += "]}";
        SCOPED_TRACE(type->name);
        auto problems = build(dir, "t", scene);
        const std::size_t wrong = kHostileValues.size() - 1;
        // The slash before and the colon after the name make the match cover the whole last part
        // of the path, so a problem at another object does not count.
        for (const FieldInfo& f : type->fields)
            EXPECT_TRUE(mentions(problems, "/f_" + f.name + "_" + std::to_string(wrong) + ": ")) << f.name;
    }
    // Without this the test would pass with an empty registry, as the loop would have nothing to
    // check.
    EXPECT_GT(fields, 100u) << "the game's types were registered";
}

TEST_F(JsonRobustness, DeepNestingIsRefusedWithItsPlace) {
    ContentFolder dir;
    struct Case {
        const char* what;
        std::string text;
    };
    // The nesting sits in turn in children, in plain arrays, in a field no reader knows, and
    // behind a comment whose own brackets must not confuse the count. A reader that recursed once
    // per level could run out of stack on any of them.
    const Case cases[] = {
        {"100,000 nested children", deepChildren(100000)},
        {"100,000 nested arrays", "{\"objects\": " + deep(100000, "[", "", "]") + "}"},
        {"100,000 nested objects in a field", "{\"objects\": [{\"name\": \"a\", \"x\": " +
                                                  deep(100000, "{\"a\": ", "1", "}") + "}]}"},
        {"a comment does not hide the depth", "// [[[[\n{\"objects\": " + deep(100000, "[", "", "]") + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto problems = build(dir, "deep", c.text);
        // "broken JSON" shows that the text was refused while it was being read, before any object
        // was built from it.
        EXPECT_TRUE(mentions(problems, "scenes/deep.json: broken JSON: nested deeper than")) << joined(problems);
    }
    // Within the limit, a deep scene still builds.
    auto problems = build(dir, "ok", deepChildren(50));
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(objects, 52u);  // 51 objects and the templates root
}

TEST_F(JsonRobustness, NumbersPastADoubleAreRefusedWithTheirByte) {
    ContentFolder dir;
    for (const char* v : {"1e400", "-1e400", "1e99999999999", "123456789e999"}) {
        SCOPED_TRACE(v);
        auto problems = build(dir, "n", std::string("{\"objects\": [{\"name\": \"a\", \"position\": [") + v + ", 0, 0]}]}");
        // 40 characters stand before the number, so it begins at byte 41 counted from one, with or
        // without a minus sign.
        EXPECT_TRUE(mentions(problems, "scenes/n.json: broken JSON: a number out of range at byte 41"))
            << joined(problems);
    }
    // Past a float is a wrong value at its object, and the object still stands at the origin.
    auto problems = build(dir, "f", R"({"objects": [{"name": "a", "position": [1e39, 0, 0]}]})");
    EXPECT_TRUE(mentions(problems, "/a: \"position\" must be [x, y, z]")) << joined(problems);
}

TEST_F(JsonRobustness, HugeCountsStopAtTheLimits) {
    ContentFolder dir;
    struct Case {
        const char* what;
        std::string scene;
        // Texts for prefabs/a.json and prefabs/b.json; an empty one is not written.
        std::string prefabs[2];
        const char* message;
    };
    // In the overflow case a 64-bit product that wrapped round would come out as 4 and pass for a
    // tiny grid, so the counts must be refused before they are multiplied. In the last two cases
    // each count of 1000 is fine alone, but together they ask for a million objects, once within
    // the scene and once across two prefabs.
    const Case cases[] = {
        {"a count past the copy limit", R"({"objects": [{"name": "a", "repeat": {"count": 100001, "step": [1, 0, 0]}}]})",
         {}, "too many copies"},
        {"counts whose product overflows",
         R"({"objects": [{"name": "a", "repeat": {"count": [9223372036854775807, 9223372036854775807, 4], "step": [1, 1, 1]}}]})",
         {}, "repeat: counts must be"},
        {"a grid whose product passes the limit",
         R"({"objects": [{"name": "a", "repeat": {"count": [100000, 100000], "step": [1, 0, 1]}}]})", {},
         "too many copies"},
        {"repeats inside repeats",
         R"({"objects": [{"name": "a", "repeat": {"count": 1000, "step": [1, 0, 0]}, "children": [{"name": "b", "repeat": {"count": 1000, "step": [1, 0, 0]}}]}]})",
         {}, "objects in one scene"},
        {"prefabs placing prefabs (fan-out)", R"({"objects": [{"prefab": "a"}]})",
         {R"({"name": "a", "children": [{"prefab": "b", "repeat": {"count": 1000, "step": [1, 0, 0]}}]})",
          R"({"name": "b", "children": [{"name": "c", "repeat": {"count": 1000, "step": [1, 0, 0]}}]})"},
         "objects in one scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.prefabs[0].empty()) dir.write("prefabs/a.json", c.prefabs[0]);
        if (!c.prefabs[1].empty()) dir.write("prefabs/b.json", c.prefabs[1]);
        auto problems = build(dir, "c", c.scene);
        EXPECT_TRUE(mentions(problems, c.message)) << joined(problems);
        // Reporting is not enough: what was built has to stay bounded too, far below the million
        // the nested cases ask for.
        EXPECT_LE(objects, 200002u);
    }
    // A prefab chain deeper than the nesting limit.
    for (int i = 0; i < 20; ++i)
        dir.write("prefabs/p" + std::to_string(i) + ".json",
                  "{\"name\": \"p" + std::to_string(i) + "\", \"children\": [{\"prefab\": \"p" + std::to_string(i + 1) +
                      "\"}]}");
    auto problems = build(dir, "chain", R"({"objects": [{"prefab": "p0"}]})");
    EXPECT_TRUE(mentions(problems, "prefabs nest deeper than 16 levels")) << joined(problems);
}

TEST_F(JsonRobustness, TheBuildOrderTakesEveryWrongValue) {
    for (const std::string& v : kHostileValues) {
        SCOPED_TRACE(v);
        ContentFolder dir;
        dir.write("build.json", "{\"scenes\": " + v + "}");
        std::vector<ContentProblem> problems;
        auto names = readBuild(dir.path(), &problems);
        EXPECT_TRUE(names.empty());
        // An empty list is well formed and just names no scenes, so it is the one value that needs
        // no report.
        if (v != "[]") {
            EXPECT_TRUE(mentions(problems, "build.json")) << joined(problems);
        }
        // Now the wrong value follows a good name. What the reader returns is left open; it only
        // has to return.
        dir.write("build.json", "{\"scenes\": [\"a\", " + v + "]}");
        problems.clear();
        readBuild(dir.path(), &problems);
    }
    for (const std::string& text : {std::string("{\"scenes\": [1e400]}"), "{\"scenes\": " + deep(100000, "[", "", "]") + "}"}) {
        ContentFolder dir;
        dir.write("build.json", text);
        std::vector<ContentProblem> problems;
        EXPECT_TRUE(readBuild(dir.path(), &problems).empty());
        EXPECT_TRUE(mentions(problems, "build.json: broken JSON")) << joined(problems);
    }
}

// -- settings -------------------------------------------------------------------------

TEST_F(JsonRobustness, SettingsGettersGiveTheirDefaultForEveryWrongValue) {
    for (const std::string& v : kHostileValues) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(settings::loadText("{\"s\": {\"k\": " + v + "}}"));
        // The results are dropped because some values are right for some getters, such as 0 for an
        // int or true for a bool. The finite check after them is for 1e39, which would turn into
        // infinity as a float.
        settings::getInt("s", "k", 7);
        settings::getFloat("s", "k", 7.f);
        settings::getBool("s", "k", true);
        settings::getString("s", "k", "d");
        EXPECT_TRUE(std::isfinite(settings::getFloat("s", "k", 7.f)));
        // Here the whole section is the wrong value. None of them holds a key "k", so the default
        // of 7 must come back.
        ASSERT_TRUE(settings::loadText("{\"s\": " + v + "}"));
        EXPECT_EQ(settings::getInt("s", "k", 7), 7);
    }
    LogCapture log;
    // Cut down to 32 bits, 9223372036854775807 would read as -1; the getter has to give the
    // default instead.
    ASSERT_TRUE(settings::loadText(R"({"s": {"big": 9223372036854775807, "far": 1e39, "word": 5}})"));
    EXPECT_EQ(settings::getInt("s", "big", 7), 7) << "an int past 32 bits is not wrapped";
    EXPECT_EQ(settings::getFloat("s", "far", 7.f), 7.f) << "a float past 3.4e38 is not infinity";
    // Reads the same wrong value three times, as a layer asking in each frame would, and the log
    // may mention it once.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(settings::getString("s", "word", "d"), "d");
    EXPECT_TRUE(log.contains("s.big must be a whole number, found number out of range; the default applies"));
    EXPECT_EQ(log.count("s.word must be a string, found number"), 1) << "reported once, not every frame";
}

TEST_F(JsonRobustness, ABrokenSettingsOrUserSettingsFileGivesDefaultsWithoutQuotingIt) {
    const fs::path dir = fs::temp_directory_path() / ("glb-robust-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string deployment = (dir / "settings.json").string();
    const std::string user = (dir / "user.json").string();
    std::ofstream(deployment) << R"({"lives": {"max": 5}})";
    for (const std::string& text :
         {std::string(R"({"lives": {"max": 1e400}, "secret": "hunter2"})"), deep(100000, "[", "", "]"),
          "{\"secret\": \"hunter2\", \"x\": " + deep(100000, "{\"a\": ", "1", "}") + "}",
          std::string(R"({"secret": "hunter2", oops})")}) {
        LogCapture log;
        std::ofstream(user, std::ios::trunc) << text;
        // Loading the deployment file again gives each round the same start, with max at 5. The
        // first text tries to set max itself, so a merge that applied half of a broken file would
        // show.
        EXPECT_TRUE(settings::load(deployment));
        EXPECT_FALSE(settings::merge(user));
        EXPECT_EQ(settings::getInt("lives", "max", 0), 5) << "the deployment file still applies";
        EXPECT_TRUE(log.contains(user + " are broken (broken JSON")) << "the file and the place";
        // A JSON parser's own error message can carry a piece of the input, so the reader must not
        // pass such text on to the log.
        EXPECT_FALSE(log.contains("hunter2")) << "the text is never quoted";
        // The same text as the main file makes the load itself fail, as there is nothing beneath
        // it to fall back on.
        std::ofstream(deployment + ".bad", std::ios::trunc) << text;
        EXPECT_FALSE(settings::load(deployment + ".bad"));
    }
    fs::remove_all(dir);
}

// -- scripts --------------------------------------------------------------------------

const char* kScriptKeys[] = {"at", "after", "until", "timeout", "expect", "profile", "call", "move", "ads"};

TEST_F(JsonRobustness, EveryScriptKeyTakesEveryWrongValue) {
    std::size_t refused = 0, failed = 0;
    for (const char* key : kScriptKeys) {
        for (const std::string& v : kHostileValues) {
            SCOPED_TRACE(std::string(key) + " = " + v);
            const std::string text = std::string("{\"") + key + "\": " + v + "}\n";
            std::string error;
            auto runner = ScriptRunner::parse(text, error, "run.jsonl");
            if (!runner) {
                // A refusal at load has a colon after the line number, while a failure during the
                // run has a space there, so the two checks cannot stand in for each other.
                EXPECT_NE(error.find("run.jsonl:1: "), std::string::npos) << error;
                ++refused;
                continue;
            }
            // It loads: running it ends or fails the run, never aborts it.
            Engine engine;
            ScriptRunner& r = engine.addSubsystem(std::move(runner));
            // A script that is still waiting after three frames has neither failed nor finished,
            // and that is accepted too.
            for (int f = 0; f < 3 && !r.failed() && !r.finished(); ++f) engine.runFrame();
            if (r.failed()) {
                EXPECT_NE(r.failure().find("run.jsonl:1 "), std::string::npos) << r.failure();
                ++failed;
            }
        }
    }
    // Both ways out have to occur, or one half of the loop would have checked nothing.
    EXPECT_GT(refused, 0u);
    EXPECT_GT(failed, 0u);
    std::printf("script lines: %zu refused at load, %zu failed the run\n", refused, failed);
    for (const std::string& text : {std::string("{\"at\": 1e400}"), deep(100000, "[", "", "]"),
                                    "{\"expect\": " + deep(100000, "{\"a\": ", "1", "}") + "}"}) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::parse(text, error, "run.jsonl"));
        EXPECT_NE(error.find("run.jsonl:1: broken JSON"), std::string::npos) << error;
    }
}

// -- animation clips ------------------------------------------------------------------

TEST_F(JsonRobustness, AnimationClipsRefuseEveryWrongValue) {
    const char* keys[] = {"name", "loop", "tracks", "length"};
    for (const char* key : keys) {
        for (const std::string& v : kHostileValues) {
            SCOPED_TRACE(std::string(key) + " = " + v);
            // The clip is complete before the key is added, so "name" and "tracks" appear twice
            // and the other keys once.
            std::string clip = R"({"name": "c", "tracks": [{"path": "", "keys": [[0, 0, 0, 0]]}], ")" +
                               std::string(key) + "\": " + v + "}";
            AnimationClip::fromJsonText(clip, "c.json");
            // Puts the value in three places of one track at once: its path, its property and a
            // key's value. Some of these clips are legal, so only the return matters.
            AnimationClip::fromJsonText(std::string(R"({"name": "c", "tracks": [{"path": )") + v +
                                            R"(, "property": )" + v + R"(, "keys": [[0, )" + v + "]]}]}",
                                        "c.json");
        }
    }
    // One number past a float, or a name of the wrong type, refuses the clip as a whole.
    EXPECT_FALSE(AnimationClip::fromJsonText(R"({"name": "c", "tracks": [{"keys": [[0, 1e39, 0, 0]]}]})", "c.json"));
    EXPECT_FALSE(AnimationClip::fromJsonText(R"({"name": 5, "tracks": []})", "c.json"));
}

// -- the content check, as the executable runs it -------------------------------------

TEST_F(JsonRobustness, TheContentCheckReportsHostileFilesAndEndsWithStatus1) {
    ContentFolder dir;
    dir.write("build.json", R"({"scenes": ["a", "b", "c", "d"]})");
    dir.write("scenes/a.json", R"({"objects": [{"name": "x", "position": [1e400, 0, 0]}]})");
    dir.write("scenes/b.json", deepChildren(100000));
    dir.write("scenes/c.json", R"({"objects": [{"name": 5, "repeat": {"count": 2, "step": [1, 0, 0]}}]})");
    dir.write("scenes/d.json", R"({"objects": [{"prefab": "a"}]})");
    // This prefab places itself and also holds a number past a double. The number stops the file
    // at reading, so the report must say broken JSON and the self-placement is never followed.
    dir.write("prefabs/a.json", R"({"name": "a", "children": [{"prefab": "a"}], "layer": 1e400})");
    // The output goes into the content folder, so it is removed together with it.
    const std::string out = dir.path() + "/out.txt";
    const std::string cmd = std::string(GLB_EXE) + " --check-content --content " + dir.path() + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "no crash";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One run has to report all four files, so the check must carry on after the first broken one.
    for (const char* expected : {"scenes/a.json: broken JSON: a number out of range", "scenes/b.json: broken JSON: nested deeper",
                                 "scenes/c.json: \"name\" must be a string", "prefabs/a.json: broken JSON"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace glb::test
