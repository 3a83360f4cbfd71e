#include "engine/math/format.h"

#include <charconv>
#include <cmath>

namespace glb {

namespace {

template <class F>
std::string formatShortest(F v) {
    if (v == F(0)) return "0";
    char buf[64];
    F a = std::fabs(v);
    // Scores and distances read better as 1000000 than as 1e+06, so plain
    // digits are used over the range numbers on screen live in.
    bool plain = std::isfinite(v) && a >= F(1e-5) && a < F(1e15);
    auto res = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                     : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string formatNumber(float v) { return formatShortest(v); }
std::string formatNumber(double v) { return formatShortest(v); }

}  // namespace glb
