// The stored profile through the real executable: a run that writes keys
// every frame is killed (SIGKILL) at random frames, again and again on the
// same file; each time the file is sound and holds every value of the last
// frame it finished. A file of garbage given as the profile is moved aside
// and the run starts a fresh profile.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/profile/profile.h"
#include "tests/app/child.h"

namespace glb::test {
namespace {

using nlohmann::json;

std::string contentDir() { return std::string(GLB_SOURCE_DIR) + "/tests/app/fixtures/content"; }

// Frame f of run r writes: frame, run, cash, ratio (float), name (text) and
// one of 50 rolling keys, all from f.
std::string writerScript(int run, int frames) {
    std::string text;
    for (int f = 0; f < frames; ++f) {
        json line = {{"at", f},
                     {"profile",
                      {{"frame", f},
                       {"run", run},
                       {"cash", f * 10},
                       {"ratio", {{"float", f / 4.0}}},
                       {"name", "f" + std::to_string(f)},
                       {"seen" + std::to_string(f % 50), f}}}};
        text += line.dump() + "\n";
    }
    return text;
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// Follows a growing trace file: the highest frame seen, the frame of the last
// commit (a commit event is written after the commit returned).
struct TraceFollower {
    std::string path;
    std::size_t offset = 0;
    std::string partial;
    int64_t maxFrame = -1;
    int64_t lastCommit = -1;

    void poll() {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(offset));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        offset += chunk.size();
        partial += chunk;
        std::size_t start = 0;
        for (std::size_t nl; (nl = partial.find('\n', start)) != std::string::npos; start = nl + 1) {
            json e = json::parse(partial.substr(start, nl - start), nullptr, false);
            if (e.is_discarded()) continue;
            int64_t f = e.value("frame", int64_t{-1});
            maxFrame = std::max(maxFrame, f);
            if (e.value("event", "") == "commit") lastCommit = std::max(lastCommit, f);
        }
        partial.erase(0, start);
    }
};

TEST(Durability, KilledAtRandomFramesTheProfileKeepsTheLastFinishedFrame) {
    logging::setEcho(false);
    TempDir dir;
    const std::string profile = dir / "profile.db";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> target(60, 900);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::string script = dir.write("writer.jsonl", writerScript(run, 20000));
        TraceFollower trace{dir / ("trace" + std::to_string(run) + ".jsonl")};
        int killAt = target(rng);
        pid_t pid = startGame({"--headless", "--render", "none", "--content", contentDir(), "--profile", profile,
                               "--script", script, "--trace", trace.path},
                              dir / "out", dir / "err");
        ASSERT_GT(pid, 0);
        // Poll until the run is past the chosen frame (bounded: a run that
        // stalls fails the test instead of hanging it).
        for (int i = 0; i < 150000 && trace.maxFrame < killAt; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            trace.poll();
        }
        ::kill(pid, SIGKILL);
        EXPECT_EQ(waitGame(pid), 128 + SIGKILL) << readFile(dir / "err");
        trace.poll();
        ASSERT_GE(trace.maxFrame, killAt) << readFile(dir / "err");

        EXPECT_EQ(integrity(profile), "ok");
        auto p = Profile::open(profile);
        ASSERT_TRUE(p->persistent());
        const int f = p->getInt("frame", -1);
        EXPECT_EQ(p->getInt("run", -1), run);
        EXPECT_GE(f, trace.lastCommit) << "a frame the trace saw committed is on disk";
        EXPECT_LE(f, trace.maxFrame);
        EXPECT_EQ(p->getInt("cash", -1), f * 10);
        EXPECT_EQ(p->getFloat("ratio", -1.f), static_cast<float>(f / 4.0));
        EXPECT_EQ(p->getString("name"), "f" + std::to_string(f));
        for (int k = 0; k < 50; ++k)
            EXPECT_EQ(p->getInt("seen" + std::to_string((f - k) % 50), -1), f - k) << "written at frame " << f - k;
        p.reset();
        EXPECT_EQ(integrity(profile), "ok");
    }
    // Nothing was ever taken for damaged.
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    logging::setEcho(true);
}

struct Garbage {
    const char* label;
    std::string bytes;
};

std::string randomBytes(std::size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

class GarbageProfile : public ::testing::TestWithParam<Garbage> {};

TEST_P(GarbageProfile, IsMovedAsideAndAFreshProfileStarts) {
    logging::setEcho(false);
    TempDir dir;
    const std::string profile = dir.write("profile.db", GetParam().bytes);
    std::string script = dir.write("run.jsonl",
                                   "{\"expect\": {\"profile\": {\"oldKey\": null}}, \"profile\": {\"fresh\": 1}}\n"
                                   "{\"after\": 1, \"expect\": {\"profile\": {\"fresh\": 1}}}\n");
    GameRun r = runGame({"--headless", "--render", "none", "--content", contentDir(), "--profile", profile, "--script",
                         script});
    EXPECT_EQ(r.status, 0) << r.err;

    std::vector<std::filesystem::path> aside;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("profile.db.damaged", 0) == 0 &&
            entry.path().extension() != ".db-wal")
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << r.err;
    EXPECT_EQ(readFile(aside[0].string()), GetParam().bytes) << "moved aside untouched, never deleted";
    EXPECT_NE(r.err.find(aside[0].string()), std::string::npos) << "the log names where it went:\n" << r.err;

    EXPECT_EQ(integrity(profile), "ok");
    auto p = Profile::open(profile);
    EXPECT_EQ(p->getInt("fresh"), 1);
    logging::setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Cases, GarbageProfile,
                         ::testing::Values(Garbage{"randomBytes", randomBytes(64 * 1024)},
                                           Garbage{"text", "this is not a database\n"},
                                           Garbage{"damagedHeader", std::string("SQLite format 3") + '\0' +
                                                                        randomBytes(8192)}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace glb::test
