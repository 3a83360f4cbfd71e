// The board in a Redis sorted set, so several service instances serve one
// board. Members are names; the stored score is the negated game score, so
// that the set's natural order (score ascending, equal scores by member bytes)
// is best first with equal scores by name, the order of the SQLite board.
// "ZADD LT" keeps the lowest stored value, i.e. the best game score, in one
// atomic step on the server.
#include <hiredis/hiredis.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "services/leaderboard/store.h"

namespace glb::leaderboard {

namespace {

struct ContextFree {
    void operator()(redisContext* c) const { redisFree(c); }
};
struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Context = std::unique_ptr<redisContext, ContextFree>;
using Reply = std::unique_ptr<redisReply, ReplyFree>;

timeval toTimeval(int ms) {
    return timeval{ms / 1000, (ms % 1000) * 1000};
}

class RedisStore final : public ScoreStore {
public:
    explicit RedisStore(RedisSettings s) : s_(std::move(s)) {}

    // Connects once; used at start-up to report an unreachable server early.
    std::string probe() {
        std::string error;
        Context c = connect(error);
        if (c) release(std::move(c));
        return error;
    }

    StoreAnswer add(std::string_view name, int64_t score, std::size_t listSize) override {
        std::string stored = std::to_string(-score);
        const char* addArgv[] = {"ZADD", s_.key.data(), "LT", stored.data(), name.data()};
        const std::size_t addLen[] = {4, s_.key.size(), 2, stored.size(), name.size()};
        return run(listSize, addArgv, addLen, 5);
    }

    StoreAnswer top(std::size_t listSize) override { return run(listSize, nullptr, nullptr, 0); }

    std::string describe() const override {
        return "redis " + s_.host + ":" + std::to_string(s_.port) + " key " + s_.key;
    }

private:
    // Sends the optional ZADD and the ZRANGE in one round trip (pipelined on
    // one connection, so the list already holds the add).
    // A pooled connection may have been closed by the server (a restart, an
    // idle timeout) since it was last used: a failure on one is tried once
    // more on a new connection. Repeating the ZADD is harmless, it keeps the lower value.
    StoreAnswer run(std::size_t listSize, const char** addArgv, const std::size_t* addLen, int addArgc) {
        bool pooled = false, broken = false;
        StoreAnswer a = runOnce(listSize, addArgv, addLen, addArgc, pooled, broken);
        if (pooled && broken) {
            dropIdle();
            a = runOnce(listSize, addArgv, addLen, addArgc, pooled, broken);
        }
        return a;
    }

    // `broken`: the connection failed mid-request (as opposed to a refused
    // connect or an error reply).
    StoreAnswer runOnce(std::size_t listSize, const char** addArgv, const std::size_t* addLen, int addArgc,
                        bool& pooled, bool& broken) {
        StoreAnswer a;
        pooled = false;
        broken = false;
        Context c = connect(a.error, &pooled);
        if (!c) return a;
        std::string last = std::to_string(listSize == 0 ? 0 : static_cast<long long>(listSize) - 1);
        const char* rangeArgv[] = {"ZRANGE", s_.key.data(), "0", last.data(), "WITHSCORES"};
        const std::size_t rangeLen[] = {6, s_.key.size(), 1, last.size(), 10};
        if (addArgc) redisAppendCommandArgv(c.get(), addArgc, addArgv, addLen);
        redisAppendCommandArgv(c.get(), 5, rangeArgv, rangeLen);
        Reply addReply, rangeReply;
        broken =
            (addArgc && !nextReply(c.get(), addReply, a.error)) || !nextReply(c.get(), rangeReply, a.error);
        if (broken) return a;
        // Replies arrived whole: the connection is in a clean state again.
        release(std::move(c));
        if (addArgc && addReply->type == REDIS_REPLY_ERROR) {
            a.error = "redis ZADD failed: " + std::string(addReply->str, addReply->len) +
                      " (Redis 6.2 or newer is needed)";
            return a;
        }
        if (rangeReply->type != REDIS_REPLY_ARRAY || rangeReply->elements % 2) {
            a.error = rangeReply->type == REDIS_REPLY_ERROR
                          ? "redis ZRANGE failed: " + std::string(rangeReply->str, rangeReply->len)
                          : "redis ZRANGE gave an unexpected reply (is the key a sorted set?)";
            return a;
        }
        for (std::size_t i = 0; i + 1 < rangeReply->elements; i += 2) {
            const redisReply* member = rangeReply->element[i];
            const redisReply* value = rangeReply->element[i + 1];
            if (member->type != REDIS_REPLY_STRING || value->type != REDIS_REPLY_STRING) continue;
            std::string text(value->str, value->len);
            double stored = std::strtod(text.c_str(), nullptr);
            a.entries.push_back({std::string(member->str, member->len), -std::llround(stored)});
        }
        a.ok = true;
        return a;
    }

    bool nextReply(redisContext* c, Reply& out, std::string& error) {
        void* raw = nullptr;
        if (redisGetReply(c, &raw) != REDIS_OK || !raw) {
            // The connection is dropped (not returned to the pool).
            error = "redis at " + s_.host + ":" + std::to_string(s_.port) + " failed: " + c->errstr;
            return false;
        }
        out.reset(static_cast<redisReply*>(raw));
        return true;
    }

    Context connect(std::string& error, bool* pooled = nullptr) {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                Context c = std::move(idle_.back());
                idle_.pop_back();
                if (pooled) *pooled = true;
                return c;
            }
        }
        const std::string where = s_.host + ":" + std::to_string(s_.port);
        Context c(redisConnectWithTimeout(s_.host.c_str(), s_.port, toTimeval(s_.timeoutMs)));
        if (!c || c->err) {
            error = "cannot reach redis at " + where + ": " + (c ? c->errstr : "out of memory");
            return nullptr;
        }
        redisSetTimeout(c.get(), toTimeval(s_.timeoutMs));
        if (!s_.password.empty()) {
            const char* argv[] = {"AUTH", s_.password.data()};
            const std::size_t len[] = {4, s_.password.size()};
            Reply r(static_cast<redisReply*>(redisCommandArgv(c.get(), 2, argv, len)));
            if (!r || r->type == REDIS_REPLY_ERROR) {
                // The server's answer, never the password.
                error = "redis at " + where + " refused the password" +
                        (r ? ": " + std::string(r->str, r->len) : std::string(": ") + c->errstr);
                return nullptr;
            }
        }
        return c;
    }

    // After one broken connection the others from the same server are likely
    // broken too: start afresh.
    void dropIdle() {
        std::lock_guard lock(mutex_);
        idle_.clear();
    }

    void release(Context c) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }

    RedisSettings s_;
    std::mutex mutex_;
    std::vector<Context> idle_;  // at most one per server thread that used the store
};

}  // namespace

bool parseRedisAddress(std::string_view address, RedisSettings& out) {
    std::size_t colon = address.rfind(':');
    std::string_view host = address.substr(0, colon);
    int port = 6379;
    if (colon != std::string_view::npos) {
        std::string_view p = address.substr(colon + 1);
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
        if (p.empty() || ec != std::errc() || end != p.data() + p.size() || port < 1 || port > 65535)
            return false;
    }
    if (host.empty() || host.find_first_of(" /@") != std::string_view::npos) return false;
    out.host = std::string(host);
    out.port = port;
    return true;
}

std::unique_ptr<ScoreStore> openRedisStore(const RedisSettings& settings, std::string& error) {
    auto store = std::make_unique<RedisStore>(settings);
    error = store->probe();
    return store;
}

}  // namespace glb::leaderboard
