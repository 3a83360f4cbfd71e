// The virtual input registry: who may register and remove a name, axis values,
// and button edges across frames.
#include <cmath>

#include <gmock/gmock.h>

#include "engine/core/time.h"
#include "engine/input/virtual_input.h"
#include "tests/engine/input/input_fixture.h"

namespace glb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class Virtual : public InputTest {};

// Owners are compared by address only; what `a` and `b` hold does not matter. A removal is refused
// only when both sides name an owner and the two differ. With null on either side it goes through.
TEST_F(Virtual, ANameHasOneOwnerAndOnlyItCanRemoveIt) {
    int a = 0, b = 0;
    struct Case {
        const char* name;
        const void* registeredBy;
        const void* removedBy;
        bool remains;
    } cases[] = {
        {"SameOwner", &a, &a, false},
        {"OtherOwner", &a, &b, true},    // the loser of a race cannot remove the winner's
        {"NoOwnerGiven", &a, nullptr, false},
        {"RegisteredWithoutOwner", nullptr, &b, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VirtualInput::registerAxis("Mouse X", c.registeredBy));
        ASSERT_TRUE(VirtualInput::registerButton("Fire1", c.registeredBy));
        VirtualInput::unregisterAxis("Mouse X", c.removedBy);
        VirtualInput::unregisterButton("Fire1", c.removedBy);
        EXPECT_EQ(VirtualInput::axisExists("Mouse X"), c.remains);
        EXPECT_EQ(VirtualInput::buttonExists("Fire1"), c.remains);
        // Removing without an owner clears what the OtherOwner case left behind, so the next pass
        // can register the same names again.
        VirtualInput::unregisterAxis("Mouse X");
        VirtualInput::unregisterButton("Fire1");
    }
}

TEST_F(Virtual, ASecondRegistrationKeepsTheFirstAndItsValue) {
    int first = 0, second = 0;
    ASSERT_TRUE(VirtualInput::registerAxis("Horizontal", &first));
    VirtualInput::setAxis("Horizontal", 0.25f);
    // The refused caller gets false and the axis keeps its value. Its later removal, made under
    // its own address, changes nothing either, so a control that lost the name can clean up
    // without checking.
    EXPECT_FALSE(VirtualInput::registerAxis("Horizontal", &second));
    EXPECT_EQ(VirtualInput::axis("Horizontal"), 0.25f);
    VirtualInput::unregisterAxis("Horizontal", &second);  // the second goes away
    EXPECT_EQ(VirtualInput::axis("Horizontal"), 0.25f);
    // Axes and buttons are separate names.
    EXPECT_TRUE(VirtualInput::registerButton("Horizontal"));
    EXPECT_TRUE(VirtualInput::exists("Horizontal"));
}

TEST_F(Virtual, AxisValuesAreClampedAndUnknownNamesReadZero) {
    ASSERT_TRUE(VirtualInput::registerAxis("Vertical"));
    struct Case {
        float set, read;
    } cases[] = {{0.5f, 0.5f}, {-0.75f, -0.75f}, {2.f, 1.f}, {-3.f, -1.f}, {NAN, 0.f}, {INFINITY, 1.f}};
    // Values are clamped to [-1, 1], and infinity becomes 1. NaN follows -3, which left the axis
    // at -1, so reading 0 shows that NaN is stored as zero and not skipped.
    for (const Case& c : cases) {
        VirtualInput::setAxis("Vertical", c.set);
        EXPECT_EQ(VirtualInput::axis("Vertical"), c.read) << c.set;
    }
    // Reading a name nobody registered is no error; writing one warns once.
    EXPECT_EQ(VirtualInput::axis("Mouse Y"), 0.f);
    EXPECT_FALSE(VirtualInput::button("Fire2"));
    // Must come before the writes below, which do log; here it proves that the two reads were
    // silent.
    EXPECT_TRUE(log.lines().empty());
    VirtualInput::setAxis("Mouse Y", 1);
    VirtualInput::setAxis("Mouse Y", 1);
    VirtualInput::setButtonDown("Fire2");
    // The refused writes did not create the names: both still read as zero and false.
    EXPECT_EQ(VirtualInput::axis("Mouse Y"), 0.f);
    EXPECT_FALSE(VirtualInput::button("Fire2"));
    EXPECT_EQ(log.count("no virtual axis named 'Mouse Y'"), 1);
    EXPECT_EQ(log.count("no virtual button named 'Fire2'"), 1);
}

// H is independent of D here, unlike in the key tests, so the frame of a press reads "DH".
std::string buttonLook() {
    std::string s;
    if (VirtualInput::buttonDown("Fire1")) s += 'D';
    if (VirtualInput::buttonUp("Fire1")) s += 'U';
    if (VirtualInput::button("Fire1")) s += 'H';
    return s.empty() ? "." : s;
}

struct ButtonCase {
    const char* name;
    std::vector<std::string> before;  // 'v' down, '^' up, between frames
    std::vector<std::string> seen;
};

class VirtualButtons : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(VirtualButtons, EdgesAcrossFrames) {
    ASSERT_TRUE(VirtualInput::registerButton("Fire1"));
    std::vector<std::function<void()>> before;
    for (const std::string& s : GetParam().before)
        before.push_back([s] {
            // Picks one of the two setters and calls it with the name, so they must keep the same
            // signature. Any character other than 'v' counts as an up.
            for (char c : s) (c == 'v' ? VirtualInput::setButtonDown : VirtualInput::setButtonUp)("Fire1");
        });
    EXPECT_THAT(play(before, buttonLook), ElementsAreArray(GetParam().seen));
}

// Virtual buttons change at once instead of going through a queue. "v^" before one frame therefore
// shows both edges in it, "DU" with nothing held, where a real key would spread them over two
// frames.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualButtons,
    ::testing::Values(ButtonCase{"PressHoldRelease", {"v", "", "^", ""}, {"DH", "H", "U", "."}},
                      ButtonCase{"PressAndReleaseInOneFrame", {"v^", ""}, {"DU", "."}},
                      ButtonCase{"RepeatedDownsGiveOneEdge", {"v", "v", "v"}, {"DH", "H", "H"}},
                      ButtonCase{"StrayUpIsNothing", {"^", ""}, {".", "."}}),
    [](const auto& info) { return std::string(info.param.name); });

// A control that presses during a frame (an earlier behaviour, or the UI
// dispatch) is seen by the behaviours after it in that frame, and the edge is
// gone in the next.
class Presser : public Behaviour {
public:
    int pressAt = -1;
    void onFrame() override {
        if (Time::frameCount() == pressAt) VirtualInput::setButtonDown("Fire1");
    }
};

TEST_F(Virtual, APressInsideAFrameShowsForTheRestOfIt) {
    ASSERT_TRUE(VirtualInput::registerButton("Fire1"));
    // The presser is added before play() adds the watch, so its onFrame runs first and the watch
    // sees the press in the same frame. Frames count from 0: pressAt = 1 is the second one.
    // Nothing releases the button, so the third frame reads "H".
    engine.activeScene().createObject("presser").addComponent<Presser>()->pressAt = 1;
    EXPECT_THAT(play({{}, {}, {}}, buttonLook), ElementsAre(".", "DH", "H"));
}

}  // namespace
}  // namespace glb::test
