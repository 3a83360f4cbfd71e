/*
 * Checks that formatNumber writes short decimal text that reads back as the same float or double.
 * A table fixes the exact spelling, random bit patterns cover the range of exponents, and a sweep
 * of two-decimal values limits the length.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "engine/math/format.h"

namespace glb {
namespace {

TEST(FormatNumber, ShortestTextTable) {
    struct Case {
        float v;
        const char* text;
    };
    // Negative zero loses its sign, and exponents have at least two digits, as in "1e-07".
    const Case cases[] = {
        {1.0f, "1"},         {0.5f, "0.5"},      {1.5f, "1.5"},       {-2.0f, "-2"},
        {0.1f, "0.1"},       {0.0f, "0"},        {-0.0f, "0"},        {100.0f, "100"},
        {1000000.0f, "1000000"}, {123.456f, "123.456"}, {0.001f, "0.001"}, {1e20f, "1e+20"},
        {16777216.0f, "16777216"}, {3.14159274f, "3.1415927"}, {1e-7f, "1e-07"}, {0.3f, "0.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v), c.text) << "value " << c.v;

    EXPECT_EQ(formatNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(formatNumber(0.1), "0.1");
    EXPECT_EQ(formatNumber(2.5), "2.5");
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity()), "-inf");
}

// Bits must be an unsigned type as wide as F, since sizeof(F) bytes are copied out of it.
template <class F, class Bits>
void checkRoundTrip(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        Bits bits = static_cast<Bits>(rng());
        F v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN does not equal itself, so the comparison below would fail on it.
        if (!std::isfinite(v) || v == 0) continue;
        std::string s = formatNumber(v);
        F back{};
        auto res = std::from_chars(s.data(), s.data() + s.size(), back);
        ASSERT_EQ(res.ec, std::errc{}) << s;
        // The whole text must be consumed, or trailing junk would go unnoticed.
        ASSERT_EQ(res.ptr, s.data() + s.size()) << s;
        ASSERT_EQ(back, v) << s;
    }
}

TEST(FormatNumber, ReadsBackAsTheSameValue) {
    checkRoundTrip<float, std::uint32_t>(11);
    checkRoundTrip<double, std::uint64_t>(12);
    // Values on screen: small decimals typed by hand.
    for (int i = -10000; i <= 10000; ++i) {
        float v = i / 100.0f;
        std::string s = formatNumber(v);
        EXPECT_EQ(std::stof(s), v) << s;
        EXPECT_LE(s.size(), 7u) << s;  // at most "-100.00" style, never 9 noisy digits
    }
}

}  // namespace
}  // namespace glb
