// The farm scene's script action: {"level": N} makes N the current level, as
// the level list does, so that a script can start the farm scene on any level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/service/script.h"
#include "game/core/shared.h"
#include "game/farming/farm_script.h"

namespace glb {
namespace {

class FarmScript : public ::testing::Test {
protected:
    void SetUp() override {
        logging::setEcho(false);
        registerFarmScriptActions();
        resetSharedStatics();
        auto source = std::make_shared<CodeSceneSource>();
        source->add("farm", [](Scene& s) { s.createObject("Ground"); });
        engine.scenes().setBuild({"farm"});
        engine.scenes().setSource(source);
        engine.scenes().load("farm");
    }
    void TearDown() override {
        resetSharedStatics();
        logging::setEcho(true);
    }

    // Runs the script for a few frames; returns the runner's failure ("" when none).
    std::string run(const std::string& script) {
        std::string error;
        auto parsed = ScriptRunner::parse(script, error);
        if (!parsed) return "parse: " + error;
        ScriptRunner& runner = engine.addSubsystem(std::move(parsed));
        engine.runFrames(3);
        return runner.failed() ? runner.failure() : (runner.finished() ? "" : "not finished");
    }

    Engine engine;
};

TEST_F(FarmScript, SetsTheCurrentLevelInTheFirstFrame) {
    EXPECT_EQ(run(R"({"level": 9})"), "");
    EXPECT_EQ(LevelChoice::currentLevel, 9);
    // Like the level list, it also settles the plane size of that level.
    EXPECT_FALSE(LevelChoice::flownWithBigPlane);
}

struct BadLevel {
    const char* label;
    const char* script;
};

class FarmScriptRefuses : public FarmScript, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(FarmScriptRefuses, ALevelThatIsNoLevelNumber) {
    const std::string failure = run(GetParam().script);
    EXPECT_NE(failure.find("level: expected a level number"), std::string::npos) << failure;
    EXPECT_EQ(LevelChoice::currentLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FarmScriptRefuses,
                         ::testing::Values(BadLevel{"zero", R"({"level": 0})"},
                                           BadLevel{"negative", R"({"level": -3})"},
                                           BadLevel{"fraction", R"({"level": 2.5})"},
                                           BadLevel{"text", R"({"level": "2"})"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace glb
