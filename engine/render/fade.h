// Fading pixels towards opaque black in place, the ground painter's pass over
// a whole texture level. Each colour channel keeps keep/256 of itself and the
// alpha moves the same fraction of the way towards 255, in 8.8 fixed point:
//   c' = (c * keep + 128) >> 8,  a' = (a * keep + 255 * (256 - keep) + 128) >> 8
// The widest vector unit the CPU has (AVX-512, AVX2 or the SSE2 baseline) is
// chosen once at run time.
#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace glb {

struct FadeResult {
    bool changed = false;  // some byte took a new value
    int firstRow = 0;      // the changed rows are [firstRow, lastRow) (empty when nothing changed)
    int lastRow = 0;
};

// Fades `rows` rows of `width` pixels each (packed, row after row).
FadeResult fadeTowardsBlack(Color32* pixels, int width, int rows, int keep);

// What a single pixel becomes: the same formula, one pixel at a time.
Color32 fadedTowardsBlack(Color32 c, int keep);

// The vector unit the fade runs on: "avx512", "avx2" or "sse2".
const char* fadeVectorUnit();
// Runs the fade on a given unit from now on (tests and benchmarks compare
// them); false, and nothing changed, when the CPU does not have it.
bool useFadeVectorUnit(const char* unit);

}  // namespace glb
