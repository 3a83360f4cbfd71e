// A headless engine with the input and UI subsystems, and helpers to build a
// canvas from code and to drive it through injected pointer events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/ui/module.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace glb::test {

// What bound operations were called with, in order ("hit", "take:3", ...).
std::vector<std::string>& calls();

// A target for bindings: its operations write to calls().
class UiProbe : public Behaviour {
public:
    static void describe(Schema<UiProbe>& s);
    void hit();
    void press();
    void release();
    void take(int n);
    void named(std::string s);
    void level(float v);
};

class UiTest : public ::testing::Test {
public:
    explicit UiTest(int width = 1280, int height = 720);
    ~UiTest() override;

    Scene& scene() { return engine.activeScene(); }
    // A root object with a Canvas.
    SceneObject& canvas(std::string name = "Canvas", int sortOrder = 0);
    // A child with a UiRect: anchored at `anchor` with that size and position (canvas units).
    SceneObject& rect(SceneObject& parent, std::string name, Vec2 size, Vec2 position = {0, 0},
                      std::string anchor = "center");
    // A child with a UiRect and an Image (a raycast target).
    SceneObject& image(SceneObject& parent, std::string name, Vec2 size, Vec2 position = {0, 0},
                       std::string anchor = "center");
    // An image with a Button whose click calls UiProbe.hit on the probe object.
    Button& button(SceneObject& parent, std::string name, Vec2 size, Vec2 position = {0, 0});
    OpBinding bind(std::string op, OpArg arg = {});
    static OpArg arg(int v) { OpArg a; a.value = v; return a; }
    static OpArg arg(std::string v) { OpArg a; a.value = std::move(v); return a; }

    // Screen point (top-left origin) of the centre of an object's rect, plus
    // an offset in pixels (y down).
    Vec2 centre(SceneObject& o, Vec2 offset = {0, 0});

    void frames(int n = 1) { engine.runFrames(n); }
    void tap(Vec2 screenPoint, int finger = 1) {
        Input::injectTap(finger, screenPoint);
        frames(2);
    }

    // Runs at the start of every frame before the input layer (a script runner).
    std::unique_ptr<Subsystem> early;

    LogCapture log;
    AppConfig config;
    Engine engine;
    UiSystem* ui = nullptr;
    SceneObject* probe = nullptr;
};

}  // namespace glb::test
