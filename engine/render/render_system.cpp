// The render subsystem: the backend, the pipeline and the frame's 2D batch.
//
// In the frame:
//   beginFrame  the screen size is taken from the backend; the 2D batch starts
//   render      (first call of the frame) trails drop and add points; with GL,
//               every enabled camera renders: those with a target texture
//               first, then the screen's, each group lowest depth first
//   beginGui    the 2D batch (the canvases) is drawn over the 3D picture, so
//               the immediate-mode GUI drawn in endGui lands on top of both
//   present     whatever was added to the batch since, the screenshot asked
//               for this frame (the finished picture, read back here and
//               written by the writer thread), then the swap
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/gl.h"
#include "engine/render/module.h"
#include "engine/render/pipeline.h"
#include "engine/render/quality.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screenshot_writer.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
#include "engine/render/world.h"

namespace glb {
namespace render {
namespace {

class RenderSystem;
RenderSystem* g_system = nullptr;

class RenderSystem final : public Subsystem {
public:
    explicit RenderSystem(const AppConfig& config) : screenshots_(config.screenshots) {
        if (g_system) logError("render: a second render system was made; the newest one is live");
        backend_ = makeBackend(config);
        if (backend_->hasGl()) {
            pipeline_ = std::make_unique<Pipeline>();
            if (!pipeline_->init()) {
                logError("render: the shaders do not build; nothing will be drawn");
                pipeline_.reset();
                backend_.reset();
                backend_ = makeNoneBackend(config.width, config.height);
            } else {
                applyQuality(qualityFromSettings());
            }
        }
        previous_ = g_system;
        g_system = this;
        syncScreenSize();
        if (pipeline_) Draw2D::setCurrent(&draw2d_);
    }

    ~RenderSystem() override {
        if (Draw2D::current() == &draw2d_) Draw2D::setCurrent(nullptr);
        // GL objects go while their context is still current.
        pipeline_.reset();
        multisample_.reset();
        picture_.reset();
        backend_.reset();
        if (g_system == this) g_system = previous_;
    }

    bool hasGl() const { return pipeline_ != nullptr; }
    const QualityLevel& quality() const { return quality_; }

    void startProbe(int frames) {
        if (!pipeline_ || frames <= 0) return;
        probeLeft_ = frames;
        probeMs_.clear();
        probeResult_ = -1;
    }
    float probeResult() const { return probeResult_; }
    int trianglesLastFrame() const { return trianglesLastFrame_; }

    void applyQuality(const QualityLevel& q) {
        quality_ = q;
        if (!pipeline_) return;
        pipeline_->setShadowMapSize(q.shadowMapSize);
        pipeline_->setDetailCull(q.detailCull);
        pipeline_->setLightFrom(q.lightFrom);
        if (q.samples <= 1) multisample_.reset();
        else if (!multisample_ || multisample_->samples() != q.samples)
            multisample_ = std::make_unique<MultisampleScreen>(*backend_, q.samples);
        // The 3D picture goes through a texture when it is drawn smaller than
        // the screen or its edges are smoothed; multisampling smooths the edges
        // already, and is for machines with room for the full size.
        if (multisample_ || (!q.smoothEdges && !(q.renderScale < 1))) picture_.reset();
        else if (!picture_) picture_ = std::make_unique<PictureScreen>(*backend_, q.renderScale);
        else picture_->setScale(q.renderScale);
    }
    Backend& backend() { return *backend_; }
    Pipeline* pipeline() { return pipeline_.get(); }

    void beginFrame() override {
        syncScreenSize();
        draw2d_.begin(Screen::width(), Screen::height());
        if (pipeline_) Draw2D::setCurrent(&draw2d_);
    }

    void render(Scene&) override {
        const int64_t frame = Engine::current() ? Engine::current()->frame() : renderedFrame_ + 1;
        if (frame == renderedFrame_) return;  // once a frame, for both scenes together
        renderedFrame_ = frame;
        for (TrailRenderer* t : world().trails.items) t->update(Time::now());
        if (!pipeline_) return;
        const int before = pipeline_->stats().trianglesDrawn;
        renderAllCameras();
        trianglesLastFrame_ = pipeline_->stats().trianglesDrawn - before;
    }

    void beginGui() override {
        flushOverlay();
        if (pipeline_) backend_->bindScreen();  // the GUI pass draws on the screen
    }

    void present() override {
        flushOverlay();
        const int64_t frame = Engine::current() ? Engine::current()->frame() : renderedFrame_;
        for (const Screenshot& s : screenshots_)
            if (s.frame == frame) takeScreenshot(s.path);
        reportWritten();
        if (pipeline_) backend_->swap();
    }

    void shutdown() override {
        writer_.drain();
        reportWritten();
    }

    void renderAllCameras() {
        std::vector<Camera*> cams = world().cameras.items;
        std::sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
            const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
            if (at != bt) return at;
            if (a->depth != b->depth) return a->depth < b->depth;
            return a->order < b->order;
        });
        // Start the screen from black unless a camera clears all of it.
        bool screenCleared = false;
        for (const Camera* c : cams)
            if (!c->targetTexture && (c->clearFlags == ClearFlags::Sky || c->clearFlags == ClearFlags::Color) &&
                c->viewport.x <= 0 && c->viewport.y <= 0 && c->viewport.x + c->viewport.z >= 1 &&
                c->viewport.y + c->viewport.w >= 1) {
                screenCleared = true;
                break;
            }
        // The 3D picture goes through the multisampled target or the picture
        // that is smoothed, when there is one.
        Backend& scene = multisample_ ? static_cast<Backend&>(*multisample_)
                                      : picture_ ? static_cast<Backend&>(*picture_) : *backend_;
        if (!screenCleared) {
            scene.bindScreen();
            int w = 0, h = 0;
            scene.size(w, h);
            pipeline_->clear(Color::black(), w, h);
        }
        const bool timed = probeLeft_ > 0;
        const auto started = std::chrono::steady_clock::now();
        for (Camera* c : cams) pipeline_->drawCamera(*c, scene);
        if (multisample_) multisample_->resolve();
        backend_->bindScreen();
        if (picture_ && picture_->texture()) {
            int w = 0, h = 0, pw = 0, ph = 0;
            backend_->size(w, h);
            picture_->size(pw, ph);
            pipeline_->drawPicture(picture_->texture(), pw, ph, w, h, quality_.smoothEdges);
        }
        {
            int w = 0, h = 0;
            backend_->size(w, h);
            pipeline_->drawWorldLines(w, h);
        }
        if (timed) {
            glFinish();
            probeMs_.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count());
            if (--probeLeft_ == 0) {
                std::nth_element(probeMs_.begin(), probeMs_.begin() + probeMs_.size() / 2, probeMs_.end());
                probeResult_ = probeMs_[probeMs_.size() / 2];
            }
        }
    }

    void renderCamera(Camera& cam) {
        if (!pipeline_) return;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        pipeline_->drawCamera(cam, *backend_);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }

    std::vector<Color32> readScreen() {
        int w = 0, h = 0;
        backend_->size(w, h);
        std::vector<Color32> px(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), Color32{0, 0, 0, 255});
        if (!pipeline_ || px.empty()) return px;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        backend_->bindScreen();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return px;
    }

private:
    void syncScreenSize() {
        int w = 0, h = 0;
        backend_->size(w, h);
        if (pipeline_ && w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::setSize(w, h);
        else if (!pipeline_ && (Screen::width() <= 0 || Screen::height() <= 0)) Screen::setSize(w, h);
    }

    void flushOverlay() {
        if (!pipeline_ || draw2d_.vertices().empty()) return;
        backend_->bindScreen();
        int w = 0, h = 0;
        backend_->size(w, h);
        pipeline_->drawOverlay(draw2d_, w, h);
        draw2d_.begin(w, h);
    }

    void takeScreenshot(const std::string& path) {
        if (!pipeline_) {
            logError("render: no GL (render backend none), so no screenshot for \"" + path + "\"");
            return;
        }
        int w = 0, h = 0;
        backend_->size(w, h);
        auto px = readScreen();
        for (Color32& c : px) c.a = 255;
        writer_.write(path, renderedFrame_, w, h, std::move(px));
    }

    // Screenshots the writer thread has finished: logged and traced here, on
    // the main thread, in the frame they are seen done.
    void reportWritten() {
        for (const ScreenshotWriter::Written& w : writer_.poll()) {
            if (!w.ok) continue;  // the writer logged why
            logInfo("render: screenshot of frame " + std::to_string(w.frame) + " in " + w.path);
            if (trace::enabled())
                trace::emit("file", {{"path", w.path}, {"bytes", static_cast<int64_t>(w.bytes)}});
        }
    }

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Pipeline> pipeline_;
    std::unique_ptr<MultisampleScreen> multisample_;  // null without multisampling
    // null unless the 3D picture is scaled or its edges are smoothed
    std::unique_ptr<PictureScreen> picture_;
    QualityLevel quality_;
    int trianglesLastFrame_ = 0;
    int probeLeft_ = 0;  // frames still to time
    std::vector<float> probeMs_;
    float probeResult_ = -1;
    Draw2D draw2d_;
    std::vector<Screenshot> screenshots_;
    ScreenshotWriter writer_;
    int64_t renderedFrame_ = -1;
    RenderSystem* previous_ = nullptr;
};

}  // namespace

int screenWidth() { return Screen::width(); }
int screenHeight() { return Screen::height(); }

void renderCameraNow(Camera& camera) {
    if (g_system) g_system->renderCamera(camera);
}

std::vector<Color32> readScreenPixels() {
    if (g_system) return g_system->readScreen();
    return std::vector<Color32>(static_cast<std::size_t>(std::max(0, Screen::width())) * std::max(0, Screen::height()),
                                Color32{0, 0, 0, 255});
}

}  // namespace render

std::unique_ptr<Subsystem> makeRenderSystem(const AppConfig& config) {
    return std::make_unique<render::RenderSystem>(config);
}

bool renderHasGl() { return render::g_system && render::g_system->hasGl(); }

namespace render {
QualityLevel currentQuality() { return g_system ? g_system->quality() : qualityFromSettings(); }
void setQuality(const QualityLevel& level) {
    if (g_system) g_system->applyQuality(level);
}
bool softwareRenderer() {
    if (!g_system || !g_system->hasGl()) return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && isSoftwareRenderer(name);
}
void startQualityProbe(int frames) {
    if (g_system) g_system->startProbe(frames);
}
float qualityProbeResult() { return g_system ? g_system->probeResult() : -1.f; }
int trianglesLastFrame() { return g_system ? g_system->trianglesLastFrame() : 0; }
}  // namespace render
void* renderWindowHandle() { return render::g_system ? render::g_system->backend().windowHandle() : nullptr; }
void* renderGlContextHandle() { return render::g_system ? render::g_system->backend().contextHandle() : nullptr; }

}  // namespace glb
