// The input actions inside a real script run: `key` and `tilt` lines land in
// the frame they name, and a bad value fails the run with the line's number.
#include <gmock/gmock.h>

#include "engine/input/script_actions.h"
#include "engine/service/script.h"
#include "tests/engine/input/input_fixture.h"

namespace glb::test {
namespace {

using ::testing::HasSubstr;

class InputScript : public ::testing::Test {
protected:
    InputScript() {
        logging::setEcho(false);
        registerInputScriptActions();
    }
    ~InputScript() override { logging::setEcho(true); }

    // The runner goes first, as in the app, then the input layer.
    ScriptRunner& start(const std::string& text) {
        std::string error;
        auto runner = ScriptRunner::parse(text, error);
        EXPECT_TRUE(runner) << error;
        ScriptRunner& r = engine.addSubsystem(std::move(runner));
        AppConfig config;
        config.headless = true;
        config.render = RenderBackend::None;
        engine.addSubsystem(makeInputSystem(config));
        return r;
    }

    LogCapture log;
    Engine engine;
};

TEST_F(InputScript, KeyAndTiltLandInTheirFrames) {
    ScriptRunner& runner = start(R"({"at": 2, "key": "back"}
{"at": 4, "tilt": [0.5, -0.8, 0]}
{"after": 1, "tilt": "flat"}
)");
    Watch* w = engine.activeScene().createObject("watch").addComponent<Watch>();
    w->look = [] {
        Vec3 a = Input::acceleration();
        return std::string(Input::backKeyDown() ? "B" : ".") + (a.x == 0.5f && a.y == -0.8f ? "t" : ".");
    };
    engine.runFrames(6);
    EXPECT_THAT(w->seen, ::testing::ElementsAre("..", "..", "B.", "..", ".t", ".t"));
    EXPECT_TRUE(runner.failed());
    EXPECT_THAT(runner.failure(), HasSubstr("tilt: expected [x, y, z]"));
    EXPECT_THAT(runner.failure(), HasSubstr("script:3 (frame 5)"));
}

}  // namespace
}  // namespace glb::test
