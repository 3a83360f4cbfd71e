// The real executable, run as a child: exit statuses, the message of a failed
// expect, what the trace holds, and the content check.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/app/child.h"

namespace glb::test {
namespace {

std::string fixture(const std::string& name) {
    return std::string(GLB_SOURCE_DIR) + "/tests/app/fixtures/" + name;
}

// One run of the executable and how it should end. waitGame gives 128 plus the signal number for a
// killed process and -1 when it cannot tell, so a crash cannot pass for the 0, 1 or 2 that the
// table expects.
struct Exit {
    const char* label;
    std::vector<std::string> args;
    int status;
    const char* out;  // a part of stdout ("" for any)
    const char* err;  // a part of stderr ("" for any)
};

class ExitStatus : public ::testing::TestWithParam<Exit> {};

TEST_P(ExitStatus, TellsHowTheRunEnded) {
    const Exit& c = GetParam();
    std::vector<std::string> args = c.args;
    // A leading "@" marks a fixture, so "@content" becomes the path of fixtures/content under the
    // source folder. The table can then stay free of paths; arguments without the mark go through
    // unchanged.
    for (auto& a : args)
        if (a.rfind("@", 0) == 0) a = fixture(a.substr(1));
    GameRun r = runGame(args);
    EXPECT_EQ(r.status, c.status) << "stdout:\n" << r.out << "\nstderr:\n" << r.err;
    // find("") returns 0, so an empty `out` or `err` in the table matches whatever was printed.
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
}

// Status 2 is for runs that cannot start (bad argument, unknown scene, missing script, no scenes),
// 1 for content with problems. runGame waits without a time limit, so a row whose run does start
// needs its own end, as --frames 3 gives framesEndTheRun.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatus,
    ::testing::Values(
        Exit{"version", {"--version"}, 0, "glebarrow " GLB_VERSION, ""},
        Exit{"help", {"--help"}, 0, "--screenshot", ""},
        Exit{"badArgument", {"--frames", "many"}, 2, "", "--frames"},
        Exit{"framesEndTheRun", {"--headless", "--render", "none", "--content", "@content", "--profile", ":memory:",
                                 "--frames", "3"}, 0, "", ""},
        Exit{"sceneNotInTheBuild", {"--headless", "--content", "@content", "--profile", ":memory:", "--scene", "nowhere"},
             2, "", "--scene \"nowhere\" is not in the build"},
        Exit{"scriptMissing", {"--headless", "--content", "@content", "--profile", ":memory:", "--script",
                               "/nonexistent/run.jsonl"}, 2, "", "cannot read the script /nonexistent/run.jsonl"},
        Exit{"noBuild", {"--headless", "--content", "/nonexistent", "--profile", ":memory:", "--frames", "1"}, 2, "",
             "no scenes to run"},
        Exit{"goodContent", {"--check-content", "--content", "@content"}, 0, "content ok: 2 scenes", ""},
        Exit{"brokenContent", {"--check-content", "--content", "@broken"}, 1, "content problems", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ContentCheckRun, ListsEveryProblemWithFileAndObject) {
    GameRun r = runGame({"--check-content", "--content", fixture("broken")});
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string d = fixture("broken");
    // Each entry is looked for on its own, so the order of the report does not matter. Entries
    // ending in a line break also pin the end of the message; the one for cut.json stops at
    // "broken JSON" and leaves the rest open.
    for (const std::string& line : {
             d + "/scenes/a.json: /Menu/Play: unknown component type \"NoSuchWidget\"\n",
             d + "/scenes/a.json: /Odd: unknown key \"colour\"\n",
             d + "/scenes/a.json: missing prefab \"ghost\"\n",
             d + "/build.json: build entry \"gone\" has no file " + d + "/scenes/gone.json\n",
             d + "/scenes/stray.json: the scene file is not in the build\n",
             d + "/prefabs/cut.json: broken JSON",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "in:\n" << r.out;
}

// The game's own content has no problems.
TEST(ContentCheckRun, TheGamesContentIsClean) {
    // No --content, so this checks the folder the program picks by itself.
    GameRun r = runGame({"--check-content"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(ScriptRun, AFailedExpectEndsWithStatus1AndSaysWhere) {
    TempDir dir;
    std::string script = dir.write("run.jsonl", "{\"at\": 1}\n{\"at\": 3, \"expect\": {\"active\": \"/Menu/Panel\"}}\n");
    GameRun r = runGame({"--headless", "--content", fixture("content"), "--profile", ":memory:", "--script", script,
                         "--frames", "100"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("glebarrow: " + script + ":2 (frame 3): expect active \"/Menu/Panel\": found /Menu/Panel is inactive"),
              std::string::npos)
        << r.err;
}

// Runs a two-line script, reads the trace back event by event, then starts a second process on the
// same profile file to show that the values outlived the first.
TEST(ScriptRun, AScriptThatRanThroughEndsTheRunAndTheTraceTellsIt) {
    TempDir dir;
    // "after" counts from the frame in which the line before it ran: 2 + 3 = 5, the frame the
    // runEnd event must carry below.
    std::string script = dir.write(
        "run.jsonl",
        "{\"at\": 2, \"profile\": {\"totalCash\": 2500, \"soundslider\": {\"float\": 0.5}, \"controlcheck\": \"tilt\"}}\n"
        "{\"after\": 3, \"expect\": {\"scene\": \"start\", \"inactive\": \"/Menu/Panel\", \"active\": {\"tag\": \"Player\"},"
        " \"profile\": {\"totalCash\": 2500, \"soundslider\": {\"float\": 0.5}}, \"timeScale\": 1}}\n");
    std::string traceFile = dir / "trace.jsonl";
    std::string profileFile = dir / "profile.db";
    // The 1000 frames are only an upper bound. A script that got stuck would end with the reason
    // "frames" and fail the check for "script done" instead of hanging the test.
    GameRun r = runGame({"--headless", "--render", "none", "--content", fixture("content"), "--profile", profileFile,
                         "--script", script, "--trace", traceFile, "--frames", "1000"});
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<nlohmann::json> events;
    std::istringstream lines(readFile(traceFile));
    // parse throws on a line that is not whole JSON, which fails the test, so this also checks
    // that the trace is one JSON value per line.
    for (std::string l; std::getline(lines, l);) events.push_back(nlohmann::json::parse(l));
    // True when some event holds every key of `want` with an equal value. Further keys of the
    // event are ignored, so events may gain fields without breaking these checks.
    auto has = [&](const nlohmann::json& want) {
        for (auto& e : events) {
            bool all = true;
            for (auto it = want.begin(); it != want.end(); ++it)
                if (!e.contains(it.key()) || e[it.key()] != *it) all = false;
            if (all) return true;
        }
        return false;
    };
    EXPECT_TRUE(has({{"event", "scene"}, {"name", "start"}, {"mode", "immediate"}, {"index", 0}}));
    EXPECT_TRUE(has({{"event", "profile"}, {"key", "totalCash"}, {"kind", "int"}, {"value", 2500}, {"frame", 2}}));
    // 0.5 is exact in binary, so it comes through float and JSON unchanged and can be compared for
    // equality.
    EXPECT_TRUE(has({{"event", "profile"}, {"key", "soundslider"}, {"kind", "float"}, {"value", 0.5}}));
    EXPECT_TRUE(has({{"event", "profile"}, {"key", "controlcheck"}, {"kind", "string"}, {"value", "tilt"}}));
    // The three values written by the first script line share one commit, in the frame that wrote
    // them.
    EXPECT_TRUE(has({{"event", "commit"}, {"keys", 3}, {"frame", 2}}));
    EXPECT_TRUE(has({{"event", "log"}, {"level", "info"}}));
    // back() on an empty vector is undefined, so the test has to stop here if the trace held
    // nothing.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "runEnd");
    EXPECT_EQ(events.back()["reason"], "script done");
    EXPECT_EQ(events.back()["frame"], 5) << "the run ends in the frame the last line ran";
    // `e` is not const, so indexing a missing "frame" adds a null, which is not an integer and
    // fails the check rather than crashing.
    for (auto& e : events) EXPECT_TRUE(e.contains("time") && e["frame"].is_number_integer()) << e.dump();

    // The run's writes are in the file for the next one.
    std::string check = dir.write("check.jsonl", "{\"expect\": {\"profile\": {\"totalCash\": 2500, \"controlcheck\": \"tilt\"}}}\n");
    // Needs no --frames: the run ends once its single line has passed.
    GameRun again = runGame({"--headless", "--content", fixture("content"), "--profile", profileFile, "--script", check});
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST(ScriptRun, FramesEndARunBeforeTheScriptIsThrough) {
    TempDir dir;
    // Frame 50 is never reached with --frames 10, so this expect is not evaluated and cannot fail
    // the run; status 0 is right although the script did not finish.
    std::string script = dir.write("run.jsonl", "{\"at\": 50, \"expect\": {\"scene\": \"next\"}}\n");
    std::string traceFile = dir / "trace.jsonl";
    GameRun r = runGame({"--headless", "--content", fixture("content"), "--profile", ":memory:", "--script", script,
                         "--frames", "10", "--trace", traceFile});
    EXPECT_EQ(r.status, 0) << r.err;
    // Searched as plain text, so it relies on "reason" directly following "event" with no spaces
    // between.
    EXPECT_NE(readFile(traceFile).find("\"event\":\"runEnd\",\"reason\":\"frames\""), std::string::npos);
}

}  // namespace
}  // namespace glb::test

namespace glb::test {
namespace {

TEST(SignalRun, TermEndsTheRunCleanlyAndKeepsTheProfile) {
    TempDir dir;
    // The second line waits for frame 100000, which keeps the script unfinished and the run alive
    // until the signal comes.
    std::string script = dir.write("run.jsonl", "{\"at\": 5, \"profile\": {\"beforeTerm\": 5}}\n{\"at\": 100000}\n");
    std::string traceFile = dir / "trace.jsonl";
    pid_t pid = startGame({"--headless", "--content", fixture("content"), "--profile", dir / "profile.db", "--script",
                           script, "--trace", traceFile},
                          dir / "out", dir / "err");
    // A failed start gives -1, and kill with -1 would signal every process the user may signal, so
    // the test must stop here.
    ASSERT_GT(pid, 0);
    // Waits for the commit, so the value is stored before the signal is sent. At most 50000 waits
    // of 200 microseconds, about 10 seconds of sleep plus the reads; a run that never commits then
    // fails the checks below.
    for (int i = 0; i < 50000 && readFile(traceFile).find("\"event\":\"commit\"") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, SIGTERM);
    // 0 shows that the program handled the signal and left by itself; being ended by SIGTERM would
    // give 128 + 15 = 143.
    EXPECT_EQ(waitGame(pid), 0) << readFile(dir / "err");
    std::string trace = readFile(traceFile);
    EXPECT_NE(trace.find("\"event\":\"runEnd\",\"reason\":\"signal\""), std::string::npos) << trace;

    std::string check = dir.write("check.jsonl", "{\"expect\": {\"profile\": {\"beforeTerm\": 5}}}\n");
    // A new process reads the value from the file, so nothing left in the first one's memory can
    // make this pass.
    EXPECT_EQ(runGame({"--headless", "--content", fixture("content"), "--profile", dir / "profile.db", "--script", check})
                  .status,
              0);
}

}  // namespace
}  // namespace glb::test
