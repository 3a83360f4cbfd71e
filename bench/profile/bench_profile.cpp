// Cost of the stored profile: reads that hit, writes that change nothing,
// and the end-of-frame commit of a frame's changed keys to a real file.
// The file goes to the system temporary folder, or to $GLB_BENCH_DIR.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/profile/profile.h"

namespace {

namespace fs = std::filesystem;

// A profile about the size of the game's: some 150 keys of every kind.
void fill(glb::Profile& p) {
    // Small repeating values, 0 to 6; the loops here and the three single keys below make 162
    // distinct keys.
    for (int k = 0; k < 20; ++k) p.setInt("levels" + std::to_string(k), k % 7);
    for (int k = 1; k < 20; ++k) p.setInt("unlock" + std::to_string(k), k);
    for (int k = 0; k < 80; ++k) p.setInt("somekey" + std::to_string(k), k);
    for (int k = 0; k < 20; ++k) p.setFloat("floatkey" + std::to_string(k), 0.5f * k);
    for (int k = 0; k < 20; ++k) p.setString("textkey" + std::to_string(k), "done");
    // The read benchmarks look these three up, and BM_WriteUnchanged writes them again with the
    // same values, so a change here has to be made there too.
    p.setInt("totalCash", 12345);
    p.setFloat("soundslider", 1.f);
    p.setString("controlcheck", "manual");
}

// Owns a scratch folder for one profile file and deletes it on destruction, so it has to outlive
// the profile opened in it.
class BenchFile {
public:
    BenchFile() {
        const char* env = std::getenv("GLB_BENCH_DIR");
        fs::path base = env ? fs::path(env) : fs::temp_directory_path();
        dir_ = base / ("glb-bench-profile-" + std::to_string(getpid()));
        // The process id keeps parallel runs apart; this clears what an earlier run with the same
        // id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~BenchFile() {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return (dir_ / "profile.db").string(); }

private:
    fs::path dir_;
};

void BM_ReadIntHit(benchmark::State& state) {
    auto p = glb::Profile::open(":memory:");
    fill(*p);
    for (auto _ : state) benchmark::DoNotOptimize(p->getInt("totalCash"));
}
BENCHMARK(BM_ReadIntHit);

void BM_ReadFloatHit(benchmark::State& state) {
    auto p = glb::Profile::open(":memory:");
    fill(*p);
    for (auto _ : state) benchmark::DoNotOptimize(p->getFloat("soundslider"));
}
BENCHMARK(BM_ReadFloatHit);

void BM_ReadStringHit(benchmark::State& state) {
    auto p = glb::Profile::open(":memory:");
    fill(*p);
    for (auto _ : state) benchmark::DoNotOptimize(p->getString("controlcheck"));
}
BENCHMARK(BM_ReadStringHit);

void BM_ReadAbsent(benchmark::State& state) {
    auto p = glb::Profile::open(":memory:");
    fill(*p);
    // fill() never sets this key, so each lookup misses.
    for (auto _ : state) benchmark::DoNotOptimize(p->getInt("planselected"));
}
BENCHMARK(BM_ReadAbsent);

void BM_WriteUnchanged(benchmark::State& state) {
    auto p = glb::Profile::open(":memory:");
    fill(*p);
    // Commits the filled keys first, so that the pending count checked after the loop reflects the
    // loop's writes alone.
    p->commit();
    for (auto _ : state) {
        p->setInt("totalCash", 12345);
        p->setFloat("soundslider", 1.f);
        p->setString("controlcheck", "manual");
    }
    state.counters["writes_per_iter"] = 3;
    if (p->pendingCount() != 0) state.SkipWithError("unchanged writes left keys pending");
}
BENCHMARK(BM_WriteUnchanged);

// One frame: 20 keys change, then the end-of-frame commit. Timed is the
// commit alone; max_us is the slowest of the run's frames.
void BM_Commit20Changed(benchmark::State& state) {
    // Declared before the profile and so destroyed after it: the folder goes only once the profile
    // is gone.
    BenchFile file;
    glb::logging::setEcho(false);
    auto p = glb::Profile::open(file.path());
    glb::logging::setEcho(true);
    if (!p->persistent()) {
        state.SkipWithError("no profile file");
        return;
    }
    fill(*p);
    // Gets the fill out of the way, so the first timed commit is left with the 20 changed keys.
    p->commit();
    p->checkpoint();

    std::vector<std::string> keys;
    // Picks somekey0, somekey3, up to somekey57, all set by fill(), so the frames update existing
    // keys and add none.
    for (int k = 0; k < 20; ++k) keys.push_back("somekey" + std::to_string(k * 3));
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    // Starts above the filled values (at most 79) and rises each pass, so every setInt is a real
    // change.
    int frame = 1000;
    bool failed = false;
    for (auto _ : state) {
        ++frame;
        for (auto& k : keys) p->setInt(k, frame);
        auto t0 = std::chrono::steady_clock::now();
        failed |= !p->commit();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        times.push_back(s);
    }
    if (failed) state.SkipWithError("a commit failed");
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        // With 10000 sorted samples, q = 0.50 picks index 5000; the min keeps q = 1 on the last
        // one. Needs at least one sample.
        return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))];
    };
    state.counters["p50_us"] = at(0.50) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
    state.counters["max_us"] = times.back() * 1e6;
    // The times are sorted seconds, so this counts the commits strictly slower than 1e-3 s.
    state.counters["over_1ms"] = static_cast<double>(
        times.end() - std::upper_bound(times.begin(), times.end(), 1e-3));
    state.counters["over_2ms"] = static_cast<double>(
        times.end() - std::upper_bound(times.begin(), times.end(), 2e-3));
}
BENCHMARK(BM_Commit20Changed)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
