// The service's parts on their own: the write code, the per-address request
// budget and the SQLite board.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "services/leaderboard/rate_limit.h"
#include "services/leaderboard/store.h"
#include "services/leaderboard/write_code.h"
#include "tests/services/leaderboard/harness.h"

namespace glb::leaderboard {
namespace {

using namespace std::chrono_literals;

TEST(LeaderboardWriteCode, ComparesWholeCodes) {
    const std::string code = "Q7fJ2kLm9Xw4Rt8Z";
    struct Case {
        std::string given;
        bool same;
    };
    // One character changed at the end, one changed only in case at the start, then longer,
    // shorter, empty and doubled codes. The sixteen zero bytes match in length only, so equal
    // length must not be enough.
    const std::vector<Case> cases = {
        {code, true},         {"Q7fJ2kLm9Xw4Rt8Y", false},    {"q7fJ2kLm9Xw4Rt8Z", false},
        {code + "x", false},  {code.substr(0, 15), false},    {"", false},
        {code + code, false}, {std::string(16, '\0'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(sameCode(c.given, code), c.same) << c.given;
    EXPECT_FALSE(sameCode("", ""));  // no code configured never matches
}

TEST(LeaderboardWriteCode, LoadsFromFileOrEnvironmentAndRefusesWeakCodes) {
    testing::TempDir dir;
    const auto file = dir.path() / "code";
    std::string code, error;
    // The line break that ends the file must not become part of the code.
    std::ofstream(file) << "abcdefgh-ijklmnop_123\n";
    ASSERT_TRUE(loadWriteCode(file.string(), code, error)) << error;
    EXPECT_EQ(code, "abcdefgh-ijklmnop_123");

    EXPECT_FALSE(loadWriteCode((dir.path() / "missing").string(), code, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    ::setenv(kWriteCodeEnv, "fromTheEnvironment42", 1);
    ASSERT_TRUE(loadWriteCode("", code, error));
    EXPECT_EQ(code, "fromTheEnvironment42");
    // Too short, or holding a space, a slash or a percent sign, none of which can stand as they
    // are in the path segment that carries the code.
    for (const char* weak :
         {"tiny", "has spaces in the code", "slash/inside/the/code", "percent%2Fcode%20x"}) {
        ::setenv(kWriteCodeEnv, weak, 1);
        EXPECT_FALSE(loadWriteCode("", code, error)) << weak;
        EXPECT_EQ(error.find(weak), std::string::npos) << "the reason must not repeat the code";
        // The load before this loop left a good code in the variable, so a refusal has to clear it
        // and not merely leave it alone.
        EXPECT_TRUE(code.empty());
    }
    ::unsetenv(kWriteCodeEnv);
    // With neither a file nor the variable there is no code. The variable belongs to the whole
    // process, so it is removed for later tests too.
    EXPECT_FALSE(loadWriteCode("", code, error));
}

TEST(LeaderboardRateLimit, BurstThenSteadyRatePerAddress) {
    RateLimiter limiter(60, 3);  // one a second, three at once
    // Times are passed in, so the test moves the clock itself and never sleeps.
    auto t = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("10.0.0.1", t).allowed);
    auto refused = limiter.take("10.0.0.1", t);
    EXPECT_FALSE(refused.allowed);
    EXPECT_TRUE(refused.firstRefusal);
    EXPECT_EQ(refused.retryAfterSeconds, 1);
    EXPECT_FALSE(limiter.take("10.0.0.1", t + 500ms).firstRefusal);  // logged once, not per request
    EXPECT_TRUE(limiter.take("10.0.0.2", t).allowed);                // another client has its own budget
    // One second brings back a single token at 60 a minute: this call takes it and the next one at
    // the same moment is refused.
    EXPECT_TRUE(limiter.take("10.0.0.1", t + 1s).allowed);
    EXPECT_FALSE(limiter.take("10.0.0.1", t + 1s).allowed);
    // Time going backwards (or a stale stamp) never adds tokens.
    EXPECT_FALSE(limiter.take("10.0.0.1", t).allowed);
    // A rate of 0 turns the limit off; with a burst of 1, the second call would otherwise fail.
    RateLimiter off(0, 1);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.take("x", t).allowed);
}

TEST(LeaderboardRateLimit, ForgetsIdleClientsAndBoundsTheTable) {
    RateLimiter limiter(60, 2);
    auto t = RateLimiter::Clock::time_point{} + 1h;
    // Fills the table to its limit, with each address spending one of its two tokens.
    for (std::size_t i = 0; i < RateLimiter::kMaxTracked; ++i) limiter.take("a" + std::to_string(i), t);
    EXPECT_EQ(limiter.tracked(), RateLimiter::kMaxTracked);
    // A flood of new addresses shares one bucket instead of growing the table.
    EXPECT_TRUE(limiter.take("new1", t).allowed);
    EXPECT_TRUE(limiter.take("new2", t).allowed);
    // new1 and new2 used up the shared bucket's burst of 2, so a third unknown address is refused
    // although it never called before.
    EXPECT_FALSE(limiter.take("new3", t).allowed);
    EXPECT_EQ(limiter.tracked(), RateLimiter::kMaxTracked);
    // Once the old clients have refilled, they are forgotten.
    EXPECT_TRUE(limiter.take("later", t + 2s).allowed);
    // The old clients were one token short and are full again after a second, so dropping them
    // loses nothing. Only "later" is left.
    EXPECT_EQ(limiter.tracked(), 1u);
}

TEST(LeaderboardSqlite, KeepsTheBestPerNameAcrossReopensInWalMode) {
    testing::TempDir dir;
    const std::string path = (dir.path() / "board.sqlite").string();
    std::string error;
    {
        // This store closes at the end of the block, so the entry read after reopening must come
        // from the file.
        auto store = openSqliteStore(path, error);
        ASSERT_TRUE(store) << error;
        // The last argument limits the answer, not what is stored. b goes in before a to show that
        // equal scores are sorted by name.
        store->add("b", 10, 10);
        store->add("a", 10, 10);
        store->add("c", 30, 10);
        auto a = store->add("c", 5, 10);  // lower: kept at 30
        ASSERT_TRUE(a.ok) << a.error;
        EXPECT_EQ(a.entries, (std::vector<BoardEntry>{{"c", 30}, {"a", 10}, {"b", 10}}));
        // d ranks last with 1 point, so the answer to its own add does not contain it.
        EXPECT_EQ(store->add("d", 1, 2).entries.size(), 2u);  // the answer holds the top only
    }
    auto store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->top(1).entries, (std::vector<BoardEntry>{{"c", 30}}));

    // WAL mode is recorded in the database file, so a separate connection can see what the store
    // set.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(LeaderboardSqlite, AnswersNeverGoStaleWhenAnotherConnectionWrites) {
    testing::TempDir dir;
    const std::string path = (dir.path() / "board.sqlite").string();
    std::string error;
    auto one = openSqliteStore(path, error);
    auto two = openSqliteStore(path, error);
    ASSERT_TRUE(one && two) << error;
    one->add("a", 5, 10);
    // The lower score changes no row, so the answer has to show the 5 written through the other
    // connection.
    EXPECT_EQ(two->add("a", 1, 10).entries, (std::vector<BoardEntry>{{"a", 5}}));  // no change here
    one->add("b", 9, 10);
    // The same call as before, again without a change of its own, must now include b. A list
    // remembered from the first call would miss it.
    EXPECT_EQ(two->add("a", 1, 10).entries, (std::vector<BoardEntry>{{"b", 9}, {"a", 5}}));
    EXPECT_EQ(two->top(1).entries, (std::vector<BoardEntry>{{"b", 9}}));  // another list size
    one->add("a", 20, 10);
    // A change of order made elsewhere must show in a plain read as well.
    EXPECT_EQ(two->top(10).entries, (std::vector<BoardEntry>{{"a", 20}, {"b", 9}}));
}

TEST(LeaderboardSqlite, RefusesFilesThatAreNotABoard) {
    testing::TempDir dir;
    std::ofstream(dir.path() / "garbage.sqlite") << std::string(4096, 'x');
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() / "other.sqlite").c_str(), &db);
        // A valid database with a scores table but other columns, so it fails later than the
        // garbage file does and for another reason.
        sqlite3_exec(db, "CREATE TABLE scores(id INTEGER PRIMARY KEY, points REAL)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {(dir.path() / "no" / "such" / "folder" / "b.sqlite").string(), "open"},
        {(dir.path() / "garbage.sqlite").string(), "not a database"},
        {(dir.path() / "other.sqlite").string(), "no such column"},
        {dir.path().string(), "open"},  // a folder
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(openSqliteStore(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The message has to name the path, so that whoever starts the service can tell which file
        // is meant.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST(LeaderboardRedis, AddressesAndAnUnreachableServer) {
    RedisSettings s;
    EXPECT_TRUE(parseRedisAddress("cache.local:6380", s));
    EXPECT_EQ(s.host, "cache.local");
    EXPECT_EQ(s.port, 6380);
    EXPECT_TRUE(parseRedisAddress("10.1.2.3", s));
    // The call before left 6380 in s, so this shows that an address without a port sets the
    // default and does not keep the old value.
    EXPECT_EQ(s.port, 6379);
    // Empty host or port, ports outside 1 to 65535, trailing letters, and forms with a user or a
    // scheme.
    for (const char* bad : {"", ":6379", "h:", "h:0", "h:70000", "h:12x", "user@h:1", "redis://h:1"})
        EXPECT_FALSE(parseRedisAddress(bad, s)) << bad;

    s.host = "127.0.0.1";
    s.port = testing::freePort();
    s.timeoutMs = 500;
    std::string error;
    auto store = openRedisStore(s, error);
    // Opening gives a store even though error is filled, while openSqliteStore returns null on
    // failure. Callers must therefore check error too, and each add reports the fault in its own
    // answer.
    ASSERT_TRUE(store);
    EXPECT_NE(error.find("cannot reach redis"), std::string::npos) << error;
    auto a = store->add("n", 1, 10);
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.error.find("cannot reach redis"), std::string::npos) << a.error;
}

}  // namespace
}  // namespace glb::leaderboard
