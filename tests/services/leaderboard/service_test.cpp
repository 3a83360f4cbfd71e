// The real glebarrow-leaderboard on a free port of 127.0.0.1, over SQLite and
// over a real redis-server (skipped with a message when none is installed).
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include "services/leaderboard/common/protocol.h"
#include "tests/services/leaderboard/harness.h"

namespace glb::leaderboard {
namespace {

using testing::Service;
using namespace std::chrono_literals;

// Its 22 characters clear the minimum of 16 that the start-up test expects.
const std::string kCode = "test-code-Nx81Kq0Zr5Wd";

enum class Store { Sqlite, Redis };

// Runs each TEST_P once per store. Services are locals of the test bodies, so they have stopped
// before TearDown() reads their logs. dir_ is declared first and therefore destroyed last, after
// the redis-server that works inside it.
class LeaderboardService : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        if (GetParam() == Store::Redis) {
            redis_ = std::make_unique<testing::Redis>(dir_.path());
            // Skipping here keeps the test body from running, so start() can rely on redis_
            // whenever the parameter is Redis.
            if (!redis_->running()) GTEST_SKIP() << redis_->skipReason();
        }
    }

    // Extra arguments after the store's own; the rate limit is off unless asked for.
    std::unique_ptr<Service> start(std::vector<std::string> args = {"--rate", "0"}) {
        // The counter gives each start its own Redis key or SQLite file, so a second service in
        // the same test begins with an empty board. Passing args replaces the default, which is
        // why callers that add options repeat "--rate", "0".
        std::vector<std::string> all;
        if (GetParam() == Store::Redis)
            all = {"--redis", "127.0.0.1:" + std::to_string(redis_->port()), "--redis-key",
                   "board" + std::to_string(boards_++)};
        else
            all = {"--db", (dir_.path() / ("board" + std::to_string(boards_++) + ".sqlite")).string()};
        all.insert(all.end(), args.begin(), args.end());
        auto s = std::make_unique<Service>(dir_.path(), kCode, all);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the tests assert
        // ready() themselves before sending requests.
        EXPECT_TRUE(s->ready()) << s->log();
        return s;
    }

    // Nothing is escaped here: callers can send broken escapes and raw slashes, or pass the name
    // through encodePathSegment() first.
    static std::string add(const std::string& name, const std::string& score,
                           const std::string& code = kCode) {
        return "/" + code + "/add-pipe/" + name + "/" + score;
    }

    static nlohmann::json board(const Service& s) {
        return nlohmann::json::parse(s.get("/glebarrow/json").body);
    }

    void TearDown() override {
        // Whatever happened, the write code never reached a log line.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            // Takes in the logs of the services and of redis-server, and leaves out the SQLite
            // files in the same folder.
            if (entry.path().extension() != ".log") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text.find(kCode), std::string::npos) << entry.path() << ":\n" << text;
        }
    }

    testing::TempDir dir_;
    std::unique_ptr<testing::Redis> redis_;
    int boards_ = 0;
};

TEST_P(LeaderboardService, AnswersTheBoardBestFirstWithOneEntryPerName) {
    auto s = start();
    ASSERT_TRUE(s->ready());
    EXPECT_EQ(s->get(add("bert", "40")).body, "bert|40\n");
    // Each add answers with the whole list, but only the last answer is compared: bert rises from
    // 40 to 100, cleo's 10 loses to 90, and anna stays at 40.
    s->get(add("cleo", "90"));
    s->get(add("anna", "40"));
    s->get(add("bert", "100"));
    auto r = s->get(add("cleo", "10"));  // lower than cleo's best: kept at 90
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "bert|100\ncleo|90\nanna|40\n");
    // The public read is the same list, and needs no code.
    auto pub = s->get("/glebarrow/pipe");
    EXPECT_EQ(pub.status, 200);
    EXPECT_EQ(pub.body, r.body);
    EXPECT_EQ(board(*s), nlohmann::json::parse(R"([{"name":"bert","score":100},{"name":"cleo","score":90},
                                                 {"name":"anna","score":40}])"));
    EXPECT_EQ(s->get("/healthz").body, "ok\n");
    // Equal scores go by name, and the answer holds the first --list-size entries.
    auto small = start({"--rate", "0", "--list-size", "2"});
    // zed arrives before amy, so amy coming first shows that ties go by name and not by arrival.
    // bob ranks third and is cut off by the list size of 2.
    small->get(add("zed", "5"));
    small->get(add("amy", "5"));
    EXPECT_EQ(small->get(add("bob", "1")).body, "amy|5\nzed|5\n");
}

TEST_P(LeaderboardService, WrongWriteCodesAre401AndStoreNothing) {
    auto s = start();
    ASSERT_TRUE(s->ready());
    // Near misses of the real code: one character short, one too many, all upper case, a lone
    // space, and the code plus an escaped slash, which stays inside its segment.
    for (const std::string& code :
         {std::string("wrong-code-000000000"), kCode.substr(0, kCode.size() - 1), kCode + "x",
          std::string("TEST-CODE-NX81KQ0ZR5WD"), std::string("%20"), encodePathSegment(kCode + "/")}) {
        auto r = s->get(add("thief", "999", code));
        EXPECT_EQ(r.status, 401) << code;
    }
    // The public list needs no code, so it can show that no refused add was stored.
    EXPECT_EQ(s->get("/glebarrow/pipe").body, "");
    // An empty code makes the path start with two slashes; it must count as a wrong code and not
    // be skipped over.
    EXPECT_EQ(s->get("//add-pipe/thief/1").status, 401);
    EXPECT_EQ(s->get("/glebarrow/pipe").body, "");
}

TEST_P(LeaderboardService, BadNamesAndScoresAre400AndStoreNothing) {
    auto s = start();
    ASSERT_TRUE(s->ready());
    struct Case {
        std::string name, score;
        int status;
    };
    // Names go out as written here, so the service itself has to decode the escapes and reject the
    // bad ones. An unescaped slash changes the number of segments and thus the route, which gives
    // 404 instead of 400.
    const std::vector<Case> cases = {
        {"", "1", 400},                  // empty segment
        {"%20%20%20", "1", 400},         // only spaces
        {"ABCDEFGHIJKLMNOP", "1", 400},  // 16 characters
        {"line%0Abreak", "1", 400},
        {"nul%00", "1", 400},
        {"bad%FFutf8", "1", 400},
        {"bad%G1escape", "1", 400},
        {"ok", "-1", 400},
        {"ok", "1e5", 400},
        {"ok", "12a", 400},
        {"ok", "", 400},
        {"ok", "100000001", 400},                // one over --max-score's default
        {"ok", "99999999999999999999999", 400},  // would overflow
        {"ok", "+5", 400},
        {"raw/slash", "1", 404},  // four segments after the code
    };
    for (const auto& c : cases)
        EXPECT_EQ(s->get(add(c.name, c.score)).status, c.status) << c.name << " " << c.score;
    EXPECT_EQ(s->get("/glebarrow/pipe").body, "");
    // The bounds themselves are fine, and outer spaces are not part of a name.
    EXPECT_EQ(s->get(add("%20max%20", "100000000")).status, 200);
    // The letter takes two bytes in UTF-8, so this name is 15 characters but 30 bytes. It is
    // accepted only if the limit counts characters.
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "ж";
    EXPECT_EQ(s->get(add(encodePathSegment(fifteen), "0")).status, 200);
    // The highest score puts this entry ahead of the one with 0, and its name has lost both outer
    // spaces.
    EXPECT_EQ(board(*s)[0]["name"], "max");
    // Requests past the size bounds are refused.
    EXPECT_EQ(s->get(add(std::string(600, 'a'), "1")).status, 414);
    // Service::get() sends neither a body nor a header of the test's choosing, so a plain client
    // is used for the two size checks.
    httplib::Client raw("127.0.0.1", s->port());
    raw.set_url_encode(false);
    auto withBody = raw.Post("/" + kCode + "/add-pipe/body/1", std::string(5000, 'x'), "text/plain");
    // A failed request yields an empty result, which must not be dereferenced below.
    ASSERT_TRUE(withBody);
    EXPECT_EQ(withBody->status, 413);
    // The path is fine and needs no code; the 20000-byte header alone causes the refusal.
    EXPECT_EQ(raw.Get("/healthz", {{"X-Big", std::string(20000, 'a')}})->status, 400);
}

TEST_P(LeaderboardService, NamesArriveIntactThroughEscapedSegments) {
    auto s = start();
    ASSERT_TRUE(s->ready());
    const std::vector<std::string> names = {"a/b",          "x|y",       "two words", "Żaneta Ölçek",
                                            "日本語の名前", "/|/ é|ü /", "%2F",       "vesk"};
    // Scores rise with the index, so the board comes back in reverse: names[i] is found at size -
    // 1 - i.
    int score = 1;
    for (const auto& name : names) {
        // The game's own path builder, as the panel sends it.
        std::string path = addRequestPath(name, score++);
        // The path is "/add-pipe/", the name, "/" and the score, hence three slashes. A fourth
        // would mean that a slash in the name was left unescaped.
        ASSERT_EQ(std::count(path.begin(), path.end(), '/'), 3) << path;
        EXPECT_EQ(s->get("/" + kCode + path).status, 200) << name;
    }
    auto list = board(*s);
    ASSERT_EQ(list.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(list[names.size() - 1 - i]["name"], names[i]);
    // In the pipe list a "|" of a name cannot split the line: every line is name and score.
    ParsedBoard pipe = parseBoard(s->get("/glebarrow/pipe").body);
    ASSERT_EQ(pipe.rows.size(), names.size());
    // "x|y" was added second with score 2, so it is second from the end. The bytes C2 A6 are the
    // broken bar that stands in for "|" in the pipe list; the JSON list above still has the real
    // character.
    EXPECT_EQ(pipe.rows[names.size() - 2].name, "x\xC2\xA6y");
    EXPECT_EQ(pipe.rows[names.size() - 2].score, "2");
}

TEST_P(LeaderboardService, ConcurrentAddsForOneNameKeepTheBest) {
    auto s = start();
    ASSERT_TRUE(s->ready());
    constexpr int kClients = 16, kEach = 25;
    // best is the test's own record of the highest score sent, kept apart from the service so the
    // two can be compared.
    std::atomic<int> best{0}, failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // Seeding with the client's index repeats the same scores on every run; only the order
            // in which requests meet varies.
            std::mt19937 rng(c);
            for (int i = 0; i < kEach; ++i) {
                int score = static_cast<int>(rng() % 1000000);
                int seen = best.load();
                // Raises best to score unless it is already as high. A failed exchange reloads
                // seen, so if another thread stored 800 while this one holds 700, the loop ends
                // without overwriting it.
                while (score > seen && !best.compare_exchange_weak(seen, score)) {
                }
                if (s->get(add("same", std::to_string(score))).status != 200) ++failures;
            }
        });
    }
    // After the joins no thread writes to best or failures any more, so both are final.
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures, 0);
    // The exact body also shows that 400 concurrent adds left one entry for the name.
    EXPECT_EQ(s->get("/glebarrow/pipe").body, "same|" + std::to_string(best.load()) + "\n");
}

TEST_P(LeaderboardService, RateLimitPerClientAddress) {
    // Readiness is read from the log, not asked over HTTP, so the burst of 4 is still whole. The
    // rate of 60 refills one request a second, so the requests up to the second 429 have to finish
    // within about a second.
    auto s = start({"--rate", "60", "--burst", "4"});
    ASSERT_TRUE(s->ready());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->get(add("p" + std::to_string(i), "1")).status, 200);
    auto refused = s->get(add("over", "1"));
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.retryAfter, "1");
    EXPECT_EQ(s->get("/glebarrow/pipe").status, 429);  // reads count too
    // Enough for one request to come back, and the JSON read spends it.
    std::this_thread::sleep_for(1100ms);
    auto after = s->get("/glebarrow/json");
    ASSERT_EQ(after.status, 200);
    EXPECT_EQ(nlohmann::json::parse(after.body).size(), 4u);  // the refused add stored nothing
    EXPECT_NE(s->log().find("rate limit: refusing requests from 127.0.0.1"), std::string::npos);
}

// The lambda names the runs, so a failure shows "Sqlite" or "Redis" instead of an index.
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardService, ::testing::Values(Store::Sqlite, Store::Redis),
                         [](const auto& info) { return info.param == Store::Sqlite ? "Sqlite" : "Redis"; });

// The rate limit does not depend on the store: SQLite only.
TEST(LeaderboardServiceProxy, BehindATrustedProxyTheLimitIsPerPlayer) {
    testing::TempDir dir;
    int boards = 0;
    // Does the fixture's job for a plain TEST: each service gets its own SQLite file, and the
    // caller sets the rate.
    auto start = [&](std::vector<std::string> args) {
        args.push_back("--db=" + (dir.path() / ("board" + std::to_string(boards++) + ".sqlite")).string());
        return std::make_unique<Service>(dir.path(), kCode, args);
    };
    auto proxied = start({"--rate", "60", "--burst", "2", "--trusted-proxy", "127.0.0.1"});
    ASSERT_TRUE(proxied->ready());
    EXPECT_EQ(proxied->get("/healthz", "1.1.1.1").status, 200);
    EXPECT_EQ(proxied->get("/healthz", "1.1.1.1").status, 200);
    EXPECT_EQ(proxied->get("/healthz", "1.1.1.1").status, 429);
    EXPECT_EQ(proxied->get("/healthz", "2.2.2.2").status, 200);
    // Only the proxy's own last hop counts: a forged first entry changes nothing.
    EXPECT_EQ(proxied->get("/healthz", "9.9.9.9, 1.1.1.1").status, 429);
    EXPECT_NE(proxied->log().find("rate limit: refusing requests from 1.1.1.1"), std::string::npos);

    // Without a trusted proxy the header is the client's word, and ignored.
    auto direct = start({"--rate", "60", "--burst", "2"});
    ASSERT_TRUE(direct->ready());
    EXPECT_EQ(direct->get("/healthz", "1.1.1.1").status, 200);
    EXPECT_EQ(direct->get("/healthz", "2.2.2.2").status, 200);
    EXPECT_EQ(direct->get("/healthz", "3.3.3.3").status, 429);
}

TEST(LeaderboardServiceRedis, ARestartedRedisServesTheNextAddWithoutAnError) {
    testing::TempDir dir;
    testing::Redis redis(dir.path());
    if (!redis.running()) GTEST_SKIP() << redis.skipReason();
    Service s(dir.path(), kCode, {"--redis", "127.0.0.1:" + std::to_string(redis.port()), "--rate", "0"});
    ASSERT_TRUE(s.ready()) << s.log();
    // Several kept connections, so the pool holds more than one.
    std::vector<std::thread> clients;
    // The requests overlap, so one connection may not serve them all. Their answers are not
    // checked.
    for (int i = 0; i < 4; ++i)
        clients.emplace_back([&, i] { s.get("/" + kCode + "/add-pipe/p" + std::to_string(i) + "/1"); });
    for (auto& t : clients) t.join();
    ASSERT_TRUE(redis.restart());
    // The pooled connections are dead; the add goes through on a new one.
    auto r = s.get("/" + kCode + "/add-pipe/after/5");
    EXPECT_EQ(r.status, 200) << s.log();
    // The restarted server is empty, so p0 to p3 are gone and the new entry stands alone.
    EXPECT_EQ(r.body, "after|5\n");
}

// Start-up faults end the service with a clear line, never a crash.
TEST(LeaderboardServiceStartup, RefusesToStartWithoutAFitCodeOrStore) {
    testing::TempDir dir;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // service opens the file.
    std::ofstream(dir.path() / "garbage.sqlite") << std::string(4096, 'x');
    struct Case {
        std::string code;
        std::vector<std::string> args;
        // The exit status tells the faults apart: 2 for an unfit or unreadable write code and a
        // malformed --redis, 1 for a store that cannot be used and a bad --board.
        int exit;
        std::string line;
    };
    const std::string db = "--db=" + (dir.path() / "b.sqlite").string();
    const std::vector<Case> cases = {
        {"", {db}, 2, "the write code is shorter"},
        {"tooshort", {db}, 2, "shorter than 16"},
        {kCode, {"--db=" + (dir.path() / "garbage.sqlite").string()}, 1, "not a database"},
        {kCode, {"--db=" + (dir.path() / "none" / "b.sqlite").string()}, 1, "cannot use"},
        {kCode, {db, "--redis", "no port:x"}, 2, "--redis wants HOST[:PORT]"},
        {kCode, {db, "--board", kCode}, 1, "differ from the write code"},
        {kCode, {db, "--board", "a/b"}, 1, "one plain path segment"},
        {kCode,
         {db, "--write-code-file", (dir.path() / "missing").string()},
         2,
         "cannot read the write code"},
    };
    for (const auto& c : cases) {
        Service s(dir.path(), c.code, c.args);
        EXPECT_FALSE(s.ready());
        // Waiting for the exit first means the log is complete when it is searched below.
        EXPECT_EQ(s.process().waitExit(5s), c.exit) << s.log();
        EXPECT_NE(s.log().find(c.line), std::string::npos) << s.log();
        // find() of an empty string succeeds on every log, so such a code must not be searched
        // for.
        if (c.code.size() > 4) {
            EXPECT_EQ(s.log().find(c.code), std::string::npos) << s.log();
        }
    }
}

TEST(LeaderboardServiceStartup, AnUnreachableRedisGives503UntilItAnswers) {
    testing::TempDir dir;
    // The port was released again, so a connection to it is normally refused at once.
    int port = testing::freePort();
    Service s(dir.path(), kCode, {"--redis", "127.0.0.1:" + std::to_string(port), "--rate", "0"});
    // Unlike an unusable SQLite file, a Redis that cannot be reached does not stop the start: the
    // service listens, logs the fault and answers 503.
    ASSERT_TRUE(s.ready()) << s.log();
    EXPECT_NE(s.log().find("cannot reach redis at 127.0.0.1:" + std::to_string(port)), std::string::npos);
    EXPECT_EQ(s.get("/" + kCode + "/add-pipe/n/1").status, 503);
    EXPECT_EQ(s.get("/glebarrow/pipe").status, 503);
    EXPECT_NE(s.log().find("add failed: cannot reach redis"), std::string::npos);
    // The fixture's log check does not cover plain TESTs, so this one looks for the code itself.
    EXPECT_EQ(s.log().find(kCode), std::string::npos);
}

}  // namespace
}  // namespace glb::leaderboard
