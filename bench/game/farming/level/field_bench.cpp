// The ground painter on a 1024x1024 texture with three tinted levels, against
// copying the same bytes, and the piece counters' frame step.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/render/texture.h"
#include "game/farming/field_work.h"

namespace glb {
namespace {

std::shared_ptr<Texture> groundTexture() {
    auto tex = Texture::create(1024, 1024, Color32{180, 140, 90, 255}, true);
    return tex;
}

// Bytes of the three levels the painter touches.
size_t tintedBytes(const Texture& tex) {
    size_t n = 0;
    for (int m = 0; m < GroundPainter::kTintLevels; ++m) n += tex.pixels(m).size() * sizeof(Color32);
    return n;
}

void BM_HallPaint1024ThreeMips(benchmark::State& state) {
    auto tex = groundTexture();
    float u = 0;
    for (auto _ : state) {
        GroundPainter::paint(*tex, 3, {u, 0.5f});
        u = u > 0.99f ? 0.f : u + 0.01f;
        benchmark::DoNotOptimize(tex->pixels(0).data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tintedBytes(*tex)));
}
BENCHMARK(BM_HallPaint1024ThreeMips)->Unit(benchmark::kMillisecond);

void BM_CopySameBytes(benchmark::State& state) {
    auto tex = groundTexture();
    std::vector<std::vector<Color32>> copies;
    for (int m = 0; m < GroundPainter::kTintLevels; ++m) copies.emplace_back(tex->pixels(m).size());
    for (auto _ : state) {
        for (int m = 0; m < GroundPainter::kTintLevels; ++m) {
            auto src = tex->pixels(m);
            std::memcpy(copies[m].data(), src.data(), src.size() * sizeof(Color32));
        }
        benchmark::DoNotOptimize(copies[0].data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tintedBytes(*tex)));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
