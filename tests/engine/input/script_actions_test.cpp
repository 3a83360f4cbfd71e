// The `key` and `tilt` script actions: what they queue, and what they say
// about values they cannot use.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/input/script_actions.h"
#include "tests/engine/input/input_fixture.h"

namespace glb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using nlohmann::json;

class ScriptActions : public InputTest {};

TEST_F(ScriptActions, KeyIsAPressAndTiltHolds) {
    // Success is an empty string, so the start value must be something else; otherwise an action
    // that never ran would pass.
    std::string keyError = "unset", tiltError = "unset";
    auto seen = play({[&] {
                          keyError = applyKeyAction("back");
                          tiltError = applyTiltAction(json::parse("[0.3, -0.95, 0]"));
                      },
                      {}, {}},
                     [] {
                         // std::to_string gives "0.300000" and "-0.950000"; cutting to 4 and 5
                         // characters leaves "0.30" and "-0.95", the minus sign taking one place.
                         Vec3 a = Input::acceleration();
                         return std::string(Input::backKeyDown() ? "B " : ". ") + std::to_string(a.x).substr(0, 4) +
                                "," + std::to_string(a.y).substr(0, 5);
                     });
    EXPECT_EQ(keyError, "");
    EXPECT_EQ(tiltError, "");
    EXPECT_THAT(seen, ElementsAre("B 0.30,-0.95", ". 0.30,-0.95", ". 0.30,-0.95"));
}

TEST_F(ScriptActions, BadValuesAreRefusedWithWhatWasWrong) {
    struct Case {
        const char* action;
        const char* value;
        const char* says;
    } cases[] = {
        {"key", "5", "expected a key name"},
        {"key", "[\"back\"]", "expected a key name"},
        {"key", "\"bak\"", "unknown key name \"bak\""},
        {"tilt", "[1, 2]", "expected [x, y, z]"},
        {"tilt", "{\"x\": 1}", "expected [x, y, z]"},
        {"tilt", "[1, \"a\", 3]", "numbers"},
        {"tilt", "[1, 1e39, 0]", "finite"},
    };
    // Each value is well-formed JSON, so the refusal comes from the action and not from the
    // parser. 1e39 fits a double but is beyond the largest float, about 3.4e38, which is why it
    // counts as not finite.
    for (const Case& c : cases) {
        json value = json::parse(c.value);
        std::string error = std::string(c.action) == "key" ? applyKeyAction(value) : applyTiltAction(value);
        EXPECT_THAT(error, HasSubstr(c.says)) << c.action << " " << c.value;
        EXPECT_THAT(error, HasSubstr(c.action)) << "the message names the action";
    }
    // A refused value queues nothing, not even the valid part of a tilt such as [1, "a", 3].
    EXPECT_FALSE(Input::injectionPending());
}

}  // namespace
}  // namespace glb::test
