// Where the board lives: one SQLite file by default, or a Redis sorted set
// that several service instances share. Both keep one entry per name with its
// best score, and list the board best first, equal scores by name (byte order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/leaderboard/common/protocol.h"

namespace glb::leaderboard {

struct StoreAnswer {
    bool ok = false;
    std::string error;                // why the store failed, for the log (never shown to players)
    std::vector<BoardEntry> entries;  // the top of the board, best first
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Keeps `score` for `name` when it beats the stored one, then lists the
    // top `listSize` entries. The keep-the-best step is atomic in the store, so
    // concurrent adds for one name (from any instance) keep the highest.
    virtual StoreAnswer add(std::string_view name, int64_t score, std::size_t listSize) = 0;
    virtual StoreAnswer top(std::size_t listSize) = 0;
    // "sqlite /path/board.sqlite", "redis host:port key" (never a password).
    virtual std::string describe() const = 0;
};

// Opens (creating when absent) the board file in WAL mode. nullptr and a
// reason in `error` when the file cannot be opened or is not a board.
std::unique_ptr<ScoreStore> openSqliteStore(const std::string& path, std::string& error);

struct RedisSettings {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string key = "glebarrow:board";
    std::string password;  // empty = no AUTH
    int timeoutMs = 2000;  // connect and each command
};
// Parses "host:port" (or "host", port 6379); false for anything else.
bool parseRedisAddress(std::string_view address, RedisSettings& out);
// Never fails: connections are made on demand and a store that does not
// answer makes each request fail with a logged reason. `error` says why a
// first test connection failed (empty when it answered).
std::unique_ptr<ScoreStore> openRedisStore(const RedisSettings& settings, std::string& error);

}  // namespace glb::leaderboard
