// Input state as behaviours see it frame by frame: keys and their edges, the
// back key, pointers and touches, the mouse, typed text and acceleration, all
// through the injection API on a headless engine.
#include <cmath>
#include <sstream>

#include <gmock/gmock.h>

#include "tests/engine/input/input_fixture.h"

namespace glb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// "D" went down, "U" went up, "H" held (without a down edge), "." nothing.
std::string keyLook(Key k) {
    // D and H exclude each other, so a held key reads "D" in its first frame and "H" after that. D
    // and U are tested independently: if one frame ever showed both edges, the string would be
    // "DU" and the table below would fail.
    std::string s;
    if (Input::keyDown(k)) s += 'D';
    if (Input::keyUp(k)) s += 'U';
    if (Input::key(k) && !Input::keyDown(k)) s += 'H';
    return s.empty() ? "." : s;
}

// Per frame: 'v' injects a down, '^' an up, 'p' a press.
std::function<void()> keySteps(Key k, const std::string& steps) {
    // Captures copies of the key and the steps, because the function runs later, inside play(). An
    // empty string gives a function that injects nothing, but its frame still runs.
    return [k, steps] {
        for (char c : steps) {
            if (c == 'v') Input::injectKeyDown(k);
            if (c == '^') Input::injectKeyUp(k);
            if (c == 'p') Input::injectKeyPress(k);
        }
    };
}

struct KeyCase {
    const char* name;
    // play() runs one frame per entry, so this list and `seen` must have the same length. A
    // trailing "" adds a frame in which events still queued can come out.
    std::vector<std::string> before;  // what is injected before each frame
    std::vector<std::string> seen;    // what the frame shows
};

class Keys : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, EdgesAcrossFrames) {
    const KeyCase& c = GetParam();
    std::vector<std::function<void()>> before;
    for (const std::string& s : c.before) before.push_back(keySteps(Key::Space, s));
    EXPECT_THAT(play(before, [] { return keyLook(Key::Space); }), ElementsAreArray(c.seen));
}

// The queue lets a key change state once a frame. "v^v" before one frame therefore reads D, U, D
// over three frames, then H. With "p", "p" the second press waits behind the first one's up, which
// gives D, U, D, U. A down for a key already held costs no frame: in "v^" on the third frame of
// RepeatedDownsGiveOneEdge the down is dropped and the up still shows at once.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"PressBetweenTwoFrames", {"p", "", ""}, {"D", "U", "."}},
        KeyCase{"HeldForFrames", {"v", "", "", "^", ""}, {"D", "H", "H", "U", "."}},
        KeyCase{"DownUpDownBeforeOneFrame", {"v^v", "", "", ""}, {"D", "U", "D", "H"}},
        KeyCase{"PressesOnConsecutiveFramesAllShow", {"p", "p", "", ""}, {"D", "U", "D", "U"}},
        KeyCase{"RepeatedDownsGiveOneEdge", {"v", "v", "v^", ""}, {"D", "H", "U", "."}},
        KeyCase{"StrayUpIsNothing", {"^", ""}, {".", "."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Case does not matter, and a key may have several spellings: "back", "Escape" and "ESC" all give
// Key::Escape. The empty string and names outside the table give nullopt rather than some default
// key.
TEST(KeyNames, SpellingsAndCase) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"back", Key::Escape}, {"Escape", Key::Escape}, {"ESC", Key::Escape}, {"enter", Key::Return},
        {"return", Key::Return}, {"a", Key::A}, {"Z", Key::Z}, {"0", Key::Num0}, {"9", Key::Num9},
        {"f12", Key::F12}, {"UpArrow", Key::Up}, {"left", Key::Left}, {"space", Key::Space},
        {"", std::nullopt}, {"unknown", std::nullopt}, {"f13", std::nullopt}, {"shift", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    // Round trip for each enum value from 1 up to Count: the name a key prints must parse back to
    // that same key. A key added before Count is covered without touching this test, and two keys
    // sharing one name would fail here. Value 0 is left out.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
}

class BackKey : public InputTest {};

// The press queues a down and an up. The first frame shows the down, with the key held as well;
// the second takes the up, so neither the back key nor "escape" reads true any more.
TEST_F(BackKey, EscapeIsTheBackKeyForOneFrameOfAPress) {
    auto seen = play({[] { Input::injectKeyPress(*keyFromName("back")); }, {}, {}},
                     [] { return std::string(Input::backKeyDown() ? "B" : ".") + (Input::key("escape") ? "H" : "."); });
    EXPECT_THAT(seen, ElementsAre("BH", "..", ".."));
}

TEST_F(BackKey, UnknownKeyNameReadsFalseAndIsLoggedOnce) {
    // Escape is really down in this frame, so the misspelt name reads false because it is unknown
    // and not because no key is pressed. The name is asked for twice, through keyDown and key, yet
    // the log may hold one message.
    auto seen = play({[] { Input::injectKeyPress(Key::Escape); }},
                     [] { return std::string(Input::keyDown("bakc") ? "?" : ".") + (Input::key("bakc") ? "?" : "."); });
    EXPECT_THAT(seen, ElementsAre(".."));
    EXPECT_EQ(log.count("unknown key name 'bakc'"), 1);
}

// The second frame still has Q held and the third has its up; neither counts as a key down.
TEST_F(BackKey, AnyKeyDownOnlyInTheFrameOfTheDown) {
    auto seen = play({[] { Input::injectKeyDown(Key::Q); }, {}, [] { Input::injectKeyUp(Key::Q); }},
                     [] { return std::string(Input::anyKeyDown() ? "A" : "."); });
    EXPECT_THAT(seen, ElementsAre("A", ".", "."));
}

// -- pointers and touches --------------------------------------------------------

std::string num(float v) {
    // A stream prints up to six significant digits and no trailing zeros, so 10.f becomes "10" and
    // 0.3f becomes "0.3". The expected strings in this file rely on that; std::to_string would
    // give "10.000000".
    std::ostringstream o;
    o << v;
    return o.str();
}

// "id:P@x,y" per touch in order (P: B began, M moved, S stationary, E ended,
// C canceled), with "+dx,dy" when it moved this frame.
std::string touchLook() {
    std::string s;
    for (const Touch& t : Input::touches()) {
        // Uses the phase's number as an offset into the letters, so 0 gives B and 4 gives C. The
        // order of the letters must match the order of the phase enum: reorder one and the other
        // has to follow.
        const char* phase = "BMSEC" + static_cast<int>(t.phase);
        if (!s.empty()) s += ' ';
        s += std::to_string(t.fingerId) + ':' + std::string(1, *phase) + '@' + num(t.position.x) + ',' +
             num(t.position.y);
        // The '+' only separates, it is not a sign: a step of (10, -2) reads "+10,-2". A touch
        // printed without this part had a delta of exactly zero, so the expected strings check
        // that too.
        if (t.delta.x != 0 || t.delta.y != 0) s += '+' + num(t.delta.x) + ',' + num(t.delta.y);
    }
    return s;
}

struct PointerCase {
    const char* name;
    // An empty entry, {}, is a function that holds nothing. play() skips the call and still runs
    // the frame.
    std::vector<std::function<void()>> before;
    std::vector<std::string> seen;
};

class Pointers : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(Pointers, TouchesAcrossFrames) {
    const PointerCase& c = GetParam();
    EXPECT_THAT(play(c.before, touchLook), ElementsAreArray(c.seen));
    // Each case must list enough frames to drain its queue. A drag of 4 steps needs six: the down,
    // four moves and the up.
    EXPECT_FALSE(Input::injectionPending());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pointers,
    ::testing::Values(
        PointerCase{"TapIsDownThenUp",
                    {[] { Input::injectTap(0, {10, 20}); }, {}, {}},
                    {"0:B@10,20", "0:E@10,20", ""}},
        PointerCase{"TwoFingersKeepTheirIdsAndOrder",
                    {[] {
                         // Finger 2 goes down first, so the expected order "2 1" shows that
                         // touches are listed in the order they began and not by id. A lifted
                         // finger stays in the list for its E frame.
                         Input::injectPointerDown(2, {2, 2});
                         Input::injectPointerDown(1, {1, 1});
                     },
                     [] { Input::injectPointerUp(2, {2, 2}); },
                     [] { Input::injectPointerMove(1, {5, 4}); },
                     [] { Input::injectPointerUp(1); },
                     {}},
                    {"2:B@2,2 1:B@1,1", "2:E@2,2 1:S@1,1", "1:M@5,4+4,3", "1:E@5,4", ""}},
        PointerCase{"MovesRightAfterTheDownWaitForTheNextFrame",
                    {[] {
                         // The began phase gets a frame of its own, so both moves wait. They then
                         // merge into one M whose delta is the whole way, 8 - 0 = 8, and the last
                         // frame is stationary.
                         Input::injectPointerDown(1, {0, 0});
                         Input::injectPointerMove(1, {4, 0});
                         Input::injectPointerMove(1, {8, 0});
                     },
                     {}, {}},
                    {"1:B@0,0", "1:M@8,0+8,0", "1:S@8,0"}},
        PointerCase{"DragMovesOneStepAFrame",
                    {[] { Input::injectDrag(3, {0, 0}, {40, -8}, 4); }, {}, {}, {}, {}, {}, {}},
                    {"3:B@0,0", "3:M@10,-2+10,-2", "3:M@20,-4+10,-2", "3:M@30,-6+10,-2", "3:M@40,-8+10,-2",
                     "3:E@40,-8", ""}},
        PointerCase{"DownUpDownBeforeOneFrameReusesTheId",
                    {[] {
                         // One id can show one phase a frame, so the three events take three
                         // frames: B, E, and B again at the new place. The fourth frame finds the
                         // finger resting.
                         Input::injectPointerDown(1, {1, 1});
                         Input::injectPointerUp(1, {1, 1});
                         Input::injectPointerDown(1, {3, 3});
                     },
                     {}, {}, {}},
                    {"1:B@1,1", "1:E@1,1", "1:B@3,3", "1:S@3,3"}},
        PointerCase{"UpAtAnotherPlaceMovesTheTouchThere",
                    {[] { Input::injectPointerDown(1, {1, 1}); }, [] { Input::injectPointerUp(1, {6, 9}); }, {}},
                    {"1:B@1,1", "1:E@6,9+5,8", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

class PointerErrors : public InputTest {};

TEST_F(PointerErrors, EventsThatDoNotFitAreLoggedAndIgnored) {
    auto seen = play({[] {
                          Input::injectPointerMove(4, {1, 1});  // not down
                          Input::injectPointerUp(5, {1, 1});    // not down
                          Input::injectPointerDown(-1, {1, 1}); // no such finger
                          // The three refused events ahead of this one use up no frame: finger 1
                          // still begins in the first frame. The later down at (7, 7) is refused
                          // as well and leaves the touch at (2, 2).
                          Input::injectPointerDown(1, {2, 2});
                      },
                      [] { Input::injectPointerDown(1, {7, 7}); },  // already down
                      {}},
                     touchLook);
    EXPECT_THAT(seen, ElementsAre("1:B@2,2", "1:S@2,2", "1:S@2,2"));
    EXPECT_EQ(log.count("finger 4 moved while not down"), 1);
    EXPECT_EQ(log.count("finger 5 went up while not down"), 1);
    EXPECT_EQ(log.count("finger id -1 is negative"), 1);
    EXPECT_EQ(log.count("finger 1 went down while already down"), 1);
}

TEST_F(PointerErrors, TouchOutOfRangeIsAnEmptyTouch) {
    Input::injectPointerDown(1, {1, 1});
    // Injected events only show once a frame has run, so the touch is read after this call.
    engine.runFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 1);
    // An index outside the list gives a touch whose finger id is -1, for too large and for
    // negative indices alike. touch() takes an index while touchById() takes a finger id, and the
    // latter answers nullopt when that finger is not down.
    EXPECT_EQ(Input::touch(1).fingerId, -1);
    EXPECT_EQ(Input::touch(-1).fingerId, -1);
    EXPECT_EQ(log.count("touch 1 asked for, 1 touches this frame"), 1);
    EXPECT_FALSE(Input::touchById(2).has_value());
    EXPECT_EQ(Input::touchById(1)->position.x, 1);
}

class Mouse : public InputTest {};

// "L"/"l" left button went down/up, "*" held; then the position.
std::string mouseLook() {
    // Unlike in keyLook, '*' also shows in the frame of the down, so a fresh click reads "L*". The
    // touches follow the last space; a string that ends in that space means there were none.
    std::string s;
    if (Input::mouseButtonDown(0)) s += 'L';
    if (Input::mouseButtonUp(0)) s += 'l';
    if (Input::mouseButton(0)) s += '*';
    if (Input::mouseButtonDown(1)) s += 'R';
    if (Input::mouseButtonUp(1)) s += 'r';
    return s + '@' + num(Input::mousePosition().x) + ',' + num(Input::mousePosition().y) + ' ' + touchLook();
}

// The left button carries no position, so the touch begins where the mouse hovers, at (5, 5).
// Moving finger 0 then drags it by (4, 0). Once the button is up, the same call only hovers, and
// unlike a move of any other finger that is not down, it logs nothing. The right button has edges
// but makes no touch.
TEST_F(Mouse, IsFingerZeroAndHoversWithNoTouch) {
    auto seen = play({[] { Input::injectMouseMove({5, 5}); },
                      [] { Input::injectMouseButton(0, true); },  // at the hover position
                      [] { Input::injectPointerMove(0, {9, 5}); },
                      [] { Input::injectMouseButton(0, false); },
                      [] { Input::injectPointerMove(0, {3, 3}); },  // hover again, no touch
                      [] { Input::injectMouseButton(1, true); },
                      [] { Input::injectMouseButton(1, false); }},
                     mouseLook);
    EXPECT_THAT(seen, ElementsAre("@5,5 ", "L*@5,5 0:B@5,5", "*@9,5 0:M@9,5+4,0", "l@9,5 0:E@9,5", "@3,3 ",
                                  "R@3,3 ", "r@3,3 "));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Mouse, NoSuchButtonIsLogged) {
    Input::injectMouseButton(3, true);
    engine.runFrame();
    EXPECT_FALSE(Input::mouseButton(3));
    EXPECT_EQ(log.count("mouse button 3 does not exist"), 1);
}

class Typing : public InputTest {};

// Two injections before one frame are joined in order, including a character of more than one
// byte, and the next frame starts with no text.
TEST_F(Typing, TextIsWhatWasTypedThisFrame) {
    auto seen = play({[] {
                          Input::injectText("ab");
                          Input::injectText("ç");
                      },
                      {}},
                     [] { return Input::inputText(); });
    EXPECT_THAT(seen, ElementsAre("abç", ""));
}

// -- acceleration ------------------------------------------------------------------

class Acceleration : public InputTest {};

std::string vecLook() {
    Vec3 a = Input::acceleration();
    return num(a.x) + ',' + num(a.y) + ',' + num(a.z);
}

// An injected vector holds until another replaces it, as the third frame shows. The one with NaN
// is refused whole, so the last good value stays.
TEST_F(Acceleration, HeadlessStartsFlatAndTakesTiltFromTheNextFrame) {
    EXPECT_FALSE(Input::accelerationEmulation());
    auto seen = play({{}, [] { Input::injectAcceleration({0.3f, -0.95f, 0}); }, {},
                      [] { Input::injectAcceleration({NAN, 0, 0}); }},
                     vecLook);
    EXPECT_THAT(seen, ElementsAre("0,0,-1", "0.3,-0.95,0", "0.3,-0.95,0", "0.3,-0.95,0"));
    EXPECT_EQ(log.count("acceleration is not a finite vector"), 1);
}

// The arrow keys tilt the emulated device; the roll the game derives from it
// (atan2(x, -y), in degrees) reaches the full 35 degrees and comes back.
TEST_F(Acceleration, ArrowKeysTiltTheEmulatedDevice) {
    Input::setAccelerationEmulation(true);
    const float s = std::sin(35.f * 3.14159265f / 180.f), c = std::cos(35.f * 3.14159265f / 180.f);
    struct Case {
        Key key;
        Vec3 full;
    } cases[] = {
        {Key::Right, {s, -c, 0}}, {Key::Left, {-s, -c, 0}}, {Key::Up, {0, -c, -s}}, {Key::Down, {0, -c, s}}};
    // Each pass ends back at rest, (0, -1, 0), so the next key starts from an upright device and
    // the order of the cases does not matter.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(keyName(k.key)));
        Input::injectKeyDown(k.key);
        engine.runFrame();
        Vec3 first = Input::acceleration();
        // At 140 degrees/s one frame of 1/60 s turns about 2.3 degrees, and sin(2.3°) is about
        // 0.04. That lies between 0.01 and half of sin(35°), about 0.29, so the tilt has started
        // but did not jump to its end.
        EXPECT_GT(std::fabs(first.x) + std::fabs(first.z), 0.01f);  // on its way
        EXPECT_LT(std::fabs(first.x) + std::fabs(first.z), s * 0.5f);
        engine.runFrames(30);  // half a second: at 140 degrees/s it is there
        Vec3 a = Input::acceleration();
        EXPECT_NEAR(a.x, k.full.x, 1e-5);
        EXPECT_NEAR(a.y, k.full.y, 1e-5);
        EXPECT_NEAR(a.z, k.full.z, 1e-5);
        if (k.key == Key::Right) {
            // With a = (sin 35°, -cos 35°, 0) this is atan2(sin 35°, cos 35°), which is 35
            // degrees.
            EXPECT_NEAR(std::atan2(a.x, -a.y) * 57.29578f, 35.f, 1e-3);
        }
        Input::injectKeyUp(k.key);
        // The way back takes the same quarter of a second, 35 / 140, so 30 frames are twice what
        // it needs.
        engine.runFrames(30);
        a = Input::acceleration();
        EXPECT_NEAR(a.x, 0, 1e-6);
        EXPECT_NEAR(a.y, -1, 1e-6);
        EXPECT_NEAR(a.z, 0, 1e-6);
    }
}

}  // namespace
}  // namespace glb::test
