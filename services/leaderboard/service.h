// The leaderboard's HTTP service.
//
//   GET /<write code>/add-pipe/<name>/<score>  keep the score, answer the board as "name|score" lines
//   GET /<board>/pipe                          the board, same lines (public)
//   GET /<board>/json                          the board as [{"name":..,"score":..}] (public)
//   GET /healthz                               "ok"
//
// Paths are split on the raw request target, before any decoding, so an
// escaped "/" in a name never makes a segment of its own. Every request first
// passes the per-address rate limit; a wrong write code is 401 and stores
// nothing; bad names and scores are 400; a failing store is 503 with the reason
// in the log. The write code never reaches the log: request lines are not
// logged, adds are logged by name and score only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/leaderboard/rate_limit.h"
#include "services/leaderboard/store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace glb::leaderboard {

struct ServiceSettings {
    std::string host = "127.0.0.1";
    int port = 8080;                  // 0 = any free port (see LeaderboardService::port)
    std::string board = "glebarrow";  // the public name, first segment of the public address
    std::string writeCode;            // checked by checkWriteCode
    int64_t maxScore = 100000000;     // higher scores are refused
    std::size_t listSize = 100;       // entries in an answer
    double ratePerMinute = 60;        // per client address; 0 = no limit
    double rateBurst = 20;
    int threads = 16;
    int timeoutSeconds = 5;  // reading a request, writing an answer
    // Addresses of reverse proxies in front of the service: for requests from
    // them the client is the last address of X-Forwarded-For (the one the
    // proxy itself added), so the rate limit is per player, not per proxy.
    std::vector<std::string> trustedProxies;
};

using LogSink = std::function<void(const std::string& line)>;
// Lines to stderr, stamped with the UTC time.
void logToStderr(const std::string& line);

class LeaderboardService {
public:
    LeaderboardService(ServiceSettings settings, std::unique_ptr<ScoreStore> store,
                       LogSink log = logToStderr);
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    // Binds and serves on a thread of its own; false (logged) when the
    // settings are unfit or the address cannot be bound.
    bool start();
    // The bound port (the chosen one when the settings asked for 0).
    int port() const { return port_; }
    // Blocks until stop() (from another thread or a signal handler's helper).
    void wait();
    void stop();

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    std::string clientAddress(const httplib::Request& req) const;
    void handleAdd(std::string_view nameSegment, std::string_view scoreSegment, httplib::Response& res);
    void handleRead(bool json, httplib::Response& res);

    ServiceSettings settings_;
    std::unique_ptr<ScoreStore> store_;
    LogSink log_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace glb::leaderboard
