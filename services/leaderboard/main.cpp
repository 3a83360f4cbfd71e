// glebarrow-leaderboard: the game's online leaderboard service. Settings come
// from the command line; the write code from a file or the environment.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "services/leaderboard/service.h"
#include "services/leaderboard/write_code.h"

namespace {

// Set once the service has started and before the watcher thread exists, so the watcher does not
// see a null pointer.
glb::leaderboard::LeaderboardService* running = nullptr;
// This is the type that a signal handler may portably write. The watcher polls it, and main sets
// it too when the service ends by itself.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

// Takes the first line without its line ending, including the carriage return of a CRLF file. An
// empty file still counts as read and leaves `out` empty; false means that the file could not be
// opened.
bool readSecretFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::getline(in, out);
    while (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
}

}  // namespace

// Reads the settings, opens the store, and runs the service until a signal arrives or it ends.
// Returns 2 when the write code or the Redis settings cannot be used, 1 when the SQLite store or
// the service does not start, and 0 after a normal stop.
int main(int argc, char** argv) {
    using namespace glb::leaderboard;
    ServiceSettings s;
    std::string codeFile, dbPath = "leaderboard.sqlite", redisAddress, redisPasswordFile;
    RedisSettings redis;
    int listSize = static_cast<int>(s.listSize);

    CLI::App app{"Glebarrow's leaderboard service"};
    app.add_option("--host", s.host, "address to listen on")->capture_default_str();
    app.add_option("--port", s.port, "port to listen on (0: any free port, printed in the log)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--board", s.board, "public name of the board (first segment of the public address)")
        ->capture_default_str();
    app.add_option("--write-code-file", codeFile,
                   std::string("file holding the private write code (otherwise $") + kWriteCodeEnv + ")");
    app.add_option("--db", dbPath, "SQLite file of the board (WAL mode)")->capture_default_str();
    app.add_option("--redis", redisAddress, "HOST[:PORT] of a Redis server: keep the board there instead");
    app.add_option("--redis-key", redis.key, "sorted set that holds the board")->capture_default_str();
    app.add_option("--redis-password-file", redisPasswordFile,
                   "file holding the Redis password (otherwise $GLB_LEADERBOARD_REDIS_PASSWORD, if set)");
    app.add_option("--max-score", s.maxScore, "highest score kept")
        ->check(CLI::Range(int64_t{0}, int64_t{2147483647}))
        ->capture_default_str();
    app.add_option("--list-size", listSize, "entries in an answer")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--rate", s.ratePerMinute, "requests a minute per client address (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--burst", s.rateBurst, "requests a client may make at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option(
        "--trusted-proxy", s.trustedProxies,
        "address of a reverse proxy in front of us: take the client from its X-Forwarded-For (repeatable)");
    app.add_option("--threads", s.threads, "request threads")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    // The macro returns from main for --help or a bad option, so nothing has been opened at that
    // point.
    CLI11_PARSE(app, argc, argv);
    s.listSize = static_cast<std::size_t>(listSize);

    std::string error;
    // Loaded before a store is opened, so a start without a usable write code does not touch the
    // board.
    if (!loadWriteCode(codeFile, s.writeCode, error)) {
        logToStderr("not starting: " + error);
        return 2;
    }

    std::unique_ptr<ScoreStore> store;
    // A Redis address takes precedence: --db is then not used.
    if (!redisAddress.empty()) {
        if (!parseRedisAddress(redisAddress, redis)) {
            logToStderr("not starting: --redis wants HOST[:PORT], got \"" + redisAddress + "\"");
            return 2;
        }
        // A named password file wins over the environment variable, and failing to read it ends
        // the start instead of falling back to that variable.
        if (!redisPasswordFile.empty()) {
            if (!readSecretFile(redisPasswordFile, redis.password)) {
                logToStderr("not starting: cannot read the Redis password file " + redisPasswordFile);
                return 2;
            }
        } else if (const char* env = std::getenv("GLB_LEADERBOARD_REDIS_PASSWORD")) {
            redis.password = env;
        }
        store = openRedisStore(redis, error);
        // Redis may come up after us: carry on, each request retries.
        if (!error.empty()) logToStderr(error + "; requests answer 503 until it does");
    } else {
        store = openSqliteStore(dbPath, error);
        // Unlike the Redis branch, a failure here is final: there is no store to hand to the
        // service.
        if (!store) {
            logToStderr("not starting: " + error);
            return 1;
        }
    }

    LeaderboardService service(s, std::move(store));
    // Must come before the watcher is created: returning from main with a thread that was not
    // joined would terminate the program.
    if (!service.start()) return 1;
    running = &service;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Without this, writing to a connection that the client has closed could end the whole
    // process; ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // The signal handler only raises a flag; the server is stopped from here.
    std::thread watcher([&] {
        while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        logToStderr("stopping");
        running->stop();
    });
    // Holds main here until the service ends, normally because the watcher called stop, up to
    // about 50 ms after the signal.
    service.wait();
    // Releases the watcher when the service ended without a signal; otherwise its loop would go on
    // and join would never return. The watcher calls stop in this case too, so `service` has to
    // outlive the join.
    stopRequested = 1;
    watcher.join();
    return 0;
}
