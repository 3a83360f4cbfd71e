/*
 * Feeds every draw from one shared generator, seeded with 1 until setSeed is called. The same seed
 * and the same order of calls give the same values, so an extra draw anywhere shifts all later
 * ones. There is no lock.
 */
#include "engine/core/random.h"

#include <utility>

namespace glb {
namespace {
// splitmix64 seeding a xoshiro256** generator: fast, and the same on every platform.
struct Generator {
    uint64_t s[4];
    // Stepping x before each mix gives four different words, so even seed 0 avoids the all-zero
    // state, which next could never leave.
    void seed(uint64_t x) {
        for (auto& v : s) {
            x += 0x9e3779b97f4a7c15ULL;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            v = z ^ (z >> 31);
        }
    }
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t next() {
        uint64_t result = rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};
Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.seed(1);
        return x;
    }();
    return g;
}
}  // namespace

void Random::setSeed(uint64_t seed) { gen().seed(seed); }
uint64_t Random::next() { return gen().next(); }

// The largest result is 16777215 / 16777216, so 1 is never returned.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }

int Random::rangeInclusive(int a, int b) {
    if (a > b) std::swap(a, b);
    // For 3 and 5 the span is 3, and a remainder of 0 to 2 gives 3 to 5. The full int range needs
    // 4294967296, hence 64 bits.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<int64_t>(next() % span));
}

int Random::rangeExclusive(int a, int b) {
    // An empty range gives a, and b - 1 below cannot overflow.
    if (b <= a) return a;
    return rangeInclusive(a, b - 1);
}

float Random::range(float a, float b) {
    // 24 random bits over [0, 1] inclusive of both ends.
    float t = static_cast<float>(next() >> 40) / static_cast<float>((1 << 24) - 1);
    return a + (b - a) * t;
}

}  // namespace glb
