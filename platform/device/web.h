// Web GET: asynchronous plain-HTTP requests whose response arrives as text.
//
// Requests queue for a small pool of worker threads (kWebWorkers at most),
// each with connect, read and total timeouts and a cap on the response size.
// The response is handed to the main thread: its callback runs from
// deliver(), which the platform subsystem calls once a frame. Any failure
// (bad address, refused, timeout, a status other than 200, a response over the
// cap) gives an empty text.
//
// The main thread never waits for the network: deliver() only polls. A
// request past its total timeout is answered with empty text at once and
// abandoned; stopping its connection is left to a helper thread, because the
// HTTP library's stop waits for a name lookup in progress (seconds with a slow
// name server). shutdown() stops every request and waits at most
// WebOptions::shutdownWait for the workers; those still stuck in a lookup are left
// to finish on their own and touch nothing of the client.
//
// Addresses may carry secrets (the leaderboard's private write code is a path
// segment), so only the host and port are ever logged.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glb {

struct WebOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{5000};
    // From the request to its answer, whatever the server does (time spent
    // queued for a worker included).
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxBytes = 256 * 1024;
    // The longest shutdown() waits for the workers (read from the client's
    // defaults only).
    std::chrono::milliseconds shutdownWait{500};
};

// Worker threads of one client.
constexpr std::size_t kWebWorkers = 4;

using WebRequestId = uint64_t;

class WebClient {
public:
    using Callback = std::function<void(const std::string& text)>;

    explicit WebClient(WebOptions defaults = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Queues a GET; `done` runs later on the main thread with the response
    // text (empty on failure). After shutdown nothing starts and the callback
    // never runs.
    WebRequestId get(const std::string& url, Callback done);
    WebRequestId get(const std::string& url, const WebOptions& options, Callback done);
    // The request's callback will not run.
    void cancel(WebRequestId id);

    // Main thread, once a frame: runs the callbacks of finished requests and
    // answers those past their total timeout (with empty text). Never blocks.
    void deliver();
    // Requests whose callback has not run yet.
    std::size_t pending() const;
    // Worker threads alive (at most kWebWorkers, plus the stopping helper).
    std::size_t workers() const;

    void shutdown();

    const WebOptions& defaults() const { return defaults_; }

    struct Job;   // one request (defined in web.cpp)
    struct Pool;  // the queue and its threads, shared with them

private:
    WebOptions defaults_;
    std::shared_ptr<Pool> pool_;
    std::vector<std::shared_ptr<Job>> jobs_;  // callback not run yet
    WebRequestId nextId_ = 1;
    bool shutDown_ = false;
};

}  // namespace glb
