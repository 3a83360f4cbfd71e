// A headless engine with the input subsystem and one behaviour that writes
// down, in its onFrame, what the game would read from the input that frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/app_config.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/input/module.h"

namespace glb::test {

// Calls `look` in every onFrame and keeps what it returned, one entry a frame.
class Watch : public Behaviour {
public:
    std::function<std::string()> look;
    std::vector<std::string> seen;
    void onFrame() override { seen.push_back(look ? look() : std::string()); }
};

class InputTest : public ::testing::Test {
protected:
    explicit InputTest(bool window = false) {
        logging::setEcho(false);
        AppConfig config;
        config.headless = !window;
        config.render = window ? RenderBackend::Window : RenderBackend::None;
        engine.addSubsystem(makeInputSystem(config));
    }
    ~InputTest() override { logging::setEcho(true); }

    // Adds the watching behaviour; what it sees is in the returned watch.
    Watch& watch(std::function<std::string()> look) {
        Watch* w = engine.activeScene().createObject("watch").addComponent<Watch>();
        w->look = std::move(look);
        return *w;
    }

    // Runs one frame per entry of `before`, calling the entry first (between
    // frames, as the script runner's lines land); returns what `look` saw.
    std::vector<std::string> play(const std::vector<std::function<void()>>& before,
                                  std::function<std::string()> look) {
        Watch& w = watch(std::move(look));
        for (const auto& step : before) {
            if (step) step();
            engine.runFrame();
        }
        return w.seen;
    }

    LogCapture log;
    Engine engine;
};

}  // namespace glb::test
