/*
 * Converts colours between float channels, 8-bit channels and hex text. Parsing and printing both
 * go through Color32, so text that parses prints back as the same digits in upper case, with an
 * alpha of FF dropped.
 */
#include "engine/math/color.h"

#include "engine/math/scalar.h"

namespace glb {

namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

std::uint8_t toByte(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v >= 1.0f) return 255;
    // The two tests above keep the product strictly between 0 and 255, so the cast cannot
    // overflow; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(roundHalfEven(double(v) * 255.0));
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // The accepted sizes are odd, so text[i + 2] stays in range; i = 2 reads characters 3 and 4
    // into bytes[1].
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return toColor(Color32{bytes[0], bytes[1], bytes[2], bytes[3]});
}

Color32 toColor32(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

std::string toHex(Color32 c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s = "#";
    auto put = [&s](std::uint8_t v) {
        s += kDigits[v >> 4];
        s += kDigits[v & 15];
    };
    put(c.r);
    put(c.g);
    put(c.b);
    if (c.a != 255) put(c.a);
    return s;
}

}  // namespace glb
