// A small engine with the render system for render tests: offscreen (EGL,
// no display) or none, a fixed frame time, and helpers to build scenes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/math/color.h"
#include "engine/render/render.h"

namespace glb::test {

class RenderHarness {
public:
    explicit RenderHarness(RenderBackend backend, int width = 64, int height = 48,
                           std::vector<Screenshot> shots = {});
    ~RenderHarness();

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->activeScene(); }
    bool hasGl() const;
    void frames(int n) { engine_->runFrames(n); }

    SceneObject& object(const std::string& name, Vec3 position = {}, Vec3 euler = {});
    // A camera at `position` looking along `euler` (degrees), clearing to `background`.
    Camera& camera(Vec3 position, Vec3 euler, Color background = Color::black());
    MeshRenderer& mesh(PrimitiveType type, const std::string& material, Vec3 position = {}, Vec3 euler = {},
                       Vec3 scale = {1, 1, 1});
    Light& light(LightType type, Vec3 position, Vec3 euler, float intensity = 1);
    // Ambient black and no fog unless a test changes it.
    RenderSettings& settings();

    // The screen's pixel at (x, y), y up from the bottom row.
    Color32 screenPixel(int x, int y) const;

private:
    std::unique_ptr<Engine> engine_;
    int width_, height_;
    RenderSettings* settings_ = nullptr;
};

// Close enough for rasteriser rounding.
inline bool near(Color32 a, Color32 b, int tolerance = 3) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

std::string describe(Color32 c);

}  // namespace glb::test
