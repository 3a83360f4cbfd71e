// The web client under a slow name server and a stalling server, both real:
// a server on 127.0.0.1 whose handler stalls, and a lookup delay injected in
// front of the system's resolver for the host "slow-names.test". The frame
// only ever polls, requests share a small pool, a timed-out request is
// answered and abandoned at once, and shutdown has a bound.
#include <dlfcn.h>
#include <netdb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/device/web.h"

using namespace std::chrono_literals;

namespace {
std::atomic<int> g_lookupDelayMs{0};
std::atomic<int> g_slowLookups{0};
}  // namespace

// The injected name server: lookups of "slow-names.test" wait, then resolve
// to the loopback address; every other name goes to the system's resolver.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
    using Fn = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::string(node) == "slow-names.test") {
        ++g_slowLookups;
        std::this_thread::sleep_for(std::chrono::milliseconds(g_lookupDelayMs.load()));
        node = "127.0.0.1";
    }
    return real(node, service, hints, res);
}

namespace glb::test {
namespace {

class StallingServer {
public:
    explicit StallingServer(std::chrono::milliseconds stall) {
        server_.Get("/fast", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server_.Get("/stall", [this, stall](const httplib::Request&, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + stall;
            while (!quit_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
            res.set_content("late", "text/plain");
        });
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~StallingServer() {
        quit_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& host, const std::string& path) const {
        return "http://" + host + ":" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    int port_ = 0;
};

// Frames: deliver() once a millisecond until `done` holds or the limit passes;
// the longest deliver() is what a frame would have waited.
struct Frames {
    std::chrono::microseconds longest{0};
    int count = 0;
    template <class Done>
    bool runUntil(WebClient& client, Done done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            const auto start = std::chrono::steady_clock::now();
            client.deliver();
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - start));
            ++count;
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
};

// A frame that waited for a stalled lookup or server would take at least the
// request's 200 ms total timeout; a plain frame of a sanitizer build on a
// loaded machine has been seen at 32 ms.
constexpr std::chrono::milliseconds kWaitedFrame{150};

WebOptions quick(std::chrono::milliseconds total) {
    WebOptions o;
    o.connectTimeout = 2000ms;
    o.readTimeout = 5000ms;
    o.totalTimeout = total;
    return o;
}

TEST(WebPool, ASlowNameServerNeverHoldsTheFrameOrTheQuit) {
    StallingServer server(0ms);
    g_lookupDelayMs = 3000;
    g_slowLookups = 0;
    std::optional<std::string> answer;
    std::chrono::steady_clock::duration quitTook{};
    {
        WebClient client;
        const auto asked = std::chrono::steady_clock::now();
        client.get(server.url("slow-names.test", "/fast"), quick(200ms), [&](const std::string& t) { answer = t; });
        Frames frames;
        ASSERT_TRUE(frames.runUntil(client, [&] { return answer.has_value(); }, 2000ms));
        EXPECT_EQ(*answer, "");
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 1000ms) << "answered at its total timeout";
        EXPECT_LT(frames.longest, kWaitedFrame) << "no frame waited for the lookup";
        EXPECT_EQ(g_slowLookups.load(), 1);
        const auto start = std::chrono::steady_clock::now();
        client.shutdown();
        quitTook = std::chrono::steady_clock::now() - start;
    }
    EXPECT_LT(quitTook, WebOptions{}.shutdownWait + 200ms) << "the quit does not wait for the lookup";
    g_lookupDelayMs = 0;
}

TEST(WebPool, AStallingServerIsAbandonedAndThePoolGoesOn) {
    StallingServer server(3000ms);
    WebClient client;
    std::optional<std::string> stalled, fast;
    client.get(server.url("127.0.0.1", "/stall"), quick(200ms), [&](const std::string& t) { stalled = t; });
    Frames frames;
    ASSERT_TRUE(frames.runUntil(client, [&] { return stalled.has_value(); }, 2000ms));
    EXPECT_EQ(*stalled, "");
    EXPECT_LT(frames.longest, kWaitedFrame);
    // The abandoned request's connection is stopped: the next one gets a worker at once.
    client.get(server.url("127.0.0.1", "/fast"), quick(2000ms), [&](const std::string& t) { fast = t; });
    ASSERT_TRUE(frames.runUntil(client, [&] { return fast.has_value(); }, 2000ms));
    EXPECT_EQ(*fast, "ok");
}

TEST(WebPool, FiveHundredRequestsShareAFewWorkers) {
    StallingServer server(20ms);
    WebClient client;
    int answered = 0, ok = 0;
    std::size_t mostWorkers = 0;
    for (int i = 0; i < 500; ++i)
        client.get(server.url("127.0.0.1", i % 2 ? "/fast" : "/stall"), quick(20000ms), [&](const std::string& t) {
            ++answered;
            ok += !t.empty();
        });
    Frames frames;
    const bool all = frames.runUntil(
        client,
        [&] {
            mostWorkers = std::max(mostWorkers, client.workers());
            return answered == 500;
        },
        20000ms);
    EXPECT_TRUE(all) << answered << " answered";
    EXPECT_EQ(ok, 500);
    EXPECT_LE(mostWorkers, kWebWorkers + 1) << "the pool and the stopping helper, never a thread per request";
    EXPECT_LT(frames.longest, 20ms);
}

TEST(WebPool, ShutdownIsBoundedWithEveryWorkerStuck) {
    StallingServer server(0ms);
    g_lookupDelayMs = 2000;
    bool called = false;
    std::chrono::steady_clock::duration took{};
    {
        WebClient client;
        for (int i = 0; i < 20; ++i)
            client.get(server.url("slow-names.test", "/fast"), [&](const std::string&) { called = true; });
        std::this_thread::sleep_for(50ms);  // the workers are in their lookups
        const auto start = std::chrono::steady_clock::now();
        client.shutdown();
        took = std::chrono::steady_clock::now() - start;
        client.deliver();
    }
    EXPECT_LT(took, WebOptions{}.shutdownWait + 200ms);
    EXPECT_FALSE(called);
    g_lookupDelayMs = 0;
    std::this_thread::sleep_for(2100ms);  // let the left-behind lookups end before the next test
}

}  // namespace
}  // namespace glb::test
