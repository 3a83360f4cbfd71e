// Colours: Color holds linear 0..1 floats (values above 1 are allowed for
// intensities), Color32 holds 8-bit channels as stored in images and files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glb {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. Anything
    // else gives nullopt; callers log the bad text and fall back (usually to white).
    static std::optional<Color> fromHex(std::string_view text);
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return x * s; }
constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

// All four channels, t clamped to 0..1.
constexpr Color lerp(Color x, Color y, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return x + (y - x) * t;
}

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

// Each channel clamped to 0..1, scaled to 0..255 and rounded to nearest (halves to even).
Color32 toColor32(Color c);
constexpr Color toColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// "#RRGGBB" when opaque, otherwise "#RRGGBBAA"; upper-case digits. fromHex reads it back.
std::string toHex(Color32 c);
inline std::string toHex(Color c) { return toHex(toColor32(c)); }

}  // namespace glb
