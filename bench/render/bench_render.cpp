// Frame cost on the offscreen backend (llvmpipe here): a field of lit boxes
// under a sun and two point lights, with and without a canvas full of
// buttons and texts over it. Each iteration is one whole engine frame,
// finished on the GL side (glFinish), at 1280x720.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <ctime>
#include <memory>
#include <string>

#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/content_path.h"
#include "engine/render/module.h"
#include "engine/render/quality.h"
#include "engine/render/render.h"
#include "engine/ui/module.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"

namespace glb {
namespace {

struct World {
    std::unique_ptr<Engine> engine;

    World(int boxes, bool canvas, RenderBackend backend = RenderBackend::Offscreen) {
        logging::setEcho(false);
        registerRenderTypes();
        engine = std::make_unique<Engine>(EngineConfig{.fixedDt = 1.0 / 60.0});
        AppConfig config;
        config.render = backend;
        config.width = 1280;
        config.height = 720;
        Screen::setSize(1280, 720);
        engine->addSubsystem(makeRenderSystem(config));
        registerUiTypes();
        if (canvas) engine->addSubsystem(makeUiSystem(config));
        Scene& s = engine->activeScene();
        SceneObject& cam = s.createObject("Camera");
        cam.transform().setLocalPosition({0, 18, -34});
        cam.transform().setLocalEulerAngles({30, 0, 0});
        cam.addComponent<Camera>()->clearFlags = ClearFlags::Sky;
        SceneObject& sun = s.createObject("Sun");
        sun.transform().setLocalEulerAngles({50, -30, 0});
        sun.addComponent<Light>();
        for (int i = 0; i < 2; ++i) {
            SceneObject& lamp = s.createObject("Lamp");
            lamp.transform().setLocalPosition({i ? 8.f : -8.f, 2, 0});
            Light& l = *lamp.addComponent<Light>();
            l.type = LightType::Point;
            l.range = 12;
            l.color = i ? Color{1, 0.6f, 0.2f, 1} : Color{0.3f, 0.6f, 1, 1};
        }
        const char* colours[] = {"color:#D9442E", "color:#3A78D8", "color:#E8C542", "color:#49B35A"};
        const int across = 50;
        for (int i = 0; i < boxes; ++i) {
            SceneObject& o = s.createObject("Box");
            o.transform().setLocalPosition({(i % across - across / 2) * 1.2f, 0.5f, (i / across) * 1.2f - 10});
            o.transform().setLocalEulerAngles({0, static_cast<float>(i * 7 % 90), 0});
            MeshRenderer& r = *o.addComponent<MeshRenderer>();
            Asset<Material> m;
            m.path = colours[i % 4];
            m.ptr = render::loadMaterialAsset(m.path);
            r.materials = {m};
        }
        if (canvas) {
            // A full screen of controls: a title, a bar, 6 x 5 buttons with labels.
            SceneObject& root = s.createObject("Canvas");
            root.addComponent<Canvas>();
            auto element = [&](SceneObject& parent, const char* name, Vec2 pos, Vec2 size, Color c) -> SceneObject& {
                SceneObject& o = s.createObject(name, &parent);
                UiRect& r = *o.addComponent<UiRect>();
                r.setAnchors("bottom-left");
                r.sizeDelta = size;
                r.anchoredPosition = pos;
                o.addComponent<Image>()->color = c;
                return o;
            };
            auto label = [&](SceneObject& parent, const std::string& text, int size) {
                SceneObject& o = s.createObject("Label", &parent);
                UiRect& r = *o.addComponent<UiRect>();
                r.setAnchors("stretch");
                r.sizeDelta = {0, 0};
                Text& t = *o.addComponent<Text>();
                t.text = text;
                t.fontSize = size;
                t.alignment = TextAlign::MiddleCenter;
            };
            SceneObject& bar = element(root, "Bar", {640, 680}, {1280, 80}, {0, 0, 0, 0.6f});
            label(bar, "Benchmark canvas", 40);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    SceneObject& b = element(root, "Button", {120.f + x * 208, 80.f + y * 112}, {180, 80},
                                             {0.95f, 0.95f, 0.95f, 0.85f});
                    b.addComponent<Button>();
                    label(b, "Button " + std::to_string(y * 6 + x + 1), 24);
                }
        }
        engine->runFrames(2);  // shaders, meshes, text textures
        glFinish();
    }
    ~World() {
        engine.reset();
        logging::setEcho(true);
    }
};

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall time is what counts; the CPU time of every thread (this one and the
// rasteriser's) shows the work itself, which is steadier than wall time on a
// busy machine.
void timeFrames(benchmark::State& state, World& w) {
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        w.engine->runFrame();
        glFinish();
    }
    const double cpu = processCpuSeconds() - cpu0;
    if (state.iterations() > 0)
        state.counters["all_threads_cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}

void BM_Frame(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!renderHasGl()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    timeFrames(state, w);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"boxes", "canvas"})
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the rasteriser's threads do the work, not this one
    ->MinTime(1.0);

// What bringing the 3D picture to the screen costs: the empty frame (sky only)
// drawn straight to the screen (way 0), and through a picture at a render
// scale (percent of each side) brought to the screen plainly (way 1) or with
// its edges smoothed (way 2).
void BM_PicturePass(benchmark::State& state) {
    const bool window = state.range(2) != 0;
    World w(0, false, window ? RenderBackend::Window : RenderBackend::Offscreen);
    if (!renderHasGl() || (window && !renderWindowHandle())) {
        state.SkipWithError(window ? "no window (run under xvfb-run)" : "no offscreen GL");
        return;
    }
    render::QualityLevel low = render::qualityLevel("low");
    low.renderScale = state.range(0) == 0 ? 1.f : static_cast<float>(state.range(1)) / 100.f;
    low.smoothEdges = state.range(0) == 2;
    render::setQuality(low);
    w.engine->runFrames(2);
    glFinish();
    timeFrames(state, w);
}
BENCHMARK(BM_PicturePass)
    ->ArgNames({"way", "scale", "window"})
    ->ArgsProduct({{0}, {100}, {0, 1}})
    ->ArgsProduct({{1, 2}, {100, 70}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
}  // namespace glb
