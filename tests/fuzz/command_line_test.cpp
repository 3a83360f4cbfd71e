// Hostile command lines: values that are not what an option takes are refused
// with a message and status 2 before anything runs, and a run whose progress
// cannot be saved says so and ends with status 3.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"

namespace glb::test {
namespace {

namespace fs = std::filesystem;

CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "glebarrow");
    std::vector<const char*> argv;
    // The pointers are taken after the insert, which may move the strings. They point into `args`,
    // which lives until the call has returned.
    for (auto& a : args) argv.push_back(a.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A temporary folder for one test, named after the process id so that test processes running side
// by side do not share it. It holds a plain folder and a read-only one, and the destructor removes
// it all.
class Scratch {
public:
    Scratch() {
        path_ = fs::temp_directory_path() / ("glb-cli-" + std::to_string(::getpid()));
        fs::create_directories(path_ / "folder");
        fs::create_directories(path_ / "locked");
        ::chmod((path_ / "locked").c_str(), 0555);
    }
    // Write permission comes back first, since files in a read-only folder cannot be removed. The
    // error_code form keeps remove_all from throwing out of a destructor.
    ~Scratch() {
        ::chmod((path_ / "locked").c_str(), 0755);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // `/` binds tighter than `+`, so "5:" + s / "folder" puts the prefix before the whole path.
    std::string operator/(const std::string& leaf) const { return (path_ / leaf).string(); }

private:
    fs::path path_;
};

TEST(HostileCommandLine, InvalidValuesAreRefusedWithStatus2) {
    Scratch s;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const bool root = ::geteuid() == 0;  // root writes into a read-only folder anyway
    // 18446744073709551616 is 2 to the power of 64, one more than a 64-bit seed can hold; the
    // largest that fits is accepted further down. The 1e400 row asks only that the message names
    // the option.
    std::vector<Case> cases = {
        {{"--fixed-dt", "nan"}, "--fixed-dt takes a frame time"},
        {{"--fixed-dt", "inf"}, "--fixed-dt takes a frame time"},
        {{"--fixed-dt", "-0.01"}, "--fixed-dt takes a frame time"},
        {{"--fixed-dt", "1e400"}, "--fixed-dt"},
        {{"--fixed-dt", "5"}, "--fixed-dt takes a frame time"},
        {{"--headless", "--fixed-dt", "nan"}, "--fixed-dt takes a frame time"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed takes a whole number"},
        {{"--seed", "12abc"}, "--seed takes a whole number"},
        {{"--seed", "1.5"}, "--seed takes a whole number"},
        {{"--script", s / "folder"}, "--script names a folder"},
        {{"--settings", s / "folder"}, "--settings names a folder"},
        {{"--screenshot", "5:" + s / "folder"}, "--screenshot names a folder"},
        {{"--screenshot", "5:" + s / "missing/shot.png"}, "does not exist"},
    };
    if (!root) cases.push_back({{"--screenshot", "5:" + s / "locked/shot.png"}, "cannot be written"});
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CommandLine cl = parse(c.args);
        EXPECT_TRUE(cl.exitNow);
        EXPECT_EQ(cl.exitCode, 2);
        EXPECT_TRUE(cl.outputIsError);
        EXPECT_NE(cl.output.find(c.message), std::string::npos) << cl.output;
    }
    // The edges that are fine.
    EXPECT_EQ(parse({"--seed", "18446744073709551615"}).config.seed, 18446744073709551615ull);
    EXPECT_EQ(parse({"--seed", "0"}).config.seed, 0u);
    EXPECT_DOUBLE_EQ(parse({"--fixed-dt", "1"}).config.fixedDt, 1.0);
    EXPECT_FALSE(parse({"--script", s / "not-there.jsonl"}).exitNow) << "a missing script is the run's to report";
}

// Runs the real executable through the shell with both output streams sent to one file, hands back
// its text in `output`, and returns the exit status.
int run(const std::string& args, std::string& output) {
    const std::string out = fs::temp_directory_path() / ("glb-cli-run-" + std::to_string(::getpid()) + ".txt");
    const int status = std::system((std::string(GLB_EXE) + " " + args + " > " + out + " 2>&1").c_str());
    std::ifstream in(out);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(out);
    // A run ended by a signal gives 128 plus its number, as shells report it: signal 11 becomes
    // 139, which cannot be taken for the 0, 2 or 3 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(HostileCommandLine, ARunThatCannotSaveEndsWithStatus3) {
    Scratch s;
    std::string output;
    const std::string headless = "--headless --render none --frames 3 ";
    // A folder cannot be opened as a profile file. The run still goes through its three frames,
    // and only the exit status and the two messages tell that nothing was saved.
    EXPECT_EQ(run(headless + "--profile " + s / "folder", output), 3) << output;
    EXPECT_NE(output.find("nothing will be saved"), std::string::npos) << output;
    EXPECT_NE(output.find("progress was kept in memory only and is lost"), std::string::npos) << output;
    // Here the folder that would hold the profile does not exist, which must end the same way.
    EXPECT_EQ(run(headless + "--profile " + s / "missing/p.db", output), 3) << output;
    // A profile kept in memory on purpose is no failure, and neither is a good file.
    EXPECT_EQ(run(headless + "--profile :memory:", output), 0) << output;
    EXPECT_EQ(run(headless + "--profile " + s / "p.db", output), 0) << output;
    // Refused before anything runs.
    EXPECT_EQ(run(headless + "--profile :memory: --fixed-dt nan", output), 2) << output;
    EXPECT_EQ(run(headless + "--profile :memory: --script " + s / "folder", output), 2) << output;
}

}  // namespace
}  // namespace glb::test
