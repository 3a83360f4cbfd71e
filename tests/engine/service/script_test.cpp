// The script runner in the engine: when lines run (at, after, until, none),
// what the actions do, what expect and until see, and the message a failure
// ends the run with (line, frame, condition, what was found).
#include <functional>

#include "tests/engine/service/service_fixture.h"

namespace glb::test {
namespace {

// Runs JSON-lines scripts through a ScriptRunner in a real engine and compares the outcome with
// tables of cases. startScript parses the text, installs the runner and loads home; runScript
// steps frames until the runner finishes or fails. Lines act on the fixture's Dial objects, the
// Profile and the time scale, so the tests read those back or compare the failure text word for
// word. Malformed scripts stop at ScriptRunner::parse and need no engine.
struct Timing {
    const char* label;
    const char* script;  // the last line calls Dial.stamp on /Manager
    int64_t frame;       // the frame it must run in
};

class ScriptTiming : public AppTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(ScriptTiming, LinesRunInTheirFrame) {
    startScript(GetParam().script);
    // The manager exists only after startScript has loaded home, so goAt is set here. Only the
    // until case waits for the key; the cases due by frame 9 end before it is written, and the one
    // at frame 71 never looks at it.
    manager().goAt = 10;
    // 200 is a ceiling that keeps a script which never ends from hanging the test; the latest
    // case, frame 71, needs 72 frames.
    runScript(200);
    ASSERT_TRUE(runner->finished()) << runner->failure();
    EXPECT_EQ(manager().stamped, GetParam().frame);
}

// The call without its outer braces, so that a case can put a wait in front of it; the adjacent
// literals, raw and plain, join into one JSON line at compile time.
#define STAMP R"("call": {"target": "/Manager", "op": "Dial.stamp"})"
// Lines keep their order, so "at" 3 behind a line that ran in frame 9 runs in 9. In the last case
// the comment and blank lines do not count as a previous line: "after" 1 is measured from the line
// at 1 and gives 2. The labels become gtest names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptTiming,
    ::testing::Values(
        Timing{"noWaitIsFrame0", "{" STAMP "}", 0},
        Timing{"atIsAnAbsoluteFrame", R"({"at": 71, )" STAMP "}", 71},
        Timing{"afterCountsFromThePreviousLine", "{\"at\": 2}\n{\"after\": 5, " STAMP "}", 7},
        Timing{"afterAtTheStartCountsFromFrame0", R"({"after": 4, )" STAMP "}", 4},
        Timing{"aLineWithoutWaitRunsWithThePreviousOne", "{\"at\": 2}\n{" STAMP "}", 2},
        Timing{"atInThePastRunsAtOnce", "{\"at\": 9}\n{\"at\": 3, " STAMP "}", 9},
        // The key is written in onFrame of frame 10; the runner looks at the start of a frame.
        Timing{"untilWaitsForTheCondition", R"({"until": {"profile": {"go": 1}}, "timeout": 50, )" STAMP "}", 11},
        Timing{"commentsAndBlankLinesAreSkipped", "// a comment\n\n{\"at\": 1}\n   \n{\"after\": 1, " STAMP "}", 2}),
    [](const auto& info) { return std::string(info.param.label); });

// A whole script and what it must leave behind.
struct Run {
    const char* label;
    const char* script;
    std::function<void(AppTest&)> check;
};

// The using lines make two protected members of AppTest public, because the check lambdas reach
// them through free functions that are neither members nor friends.
class ScriptActions : public AppTest, public ::testing::WithParamInterface<Run> {
public:
    using AppTest::engine;
    using AppTest::manager;
};

TEST_P(ScriptActions, DoWhatTheySay) {
    startScript(GetParam().script);
    runScript(300);
    // A failed expect leaves the runner failed, not finished, so this line is the whole test for
    // the cases with an empty check: their expectations stand in the script itself.
    ASSERT_TRUE(runner->finished()) << runner->failure();
    GetParam().check(*this);
}

// The cast is unchecked and valid only for a ScriptActions object, which is what the test body
// passes as *this.
Engine& engineOf(AppTest& t) { return static_cast<ScriptActions&>(t).engine; }
Dial& managerOf(AppTest& t) { return static_cast<ScriptActions&>(t).manager(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptActions,
    ::testing::Values(
        Run{"profileWritesEachKind",
            R"({"profile": {"totalCash": 2500, "soundslider": {"float": 0.5}, "controlcheck": "tilt"}})",
            [](AppTest&) {
                Profile& p = Profile::current();
                EXPECT_EQ(p.getInt("totalCash"), 2500);
                EXPECT_EQ(p.getFloat("soundslider"), 0.5f);
                EXPECT_EQ(p.getFloat("totalCash"), 0.f) << "an int key read as float gives the default";
                EXPECT_EQ(p.getString("controlcheck"), "tilt");
            }},
        Run{"callWithEachArgumentKind",
            "{\"call\": {\"target\": {\"type\": \"Dial\"}, \"op\": \"Dial.set\", \"arg\": 42}}\n"
            "{\"call\": {\"target\": \"/Manager\", \"op\": \"Dial.rename\", \"arg\": \"renamed\"}}\n"
            "{\"call\": {\"target\": {\"name\": \"Manager\"}, \"op\": \"Dial.slow\", \"arg\": 0.5}}",
            [](AppTest& t) {
                // The Timer carries a Dial as well, so 42 here shows that selecting by type alone
                // chose the manager's.
                EXPECT_EQ(managerOf(t).value, 42);
                EXPECT_EQ(managerOf(t).text, "renamed");
                EXPECT_EQ(Time::timeScale(), 0.5f);
            }},
        Run{"moveToATaggedObject", R"({"at": 1, "move": {"object": {"tag": "Player"}, "to": {"tag": "home"}}})",
            [](AppTest& t) {
                Vec3 p = engineOf(t).activeScene().find("/Player")->transform().position();
                EXPECT_EQ(p.x, 5.f);
                EXPECT_EQ(p.z, 5.f);
            }},
        Run{"moveToAPoint", R"({"move": {"object": "/Player", "to": [1, 2, 3]}})",
            [](AppTest& t) {
                Vec3 p = engineOf(t).activeScene().find("/Player")->transform().position();
                EXPECT_EQ(p.y, 2.f);
            }},
        Run{"untilFollowsASceneSwitch",
            "{\"at\": 5, \"call\": {\"target\": \"/Manager\", \"op\": \"Dial.go\", \"arg\": \"level\"}}\n"
            "{\"until\": {\"scene\": \"level\"}, \"timeout\": 10}\n"
            "{\"expect\": {\"active\": \"/LevelRoot\"}}",
            [](AppTest& t) { EXPECT_EQ(engineOf(t).activeScene().name(), "level"); }},
        Run{"expectSeesEveryKindOfCondition",
            "{\"profile\": {\"n\": 3, \"f\": {\"float\": 0.25}, \"s\": \"x\"}}\n"
            "{\"after\": 1, \"expect\": {\"scene\": \"home\", \"timeScale\": 1,"
            " \"active\": [\"/Manager\", {\"field\": [\"Dial\", \"targets\", 1]}],"
            " \"inactive\": {\"field\": [\"Dial\", \"target\"]},"
            " \"text\": [[\"/Canvas/Timer\", \"Timer:00:00\"], [\"/Manager\", \"start\"]],"
            " \"profile\": {\"n\": 3, \"f\": {\"float\": 0.25}, \"s\": \"x\", \"never\": null},"
            " \"field\": {\"Dial.value\": 1, \"Dial.speed\": {\"near\": [1.05, 0.1]}, \"Dial.text\": \"start\","
            " \"Dial.target\": \"/Canvas/Panel\"}}}",
            [](AppTest&) {}},
        Run{"comparisons",
            "{\"profile\": {\"cash\": 240}}\n"
            "{\"expect\": {\"profile\": {\"cash\": {\"ge\": 240, \"lt\": 241}}, \"field\": {\"Dial.value\": {\"gt\": 0,"
            " \"le\": 1}}, \"timeScale\": {\"near\": [1, 0]}}}",
            [](AppTest&) {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Scripts that fail: the run ends with the line, the frame and what was found.
struct Failure {
    const char* label;
    const char* script;
    const char* message;  // the whole failure message after "script:"
};

class ScriptFailures : public AppTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ScriptFailures, EndTheRunSayingWhatWasFound) {
    startScript(GetParam().script);
    runScript(300);
    ASSERT_TRUE(runner->failed());
    // The whole text has to match, so rewording a runner message means editing the table. After
    // the script's name come its line, the frame, the condition as compact JSON and what was
    // found.
    EXPECT_EQ(runner->failure(), std::string("script:") + GetParam().message);
    EXPECT_TRUE(log.contains("script failed: script:")) << "the failure is logged";
}

TEST_F(AppTest, NothingRunsAfterAFailure) {
    // The first line fails in frame 2, where home is still active. The second has no wait and
    // would run in that same frame, the third in frame 4; neither may stamp.
    startScript("{\"at\": 2, \"expect\": {\"scene\": \"level\"}}\n"
                "{\"call\": {\"target\": \"/Manager\", \"op\": \"Dial.stamp\"}}\n"
                "{\"at\": 4, \"call\": {\"target\": \"/Manager\", \"op\": \"Dial.stamp\"}}");
    // runScript would stop at the failure and never reach frame 4, so frames 0 to 9 are run
    // regardless.
    engine.runFrames(10);
    EXPECT_TRUE(runner->failed());
    EXPECT_FALSE(runner->finished());
    EXPECT_EQ(manager().stamped, -1);
}

// The frame is the one in which the failure was noticed: an until that starts in frame 0 with a
// timeout of 30 fails in frame 30. Dial.targets holds the Panel and the Timer, so index 2 is the
// first out of range. In sceneAfterSwitch the load asked for in frame 0 has taken effect by frame
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailures,
    ::testing::Values(
        Failure{"inactiveObject", R"({"at": 5, "expect": {"active": "/Canvas/Panel"}})",
                R"(1 (frame 5): expect active "/Canvas/Panel": found /Canvas/Panel is inactive)"},
        Failure{"missingObject", "{\"at\": 2}\n{\"expect\": {\"active\": \"/Canvas/Nope\"}}",
                R"(2 (frame 2): expect active "/Canvas/Nope": found no object at /Canvas/Nope)"},
        Failure{"untilTimesOut", R"({"until": {"scene": "level"}, "timeout": 30})",
                R"(1 (frame 30): until timed out after 30 frames: scene "level": found scene "home")"},
        Failure{"profileKind", "{\"profile\": {\"k\": {\"float\": 1.0}}}\n{\"expect\": {\"profile\": {\"k\": 1}}}",
                R"(2 (frame 0): expect profile {"k":1}: found "k" is {"float":1.0})"},
        Failure{"profileNeverWritten", R"({"expect": {"profile": {"levels1": 1}}})",
                R"(1 (frame 0): expect profile {"levels1":1}: found "levels1" is not set)"},
        Failure{"fieldComparison", R"({"at": 3, "expect": {"field": {"Dial.value": {"gt": 5}}}})",
                R"(1 (frame 3): expect field {"Dial.value":{"gt":5}}: found Dial.value is 1)"},
        Failure{"unknownField", R"({"expect": {"field": {"Dial.volume": 1}}})",
                R"(1 (frame 0): expect field {"Dial.volume":1}: found Dial has no field "volume")"},
        Failure{"text", R"({"expect": {"text": ["/Canvas/Timer", "Timer:04:10"]}})",
                R"(1 (frame 0): expect text ["/Canvas/Timer","Timer:04:10"]: found /Canvas/Timer shows "Timer:00:00")"},
        Failure{"timeScale",
                "{\"call\": {\"target\": \"/Manager\", \"op\": \"Dial.pause\"}}\n{\"expect\": {\"timeScale\": 1}}",
                R"(2 (frame 0): expect timeScale 1: found time scale 0.0)"},
        Failure{"sceneAfterSwitch",
                "{\"call\": {\"target\": \"/Manager\", \"op\": \"Dial.go\", \"arg\": \"level\"}}\n"
                "{\"after\": 1, \"expect\": {\"scene\": \"home\"}}",
                R"(2 (frame 1): expect scene "home": found scene "level")"},
        Failure{"callUnknownOp", R"({"call": {"target": "/Manager", "op": "Dial.fly"}})",
                R"(1 (frame 0): call: unknown operation "Dial.fly")"},
        Failure{"callMissingTarget", R"({"call": {"target": "/Nope", "op": "Dial.stamp"}})",
                R"(1 (frame 0): call Dial.stamp: no object at /Nope)"},
        Failure{"callTargetWithoutType", R"({"call": {"target": "/Player", "op": "Dial.stamp"}})",
                R"(1 (frame 0): call Dial.stamp: /Player has no Dial)"},
        Failure{"fieldSelectorIndex", R"({"move": {"object": {"field": ["Dial", "targets", 2]}, "to": [0, 0, 0]}})",
                R"(1 (frame 0): move: Dial.targets has 2 elements, no [2])"},
        Failure{"opSelectorWithoutUi", R"({"move": {"object": {"op": "Dial.stamp"}, "to": [0, 0, 0]}})",
                R"(1 (frame 0): move: no element lookup by operation is installed (the UI layer sets it))"},
        Failure{"tagNobodyHas", R"({"move": {"object": {"tag": "Enemy"}, "to": [0, 0, 0]}})",
                R"(1 (frame 0): move: no object tagged "Enemy")"},
        Failure{"profileValueOfNoKind", R"({"profile": {"k": [1, 2]}})",
                R"(1 (frame 0): profile "k": [1,2] is not an integer, {"float": x} or a string)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Scripts that cannot be read: refused before the run, naming the line.
struct Malformed {
    const char* label;
    const char* script;
    const char* error;
};

class MalformedScripts : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScripts, AreRefusedWithTheLine) {
    std::string error;
    // The last argument names the source and becomes the prefix of the error, where the runs above
    // get "script".
    EXPECT_EQ(ScriptRunner::parse(GetParam().script, error, "run.jsonl"), nullptr);
    // rfind with position 0 can match only at the very start, so the table needs to give just the
    // beginning of each message.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScripts,
    ::testing::Values(Malformed{"brokenJson", "{\"at\": 1}\n{\"at\": ", "run.jsonl:2: broken JSON"},
                      Malformed{"notAnObject", "[1]", "run.jsonl:1: a line must be a JSON object"},
                      Malformed{"unknownKey", "\n{\"at\": 1, \"jump\": true}", "run.jsonl:2: unknown key \"jump\""},
                      Malformed{"atAndAfter", R"({"at": 1, "after": 2})", "run.jsonl:1: a line waits with"},
                      Malformed{"negativeAt", R"({"at": -1})", "run.jsonl:1: \"at\" takes a frame number"},
                      Malformed{"timeoutWithoutUntil", R"({"timeout": 5})", "run.jsonl:1: \"timeout\" belongs"},
                      Malformed{"unknownCondition", R"({"expect": {"colour": "red"}})",
                                "run.jsonl:1: unknown condition \"colour\" in expect"},
                      Malformed{"emptyUntil", R"({"until": {}})", "run.jsonl:1: \"until\" takes an object"}),
    [](const auto& info) { return std::string(info.param.label); });

// Actions and conditions other layers add.
TEST_F(AppTest, LayersAddActionsAndConditions) {
    std::vector<std::string> seen;
    // Has to come before startScript, because parse refuses keys it does not know. The trailing
    // list names the extra keys that may stand beside "wave" on its line.
    registerScriptAction(
        "wave",
        [&](const nlohmann::json& v, const nlohmann::json& line, ScriptContext& ctx) {
            seen.push_back(v.get<std::string>() + "@" + std::to_string(ctx.frame()) + " frames=" +
                           line.value("frames", nlohmann::json(0)).dump());
            if (v == "bad") ctx.fail("wave: bad");
        },
        {"frames"});
    registerScriptCondition("waved", [&](const nlohmann::json& want, ScriptContext&, std::string& found) {
        found = std::to_string(seen.size()) + " waves";
        return static_cast<int>(seen.size()) == want.get<int>();
    });
    // The expect has no wait and runs in frame 2 behind the first wave, when seen holds one entry.
    // The third line records its wave and then fails in frame 3, so the fourth, due in that same
    // frame, is dropped.
    startScript("{\"at\": 2, \"wave\": \"hi\", \"frames\": 3}\n{\"expect\": {\"waved\": 1}}\n"
                "{\"after\": 1, \"wave\": \"bad\"}\n{\"wave\": \"never\"}");
    runScript(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"hi@2 frames=3", "bad@3 frames=0"}));
    EXPECT_EQ(runner->failure(), "script:3 (frame 3): wave: bad");

    std::string error;
    // An action and an expect may share a line. This runner has not run a frame, so it reports no
    // failure, although seen holds two entries and "waved" 0 would not match.
    EXPECT_EQ(ScriptRunner::parse(R"({"expect": {"waved": 0}, "wave": "x", "frames": 1})", error)->failed(), false);
}

TEST(ScriptValues, ComparisonsAndKinds) {
    using nlohmann::json;
    struct Case {
        json expected, found;
        bool match;
    };
    // 0.1f widened to double is about 0.1000000015, so comparing as doubles would fail that row.
    // Comparisons in one object must all hold: 3 is above 1 but not below 3. A found value wrapped
    // as {"float": 2.0} counts as the number 2, and near {10, 0.5} accepts 10.4 but not 10.6.
    const Case cases[] = {
        {1, 1, true},
        {1, 1.0, true},
        {0.1, 0.1f, true},  // floats compare at float precision
        {1, 2, false},
        {json{{"lt", 240}}, 239.5, true},
        {json{{"lt", 240}}, 240, false},
        {json{{"le", 240}}, 240, true},
        {json{{"gt", 1}, {"lt", 3}}, 2, true},
        {json{{"gt", 1}, {"lt", 3}}, 3, false},
        {json{{"ge", 2}}, json{{"float", 2.0}}, true},
        {json{{"near", {10, 0.5}}}, 10.4, true},
        {json{{"near", {10, 0.5}}}, 10.6, false},
        {json{{"lt", 1}}, "0", false},  // text is not a number
        {json{{"float", 0.5}}, 0.5, true},
        {"a", "a", true},
        {"a", "b", false},
        {json::array({1, 2}), json::array({1, 2.0}), true},
        {json::array({1, 2}), json::array({1}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scriptValueMatches(c.expected, c.found), c.match) << c.expected.dump() << " vs " << c.found.dump();
}

}  // namespace
}  // namespace glb::test
