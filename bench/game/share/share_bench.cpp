// What a 1920x1080 screenshot costs the frame, per format, on the offscreen
// backend (llvmpipe here): one engine frame of a small lit scene with and
// without a shot (format -1 = no shot). The frame renders the camera into the
// off-screen image and reads it back; encoding and writing run on the writer
// threads, which are drained outside the timing. BM_Encode is that writer
// work on its own, per format.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/render.h"
#include "engine/render/render_texture.h"
#include "game/share/screen_capture.h"
#include "game/share/screenshot_files.h"

namespace glb {
namespace {

namespace fs = std::filesystem;

// The shots of one run, removed when the run ends (a run writes hundreds of
// megabytes of pictures).
struct BenchFolder {
    fs::path dir = fs::temp_directory_path() / ("glb-share-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(dir); }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

fs::path benchFolder() {
    static const BenchFolder folder;
    return folder.dir;
}

struct World {
    std::unique_ptr<Engine> engine;
    ScreenCapture* capture = nullptr;

    explicit World(int format) {
        logging::setEcho(false);
        registerRenderTypes();
        engine = std::make_unique<Engine>(EngineConfig{.fixedDt = 1.0 / 60.0});
        AppConfig config;
        config.render = RenderBackend::Offscreen;
        Screen::setSize(1280, 720);
        engine->addSubsystem(makeRenderSystem(config));
        Scene& s = engine->activeScene();
        SceneObject& cam = s.createObject("Camera");
        cam.transform().setLocalPosition({0, 6, -12});
        cam.transform().setLocalEulerAngles({25, 0, 0});
        cam.addComponent<Camera>();
        capture = cam.addComponent<ScreenCapture>();
        capture->format = static_cast<screenshots::Format>(format < 0 ? 3 : format);
        capture->folder = benchFolder().string();
        s.createObject("Sun").addComponent<Light>();
        for (int i = 0; i < 50; ++i) {
            SceneObject& o = s.createObject("Box");
            o.transform().setLocalPosition({(i % 10 - 5) * 1.5f, 0.5f, (i / 10) * 1.5f});
            o.addComponent<MeshRenderer>();
        }
        engine->runFrames(2);
        glFinish();
    }
    ~World() {
        screenshots::drain();
        engine.reset();
        logging::setEcho(true);
    }
};

void BM_FrameWithShot(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    World w(format);
    if (!renderHasGl()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    for (auto _ : state) {
        if (format >= 0) w.capture->captureScreenshot();
        w.engine->runFrame();
        glFinish();
        state.PauseTiming();
        screenshots::drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithShot)
    ->ArgName("format")  // -1 none, 0 RAW, 1 JPG, 2 PNG, 3 PPM
    ->DenseRange(-1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The two halves of a shot's frame cost: rendering the camera into the
// 1920x1080 image (finished with glFinish), and reading the finished image back.
void BM_ShotParts(benchmark::State& state) {
    const bool readBack = state.range(0) != 0;
    World w(3);
    if (!renderHasGl()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    Camera* camera = w.capture->object().getComponent<Camera>();
    auto target = RenderTexture::create(1920, 1080, 24);
    camera->targetTexture = target;
    for (auto _ : state) {
        if (readBack) {
            state.PauseTiming();
            camera->render();
            glFinish();
            state.ResumeTiming();
            benchmark::DoNotOptimize(target->readPixels());
        } else {
            camera->render();
            glFinish();
        }
    }
    camera->targetTexture = nullptr;
}
BENCHMARK(BM_ShotParts)->ArgName("readback")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Encode(benchmark::State& state) {
    logging::setEcho(false);
    screenshots::Shot shot;
    shot.format = static_cast<screenshots::Format>(state.range(0));
    shot.width = 1920;
    shot.height = 1080;
    shot.pixels.resize(1920u * 1080u);
    // A sky-to-ground gradient with some detail, like a frame of the game.
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            shot.pixels[static_cast<std::size_t>(y) * 1920 + x] =
                Color32{static_cast<uint8_t>(y / 5), static_cast<uint8_t>(120 + (x ^ y) % 16),
                        static_cast<uint8_t>(255 - y / 6), 255};
    shot.path = (benchFolder() / ("encode." + std::string(screenshots::extension(shot.format)))).string();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = screenshots::writeShot(shot).dataBytes;
    state.counters["bytes"] = static_cast<double>(bytes);
    logging::setEcho(true);
}
BENCHMARK(BM_Encode)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glb
