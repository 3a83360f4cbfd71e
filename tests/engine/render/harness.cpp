/*
 * Builds a small engine with a render system and fills its scene with cameras, meshes, lights and
 * settings, so that a test can run frames and read pixels back. The constructor registers the
 * types and sets the screen size before it adds the render system. The builders place a new object
 * through object() and then add one component to it. What they return belongs to the scene, so it
 * must not be used after the harness is gone.
 */
#include "tests/engine/render/harness.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/content_path.h"
#include "engine/render/render_system.h"

namespace glb::test {

RenderHarness::RenderHarness(RenderBackend backend, int width, int height, std::vector<Screenshot> shots)
    : width_(width), height_(height) {
    registerRenderTypes();
    logging::setEcho(false);
    engine_ = std::make_unique<Engine>(EngineConfig{.fixedDt = 1.0 / 60.0});
    Screen::setSize(width, height);
    AppConfig config;
    config.render = backend;
    config.width = width;
    config.height = height;
    config.screenshots = std::move(shots);
    engine_->addSubsystem(makeRenderSystem(config));
}

RenderHarness::~RenderHarness() {
    // The engine is destroyed while the echo is still off, so messages from its shutdown do not
    // reach the test output.
    engine_.reset();
    logging::setEcho(true);
}

bool RenderHarness::hasGl() const { return renderHasGl(); }

SceneObject& RenderHarness::object(const std::string& name, Vec3 position, Vec3 euler) {
    SceneObject& o = scene().createObject(name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    return o;
}

Camera& RenderHarness::camera(Vec3 position, Vec3 euler, Color background) {
    Camera& c = *object("Camera", position, euler).addComponent<Camera>();
    c.clearFlags = ClearFlags::Color;
    c.backgroundColor = background;
    return c;
}

MeshRenderer& RenderHarness::mesh(PrimitiveType type, const std::string& material, Vec3 position, Vec3 euler,
                                  Vec3 scale) {
    SceneObject& o = object("Mesh", position, euler);
    o.transform().setLocalScale(scale);
    MeshRenderer& r = *o.addComponent<MeshRenderer>();
    r.mesh = type;
    // With an empty name the renderer keeps the materials it was created with.
    if (!material.empty()) {
        Asset<Material> m;
        m.path = material;
        m.ptr = render::loadMaterialAsset(material);
        r.materials = {m};
    }
    return r;
}

Light& RenderHarness::light(LightType type, Vec3 position, Vec3 euler, float intensity) {
    Light& l = *object("Light", position, euler).addComponent<Light>();
    l.type = type;
    l.intensity = intensity;
    return l;
}

RenderSettings& RenderHarness::settings() {
    // The component is made on the first call and reused after that, so later changes act on the
    // same settings.
    if (!settings_) {
        settings_ = object("Settings").addComponent<RenderSettings>();
        settings_->ambientColor = Color::black();
    }
    return *settings_;
}

Color32 RenderHarness::screenPixel(int x, int y) const {
    auto px = render::readScreenPixels();
    // A read that returns nothing, or another size than the harness asked for, gives clear black
    // like a point outside the screen. Otherwise pixel (3, 2) on a 64 wide screen is entry 2 * 64
    // + 3 = 131.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || px.size() != static_cast<std::size_t>(width_) * height_)
        return {0, 0, 0, 0};
    return px[static_cast<std::size_t>(y) * width_ + x];
}

std::string describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace glb::test
