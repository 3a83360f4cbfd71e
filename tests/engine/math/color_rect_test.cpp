/*
 * Checks colour parsing and conversion, and the edge rules of axis-aligned rectangles. Colours go
 * from hex text to float Color to byte Color32 and back, so a loss in either direction shows. The
 * rectangle tests fix which edges count as inside and that touching is not overlapping. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace glb {
namespace {

TEST(Color, FromHexTable) {
    struct Case {
        const char* text;
        bool ok;
        Color32 expected;
    };
    // Six digits give alpha 255; with eight, the last pair is alpha, so "80" becomes 128. Letter
    // case does not matter.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff8000", true, {255, 128, 0, 255}},
        {"#00000080", true, {0, 0, 0, 128}},
        {"#12aBcD7f", true, {0x12, 0xAB, 0xCD, 0x7F}},
        {"FF8000", false, {}},      // no '#'
        {"0FF8000", false, {}},     // right length, still no '#'
        {"#FF800", false, {}},      // too short
        {"#FF80000", false, {}},    // 7 digits
        {"#GG8000", false, {}},     // not hex
        {"#FF 800", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases) {
        auto col = Color::fromHex(c.text);
        // Stops the test on a mismatch, so *col below is not read from an empty optional.
        ASSERT_EQ(col.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(toColor32(*col), c.expected) << c.text;
        }
    }
}

TEST(Color, Color32ConversionClampsAndRounds) {
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and then 128.
    // Below, 0.999 gives 254.745 and then 255.
    EXPECT_EQ(toColor32(Color{2, -1, 0.5f, 1}), (Color32{255, 0, 128, 255}));
    EXPECT_EQ(toColor32(Color{0.2f, 0.999f, 0.001f, 0}), (Color32{51, 255, 0, 0}));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(toColor32(Color{nan, 0, 0, 1}).r, 0);
    // Every byte survives a trip through Color and back.
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(toColor32(toColor(Color32{b, b, b, b})), (Color32{b, b, b, b}));
    }
    // Full alpha is left out of the text; any other value is appended as a fourth pair.
    EXPECT_EQ(toHex(Color32{255, 128, 0, 255}), "#FF8000");
    EXPECT_EQ(toHex(Color32{1, 2, 3, 4}), "#01020304");
    EXPECT_EQ(toColor32(*Color::fromHex(toHex(Color32{9, 200, 17, 33}))), (Color32{9, 200, 17, 33}));
}

TEST(Color, Arithmetic) {
    EXPECT_EQ(lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(lerp(Color::clear(), Color::red(), 3.0f), Color::red());
    EXPECT_EQ(lerp(Color::clear(), Color::red(), -3.0f), Color::clear());
    EXPECT_EQ(Color::yellow() * Color::cyan(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Color::white() * 0.5f, 0.5f * Color::white());
    // Addition works on alpha too and does not clamp, hence 1 + 1 = 2.
    EXPECT_EQ(Color::red() + Color::green(), (Color{1, 1, 0, 2}));
    EXPECT_NE(Color::magenta(), Color::gray());
}

TEST(Rect, ContainsUsesHalfOpenEdges) {
    Rect r{10, 20, 30, 40};  // x 10..40, y 20..60
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{25, 40}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{30, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false}, {{40, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_FALSE(Rect{}.contains(Vec2{}));  // empty rect holds nothing

    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), (Vec2{25, 40}));
    EXPECT_EQ(r.size(), (Vec2{30, 40}));
    // minMax takes two corners, while the constructor takes a corner and a size: 40 - 10 = 30
    // wide, 60 - 20 = 40 high.
    EXPECT_EQ(Rect::minMax(10, 20, 40, 60), r);
}

TEST(Rect, OverlapsTable) {
    Rect a{0, 0, 10, 10};
    struct Case {
        Rect b;
        bool overlap;
    };
    const Case cases[] = {
        {{5, 5, 10, 10}, true},   {{2, 2, 1, 1}, true},     {{-5, -5, 30, 30}, true},
        {{10, 0, 5, 5}, false},   {{0, 10, 5, 5}, false},   {{-5, 0, 5, 5}, false},  // touching only
        {{20, 20, 5, 5}, false},  {{9.5f, 9.5f, 5, 5}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.overlaps(c.b), c.overlap) << c.b.x << ", " << c.b.y;
        // Swapping the operands must not change the answer, which catches a test that checks the
        // edges of one rectangle only.
        EXPECT_EQ(c.b.overlaps(a), c.overlap) << "symmetric " << c.b.x << ", " << c.b.y;
    }
}

}  // namespace
}  // namespace glb
