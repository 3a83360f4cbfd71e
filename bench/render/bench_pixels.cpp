// The renderer's CPU passes over pixels.
//
// The ground painter's fade over a 1024x1024 level (4 MiB) and its first two
// mips, run beside memcpy of the same bytes in the same run: the fade reads
// and writes each byte once, as the copy does, so the copy is its floor. The
// label names the vector unit chosen at run time.
//
// Screenshot encodes of a 1280x720 frame: the encoder's fast setting that
// screenshots use (level 1, SUB filter) and, for comparison, level 3 with
// the encoder's adaptive filters (what screenshots used before).
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/fade.h"
#include "engine/render/texture.h"

namespace glb {
namespace {

struct Levels {
    std::vector<std::vector<Color32>> px;
    std::vector<int> width;
    std::size_t bytes = 0;
    Levels() {
        for (int w = 1024, m = 0; m < 3; ++m, w /= 2) {
            px.emplace_back(static_cast<std::size_t>(w) * w, Color32{180, 140, 90, 200});
            width.push_back(w);
            bytes += px.back().size() * sizeof(Color32);
        }
    }
};

void fadeAll(Levels& l) {
    for (std::size_t m = 0; m < l.px.size(); ++m)
        benchmark::DoNotOptimize(fadeTowardsBlack(l.px[m].data(), l.width[m], l.width[m], 172));
    benchmark::ClobberMemory();
}

void BM_FadeThreeLevels(benchmark::State& state) {
    Levels l;
    for (auto _ : state) {
        fadeAll(l);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * l.bytes));
    state.SetLabel(fadeVectorUnit());
}

void BM_MemcpyThreeLevels(benchmark::State& state) {
    Levels l, copy;
    for (auto _ : state) {
        for (std::size_t m = 0; m < l.px.size(); ++m)
            std::memcpy(copy.px[m].data(), l.px[m].data(), l.px[m].size() * sizeof(Color32));
        benchmark::DoNotOptimize(copy.px[0].data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * l.bytes));
}

BENCHMARK(BM_FadeThreeLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyThreeLevels)->Unit(benchmark::kMicrosecond);

// The two alternating in one loop, so that both see the same machine load:
// the counters give each one's mean and the fade's cost in copies.
void BM_FadeBesideMemcpy(benchmark::State& state) {
    Levels l, copy;
    double fadeSeconds = 0, copySeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fadeAll(l);
        const auto t1 = Clock::now();
        for (std::size_t m = 0; m < l.px.size(); ++m)
            std::memcpy(copy.px[m].data(), l.px[m].data(), l.px[m].size() * sizeof(Color32));
        benchmark::DoNotOptimize(copy.px[0].data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        fadeSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fade_us"] = fadeSeconds / n * 1e6;
    state.counters["memcpy_us"] = copySeconds / n * 1e6;
    state.counters["fade_per_copy"] = copySeconds > 0 ? fadeSeconds / copySeconds : 0;
    state.SetLabel(fadeVectorUnit());
}
BENCHMARK(BM_FadeBesideMemcpy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The fade on each vector unit the CPU has (0 sse2, 1 avx2, 2 avx512).
void BM_FadeOnUnit(benchmark::State& state) {
    static const char* const units[] = {"sse2", "avx2", "avx512"};
    const std::string best = fadeVectorUnit();
    if (!useFadeVectorUnit(units[state.range(0)])) {
        state.SkipWithError("the CPU does not have this unit");
        return;
    }
    Levels l;
    for (auto _ : state) {
        fadeAll(l);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * l.bytes));
    state.SetLabel(fadeVectorUnit());
    useFadeVectorUnit(best.c_str());
}
BENCHMARK(BM_FadeOnUnit)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A frame-like picture: a gradient sky, a textured ground and flat panels.
std::vector<Color32> frame(int w, int h) {
    std::vector<Color32> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c;
            if (y > h / 2)
                c = {static_cast<uint8_t>(120 + y * 100 / h), static_cast<uint8_t>(170 + y * 60 / h), 235,
                     255};
            else
                c = {static_cast<uint8_t>(90 + (x * 7 + y * 13) % 23),
                     static_cast<uint8_t>(120 + (x ^ y) % 17), 60, 255};
            if (x > 100 && x < 400 && y > 80 && y < 200) c = {30, 30, 30, 255};
            px[static_cast<std::size_t>(y) * w + x] = c;
        }
    return px;
}

std::string shotPath() {
    return (std::filesystem::temp_directory_path() / "glb_bench_screenshot.png").string();
}

void BM_ScreenshotPngFast(benchmark::State& state) {
    const int w = 1280, h = 720;
    const auto px = frame(w, h);
    std::size_t bytes = 0;
    for (auto _ : state) Texture::writePng(shotPath(), w, h, px, &bytes);
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
    std::filesystem::remove(shotPath());
}
BENCHMARK(BM_ScreenshotPngFast)->Unit(benchmark::kMillisecond);

// The former setting, written with libpng directly.
void BM_ScreenshotPngLevel3Adaptive(benchmark::State& state) {
    const int w = 1280, h = 720;
    const auto px = frame(w, h);
    long bytes = 0;
    for (auto _ : state) {
        FILE* f = std::fopen(shotPath().c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot write the temporary file");
            return;
        }
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        std::vector<png_bytep> rows(h);
        for (int y = 0; y < h; ++y)
            rows[y] = const_cast<png_bytep>(
                reinterpret_cast<const png_byte*>(px.data() + static_cast<std::size_t>(h - 1 - y) * w));
        png_init_io(png, f);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        bytes = std::ftell(f);
        std::fclose(f);
    }
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
    std::filesystem::remove(shotPath());
}
BENCHMARK(BM_ScreenshotPngLevel3Adaptive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
