// Offscreen runs of the game end every frame: the software rasteriser must
// not queue frame after frame, so the peak memory of a long offscreen run
// stays flat. Each case runs the game executable as a child process and reads
// that child's peak resident size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
    int status = -1;
    long peakKb = 0;
};

ChildRun runGame(const std::vector<std::string>& args) {
    std::vector<std::string> all{GLB_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildRun run;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    struct rusage usage {};
    if (wait4(pid, &run.status, 0, &usage) == pid) run.peakKb = usage.ru_maxrss;  // kilobytes on Linux
    return run;
}

struct LongRun {
    const char* scene;
};

class OffscreenFrameMemory : public ::testing::TestWithParam<LongRun> {};

TEST_P(OffscreenFrameMemory, ThreeHundredFramesStayUnder200MB) {
    const ChildRun run = runGame({"--headless", "--render", "offscreen", "--size", "1280x720", "--profile",
                                  ":memory:", "--scene", GetParam().scene, "--frames", "300"});
    ASSERT_TRUE(WIFEXITED(run.status)) << "the game did not exit normally (status " << run.status << ")";
    ASSERT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_GT(run.peakKb, 0);
    EXPECT_LT(run.peakKb, 200 * 1024) << "peak resident memory " << run.peakKb / 1024 << " MB";
}

INSTANTIATE_TEST_SUITE_P(Scenes, OffscreenFrameMemory, ::testing::Values(LongRun{"splash"}, LongRun{"farm"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
