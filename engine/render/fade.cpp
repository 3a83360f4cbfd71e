// The fade towards black, one kernel per vector unit. Each kernel works a row
// at a time: bytes are widened to 16 bits (255 * keep + 255 * (256 - keep) +
// 128 < 65536, so nothing overflows), multiplied, biased, shifted back and
// packed, and the row is reported changed when any byte differs from before.
#include "engine/render/fade.h"

#include <immintrin.h>

#include <cstddef>
#include <string_view>

namespace glb {
namespace {

// The kernels step through pixels as bytes, four to a pixel with alpha last, so any other size
// would put the alpha bias on the wrong bytes.
static_assert(sizeof(Color32) == 4, "pixels are packed RGBA8");

// The constant part of the alpha formula, rounding included. It fits 16 bits only for keep in
// 0..256: keep 0 gives 65408 and keep 256 gives 128. The public functions clamp keep before it
// gets here.
uint16_t alphaBias(int keep) {
    return static_cast<uint16_t>(255 * (256 - keep) + 128);
}

// The bytes from `from` to `to` one at a time; true when any changed.
bool fadeScalar(unsigned char* p, std::size_t from, std::size_t to, int keep) {
    const unsigned k = static_cast<unsigned>(keep), a = alphaBias(keep);
    unsigned diff = 0;
    for (std::size_t i = from; i < to; ++i) {
        const unsigned c = p[i];
        // Alpha is found by i & 3, so p must point at the start of a pixel. At keep 192 a colour
        // byte of 100 becomes (19200 + 128) >> 8 = 75, and an alpha of 100 becomes (19200 + 16448)
        // >> 8 = 139. Rounding can settle above 0: a 2 gives 512 >> 8 = 2 and counts as unchanged.
        const unsigned n = (c * k + ((i & 3) == 3 ? a : 128u)) >> 8;
        diff |= n ^ c;
        p[i] = static_cast<unsigned char>(n);
    }
    return diff != 0;
}

using RowKernel = bool (*)(unsigned char* row, std::size_t bytes, int keep);

// 16-bit lane biases after widening: every fourth word is an alpha.
bool rowSse2(unsigned char* p, std::size_t bytes, int keep) {
    const __m128i zero = _mm_setzero_si128(), k = _mm_set1_epi16(static_cast<short>(keep));
    // The cast to short may turn the bias negative (65408 becomes -128), but the bits are the
    // same. The sums are read as unsigned because the shift below is the logical one; an
    // arithmetic shift would smear the top bit.
    const short c = 128, a = static_cast<short>(alphaBias(keep));
    const __m128i bias = _mm_setr_epi16(c, c, c, a, c, c, c, a);
    __m128i acc = zero;
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Each half holds two whole pixels, so the same bias pattern fits both.
        __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, k), bias), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, k), bias), 8);
        // After the shift every word is at most 255, so the saturating pack changes no value and
        // restores the byte order.
        const __m128i r = _mm_packus_epi16(lo, hi);
        acc = _mm_or_si128(acc, _mm_xor_si128(r, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), r);
    }
    const bool changed = _mm_movemask_epi8(_mm_cmpeq_epi8(acc, zero)) != 0xFFFF;
    // The tail call stands left of || on purpose: the other way round, a row that had already
    // changed would skip its last pixels.
    return fadeScalar(p, i, bytes, keep) || changed;
}

// The target attribute allows AVX2 instructions in this function alone, so it may only be called
// once the CPU is known to have them.
__attribute__((target("avx2"))) bool rowAvx2(unsigned char* p, std::size_t bytes, int keep) {
    const __m256i zero = _mm256_setzero_si256(), k = _mm256_set1_epi16(static_cast<short>(keep));
    const short c = 128, a = static_cast<short>(alphaBias(keep));
    const __m256i bias = _mm256_setr_epi16(c, c, c, a, c, c, c, a, c, c, c, a, c, c, c, a);
    __m256i acc = zero;
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        __m256i lo = _mm256_unpacklo_epi8(v, zero), hi = _mm256_unpackhi_epi8(v, zero);
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, k), bias), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, k), bias), 8);
        const __m256i r = _mm256_packus_epi16(lo, hi);  // per 128-bit lane, as the unpacks
        acc = _mm256_or_si256(acc, _mm256_xor_si256(r, v));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), r);
    }
    // testz gives 1 when acc has no bit set, that is, when no byte differed.
    const bool changed = !_mm256_testz_si256(acc, acc);
    return fadeScalar(p, i, bytes, keep) || changed;
}

__attribute__((target("avx512f,avx512bw"))) bool rowAvx512(unsigned char* p, std::size_t bytes, int keep) {
    const __m512i zero = _mm512_setzero_si512(), k = _mm512_set1_epi16(static_cast<short>(keep));
    // One pixel's four words: 128, 128, 128 and the alpha bias (the highest).
    const __m512i bias =
        _mm512_set1_epi64(static_cast<long long>(0x0000008000800080ull | (uint64_t{alphaBias(keep)} << 48)));
    __m512i acc = zero;
    std::size_t i = 0;
    // Sixteen pixels a step: a row of 20 pixels (80 bytes) takes one step here and leaves 4 pixels
    // to fadeScalar.
    for (; i + 64 <= bytes; i += 64) {
        const __m512i v = _mm512_loadu_si512(p + i);
        __m512i lo = _mm512_unpacklo_epi8(v, zero), hi = _mm512_unpackhi_epi8(v, zero);
        lo = _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(lo, k), bias), 8);
        hi = _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(hi, k), bias), 8);
        const __m512i r = _mm512_packus_epi16(lo, hi);
        acc = _mm512_or_si512(acc, _mm512_xor_si512(r, v));
        _mm512_storeu_si512(p + i, r);
    }
    const bool changed = _mm512_test_epi64_mask(acc, acc) != 0;
    return fadeScalar(p, i, bytes, keep) || changed;
}

struct Choice {
    RowKernel kernel;
    const char* unit;
};

Choice choose() {
    // Sets up the feature data that __builtin_cpu_supports reads, even if the first fade runs from
    // a static constructor.
    __builtin_cpu_init();
    // Widest first, as a CPU with AVX-512 also has AVX2. The BW part is what is asked for, since
    // the kernel works on 16-bit lanes.
    if (__builtin_cpu_supports("avx512bw")) return {rowAvx512, "avx512"};
    if (__builtin_cpu_supports("avx2")) return {rowAvx2, "avx2"};
    return {rowSse2, "sse2"};
}

Choice& chosen() {
    // Detected on the first call and then kept. It is returned by reference so that
    // useFadeVectorUnit can replace it.
    static Choice c = choose();
    return c;
}

}  // namespace

FadeResult fadeTowardsBlack(Color32* pixels, int width, int rows, int keep) {
    FadeResult out;
    if (!pixels || width <= 0 || rows <= 0) return out;
    // Outside 0..256 the 16-bit arithmetic of the kernels would wrap.
    keep = keep < 0 ? 0 : keep > 256 ? 256 : keep;
    const RowKernel kernel = chosen().kernel;
    auto* bytes = reinterpret_cast<unsigned char*>(pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < rows; ++y) {
        if (!kernel(bytes + static_cast<std::size_t>(y) * rowBytes, rowBytes, keep)) continue;
        // The range runs from the first changed row to one past the last, with unchanged rows
        // between included: changes in rows 3 and 7 give [3, 8).
        if (!out.changed) out.firstRow = y;
        out.changed = true;
        out.lastRow = y + 1;
    }
    return out;
}

Color32 fadedTowardsBlack(Color32 c, int keep) {
    keep = keep < 0 ? 0 : keep > 256 ? 256 : keep;
    fadeScalar(reinterpret_cast<unsigned char*>(&c), 0, 4, keep);
    return c;
}

const char* fadeVectorUnit() {
    return chosen().unit;
}

// The CPU is asked again before a wider kernel is installed, since running one without support
// would be an illegal instruction. A null or unknown name leaves the choice as it was.
bool useFadeVectorUnit(const char* unit) {
    const std::string_view u = unit ? unit : "";
    if (u == "sse2")
        chosen() = {rowSse2, "sse2"};
    else if (u == "avx2" && __builtin_cpu_supports("avx2"))
        chosen() = {rowAvx2, "avx2"};
    else if (u == "avx512" && __builtin_cpu_supports("avx512bw"))
        chosen() = {rowAvx512, "avx512"};
    else
        return false;
    return true;
}

}  // namespace glb
