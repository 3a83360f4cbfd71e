// The one seeded random generator of a run (--seed), so runs repeat exactly.
#pragma once

#include <cstdint>

namespace glb {

class Random {
public:
    static void setSeed(uint64_t seed);
    // A float in [0, 1).
    static float value();
    // An int from a to b, both included (a > b swaps them).
    static int rangeInclusive(int a, int b);
    // An int from a to b - 1 (a when b <= a).
    static int rangeExclusive(int a, int b);
    // A float from a to b, both included.
    static float range(float a, float b);
    static uint64_t next();
};

}  // namespace glb
