// The command line: what each option sets, what a headless run defaults to,
// and which arguments are refused (exit status 2 with a message).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cli.h"

namespace glb {
namespace {

// Puts the program name in front, as argv[0] would be, before any pointer is taken: inserting
// later could move the strings and leave `argv` pointing at freed memory. `args` is a copy owned
// by this call, so the pointers hold until parseCommandLine returns.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "glebarrow");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// One accepted command line: `args` without the program name, and `check`, which looks at the
// parsed result. `label` becomes part of the test name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct Accepted {
    const char* label;
    std::vector<std::string> args;
    std::function<void(const CommandLine&)> check;
};

// Empty on purpose: the type only ties the TEST_P body to its table and names the suite.
class AcceptedArguments : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedArguments, SetTheConfig) {
    CommandLine cl = parse(GetParam().args);
    // Stops before `check`, so an argument list that was refused shows its own message rather than
    // a row of wrong config values.
    ASSERT_FALSE(cl.exitNow) << cl.output;
    GetParam().check(cl);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedArguments,
    ::testing::Values(
        Accepted{"defaultsToAWindowOnTheRealClock", {}, [](const CommandLine& cl) {
                     EXPECT_FALSE(cl.config.headless);
                     EXPECT_EQ(cl.config.render, RenderBackend::Window);
                     EXPECT_EQ(cl.config.fixedDt, 0.0);
                     // -1 stands for no --frames given; the refused table shows that -2 on the
                     // command line is an error.
                     EXPECT_EQ(cl.config.frames, -1);
                     EXPECT_EQ(cl.config.width, 1280);
                     EXPECT_EQ(cl.config.height, 720);
                     EXPECT_FALSE(cl.checkContent);
                 }},
        Accepted{"headlessHasNoGlAndAFixedFrameTime", {"--headless"}, [](const CommandLine& cl) {
                     EXPECT_TRUE(cl.config.headless);
                     EXPECT_EQ(cl.config.render, RenderBackend::None);
                     // The step is 1/60 as a double, the same expression the test uses, so no
                     // rounded decimal has to match.
                     EXPECT_DOUBLE_EQ(cl.config.fixedDt, 1.0 / 60.0);
                 }},
        Accepted{"headlessOffscreen", {"--headless", "--render", "offscreen"}, [](const CommandLine& cl) {
                     // An explicit --render replaces the None that --headless brings, while the
                     // fixed frame time of a headless run stays.
                     EXPECT_EQ(cl.config.render, RenderBackend::Offscreen);
                     EXPECT_DOUBLE_EQ(cl.config.fixedDt, 1.0 / 60.0);
                 }},
        Accepted{"headlessWithItsOwnFrameTime", {"--fixed-dt", "0.02", "--headless"}, [](const CommandLine& cl) {
                     // --fixed-dt comes before --headless here, so the headless default must not
                     // overwrite a value that was already given.
                     EXPECT_DOUBLE_EQ(cl.config.fixedDt, 0.02);
                 }},
        Accepted{"renderNoneInAWindowlessRun", {"--render", "none"}, [](const CommandLine& cl) {
                     // Drawing nothing does not make a run headless: the flag stays false and
                     // fixedDt stays 0.0, as in the defaults.
                     EXPECT_FALSE(cl.config.headless);
                     EXPECT_EQ(cl.config.render, RenderBackend::None);
                     EXPECT_EQ(cl.config.fixedDt, 0.0);
                 }},
        Accepted{"size", {"--size", "640x360"}, [](const CommandLine& cl) {
                     EXPECT_EQ(cl.config.width, 640);
                     EXPECT_EQ(cl.config.height, 360);
                 }},
        Accepted{"screenshotsRepeat", {"--screenshot", "10:a.png", "--frames", "30", "--screenshot", "20:/tmp/x:y.png"},
                 [](const CommandLine& cl) {
                     // An ASSERT inside the lambda returns only from the lambda, which is enough
                     // to keep the indexing below from reading past the end. The two screenshots
                     // keep their command line order even with --frames between them.
                     ASSERT_EQ(cl.config.screenshots.size(), 2u);
                     EXPECT_EQ(cl.config.screenshots[0].frame, 10);
                     EXPECT_EQ(cl.config.screenshots[0].path, "a.png");
                     EXPECT_EQ(cl.config.screenshots[1].frame, 20);
                     // Only the first colon splits frame from path: "20:/tmp/x:y.png" gives frame
                     // 20 and "/tmp/x:y.png", so a path may hold colons itself.
                     EXPECT_EQ(cl.config.screenshots[1].path, "/tmp/x:y.png");
                     EXPECT_EQ(cl.config.frames, 30);
                 }},
        Accepted{"everyPathAndNumber",
                 {"--frames", "5", "--seed", "42", "--profile", "p.db", "--settings", "s.json", "--scene", "MainMenu",
                  "--script", "run.jsonl", "--trace", "t.jsonl", "--content", "c"},
                 [](const CommandLine& cl) {
                     EXPECT_EQ(cl.config.frames, 5);
                     EXPECT_EQ(cl.config.seed, 42u);
                     EXPECT_EQ(cl.config.profilePath, "p.db");
                     EXPECT_EQ(cl.config.settingsPath, "s.json");
                     EXPECT_EQ(cl.config.startScene, "MainMenu");
                     EXPECT_EQ(cl.config.scriptPath, "run.jsonl");
                     EXPECT_EQ(cl.config.tracePath, "t.jsonl");
                     EXPECT_EQ(cl.config.contentDir, "c");
                 }},
        Accepted{"checkContent", {"--check-content"}, [](const CommandLine& cl) { EXPECT_TRUE(cl.checkContent); }}),
    [](const auto& info) { return std::string(info.param.label); });

// One refused command line. `message` is only a part of the expected output, so the wording around
// it may change without breaking the table.
struct Refused {
    const char* label;
    std::vector<std::string> args;
    const char* message;
};

class RefusedArguments : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedArguments, EndWithStatus2AndSayWhy) {
    CommandLine cl = parse(GetParam().args);
    EXPECT_TRUE(cl.exitNow);
    EXPECT_EQ(cl.exitCode, 2);
    EXPECT_TRUE(cl.outputIsError);
    EXPECT_NE(cl.output.find(GetParam().message), std::string::npos) << cl.output;
    // Looked for in every row, so a new kind of refusal has to point to the help as well.
    EXPECT_NE(cl.output.find("--help"), std::string::npos) << "points to the help";
}

// Each row breaks one rule. "0x10" is not a hex number here but width 0 and height 10, refused
// because a size of zero is no size; "5:" has a frame but an empty path. "--headless --render
// window" holds two options that are fine alone and refused together.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArguments,
    ::testing::Values(Refused{"sizeWithoutHeight", {"--size", "640"}, "--size takes WxH"},
                      Refused{"sizeZero", {"--size", "0x10"}, "--size takes WxH"},
                      Refused{"sizeNotNumbers", {"--size", "wide x tall"}, "--size takes WxH"},
                      Refused{"screenshotWithoutFrame", {"--screenshot", "a.png"}, "--screenshot takes FRAME:PATH"},
                      Refused{"screenshotNegativeFrame", {"--screenshot", "-1:a.png"}, "--screenshot takes FRAME:PATH"},
                      Refused{"screenshotWithoutPath", {"--screenshot", "5:"}, "--screenshot takes FRAME:PATH"},
                      Refused{"unknownRenderer", {"--render", "fancy"}, "--render"},
                      Refused{"headlessWindow", {"--headless", "--render", "window"}, "without a window"},
                      Refused{"negativeFrames", {"--frames", "-2"}, "--frames"},
                      Refused{"zeroFrameTime", {"--fixed-dt", "0"}, "--fixed-dt"},
                      Refused{"unknownOption", {"--bogus"}, "--bogus"},
                      Refused{"strayArgument", {"--headless", "extra"}, "extra"}),
    [](const auto& info) { return std::string(info.param.label); });

// Both options set exitNow as a refusal does; exit status 0 tells them apart, and for the help
// outputIsError is checked to be false too.
TEST(CommandLineInfo, HelpAndVersionEndAtOnceWithStatus0) {
    CommandLine help = parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.outputIsError);
    // A new option has to be added to this list by hand; nothing here notices one that the help
    // leaves out.
    for (const char* option : {"--headless", "--render", "--size", "--fixed-dt", "--frames", "--seed", "--profile",
                               "--settings", "--scene", "--script", "--trace", "--screenshot", "--check-content",
                               "--version"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;

    CommandLine version = parse({"--version"});
    EXPECT_TRUE(version.exitNow);
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, line break included. The std::string comes first because two
    // string literals cannot be joined with +.
    EXPECT_EQ(version.output, std::string("glebarrow ") + GLB_VERSION + "\n");
}

}  // namespace
}  // namespace glb
