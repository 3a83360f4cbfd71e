// Adds per second and add latency of glebarrow-leaderboard with 16 clients
// adding at once, on SQLite and on Redis. The board first holds 10,000
// players; each client then adds random scores for random ones of them,
// either over one kept-alive connection or, as the game does, over a new
// connection per add. Counters: adds_per_s, p50_ms, p99_ms (over every add of
// the run), and service_cpu_us_per_add, the service's own CPU time per add
// (steadier than the others on a shared machine). The rate limit is off; the service runs its default 16
// threads.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "services/leaderboard/common/protocol.h"
#include "tests/services/leaderboard/harness.h"

namespace {

using namespace glb::leaderboard;
using Clock = std::chrono::steady_clock;

const std::string kCode = "bench-code-7Hq2Lx9Vt4Pz";
constexpr int kClients = 16;
constexpr int kAddsPerClient = 500;
constexpr int kPlayers = 10000;

struct Rig {
    testing::TempDir dir;
    std::unique_ptr<testing::Redis> redis;
    std::unique_ptr<testing::Service> service;
    std::string skip;
};

// One service per store for the whole run.
Rig& rig(bool useRedis) {
    static std::unique_ptr<Rig> rigs[2];
    auto& r = rigs[useRedis];
    if (r) return *r;
    r = std::make_unique<Rig>();
    std::vector<std::string> args{"--rate", "0"};
    if (useRedis) {
        r->redis = std::make_unique<testing::Redis>(r->dir.path());
        if (!r->redis->running()) {
            r->skip = r->redis->skipReason();
            return *r;
        }
        args.insert(args.end(), {"--redis", "127.0.0.1:" + std::to_string(r->redis->port())});
    } else {
        args.insert(args.end(), {"--db", (r->dir.path() / "bench.sqlite").string()});
    }
    r->service = std::make_unique<testing::Service>(r->dir.path(), kCode, args);
    if (!r->service->ready()) {
        r->skip = "the service did not start: " + r->service->log();
        return *r;
    }
    // Every player is on the board before anything is measured.
    httplib::Client client("127.0.0.1", r->service->port());
    client.set_url_encode(false);
    for (int p = 0; p < kPlayers; ++p)
        client.Get("/" + kCode + addRequestPath("player " + std::to_string(p), 0));
    return *r;
}

// CPU seconds (user and system) the process has used so far, from /proc.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// 16 clients at once, kAddsPerClient adds each; the latencies of every add
// are appended to `latencies`. Returns the adds that did not answer 200.
long long runRound(int port, bool keepAlive, unsigned seed, std::vector<double>& latencies) {
    std::mutex latenciesMutex;
    std::atomic<long long> failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(c));
            std::vector<double> mine;
            mine.reserve(kAddsPerClient);
            auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
            for (int i = 0; i < kAddsPerClient; ++i) {
                if (!keepAlive) client = std::make_unique<httplib::Client>("127.0.0.1", port);
                client->set_keep_alive(keepAlive);
                client->set_url_encode(false);
                std::string path =
                    "/" + kCode +
                    addRequestPath("player " + std::to_string(rng() % kPlayers), rng() % 100000);
                auto t0 = Clock::now();
                auto res = client->Get(path);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!res || res->status != 200) ++failed;
            }
            std::lock_guard lock(latenciesMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : clients) t.join();
    return failed;
}

void BM_LeaderboardAdds(benchmark::State& state) {
    const bool useRedis = state.range(0) == 1;
    const bool keepAlive = state.range(1) == 1;
    Rig& r = rig(useRedis);
    if (!r.skip.empty()) {
        state.SkipWithError(r.skip.c_str());
        for (auto _ : state) {
        }
        return;
    }
    const int port = r.service->port();
    std::vector<double> latencies;
    long long adds = 0, failures = 0;
    double seconds = 0;
    // One untimed round first, so that connections and caches are warm.
    runRound(port, keepAlive, 1, latencies);
    latencies.clear();
    unsigned seed = 2;
    const double cpuBefore = cpuSeconds(r.service->process().pid());
    for (auto _ : state) {
        auto start = Clock::now();
        failures += runRound(port, keepAlive, seed++, latencies);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        adds += kClients * kAddsPerClient;
    }
    state.counters["service_cpu_us_per_add"] =
        (cpuSeconds(r.service->process().pid()) - cpuBefore) * 1e6 / static_cast<double>(adds);
    state.counters["adds_per_s"] = static_cast<double>(adds) / seconds;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["failed"] = static_cast<double>(failures);
    state.SetLabel(std::string(useRedis ? "redis" : "sqlite") +
                   (keepAlive ? ", kept-alive" : ", new connection each"));
}

// Args: store (0 SQLite, 1 Redis), connection (1 kept alive, 0 new per add).
BENCHMARK(BM_LeaderboardAdds)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"redis", "keepalive"})
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
