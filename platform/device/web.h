// Web GET: asynchronous plain-HTTP requests whose response arrives as text.
//
// Each request runs on a worker thread of its own, with connect, read and
// total timeouts and a cap on the response size. The response is handed to the
// main thread: its callback runs from deliver(), which the platform subsystem
// calls once a frame. Any failure (bad address, refused, timeout, a status
// other than 200, a response over the cap) gives an empty text. The frame
// never waits for the network. shutdown() stops every request, joins every
// worker and drops every callback not yet run.
//
// Addresses may carry secrets (the leaderboard's private write code is a path
// segment), so only the host and port are ever logged.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace glb {

struct WebOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{5000};
    // From the request to its answer, whatever the server does.
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxBytes = 256 * 1024;
};

using WebRequestId = uint64_t;

class WebClient {
public:
    using Callback = std::function<void(const std::string& text)>;

    explicit WebClient(WebOptions defaults = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET; `done` runs later on the main thread with the response
    // text (empty on failure). After shutdown nothing starts and the callback
    // never runs.
    WebRequestId get(const std::string& url, Callback done);
    WebRequestId get(const std::string& url, const WebOptions& options, Callback done);
    // The request's callback will not run.
    void cancel(WebRequestId id);

    // Main thread, once a frame: runs the callbacks of finished requests and
    // ends those past their total timeout (with empty text).
    void deliver();
    // Requests whose callback has not run yet.
    std::size_t pending() const;
    // Worker threads still alive (finished ones are joined by deliver()).
    std::size_t workers() const;

    void shutdown();

    const WebOptions& defaults() const { return defaults_; }

    struct Job;  // one request and its worker (defined in web.cpp)

private:
    void reap(bool wait);

    WebOptions defaults_;
    std::vector<std::shared_ptr<Job>> jobs_;     // callback not run yet
    std::vector<std::shared_ptr<Job>> draining_; // callback done or dropped, worker still running
    WebRequestId nextId_ = 1;
    bool shutDown_ = false;
};

}  // namespace glb
