/*
 * Turns key presses and capture requests into queued image files, at the end of the frame. The
 * late-frame step decides whether a shot is due, hides the chosen object, has the camera render
 * once more into an off-screen target, and hands the pixels to the writer threads. The target is
 * shared between the steps: naming a file reads its size, so it must exist before a name is asked
 * for.
 */
#include "game/share/screen_capture.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"

namespace glb {

void ScreenCapture::onLateFrame() {
    // What the writer finished goes to the trace from here, on the main thread.
    if (trace::enabled())
        for (const screenshots::Written& w : screenshots::takeWritten())
            if (w.ok) trace::emit("file", {{"path", w.path}, {"bytes", static_cast<int64_t>(w.dataBytes)}});

    if (Input::keyDown(Key::K)) shotRequested_ = true;
    videoHeld_ = Input::key(Key::V);
    if (!shotRequested_ && !videoHeld_) return;
    shotRequested_ = false;
    // Remembers whether the object was on, so that one already switched off by the game is not
    // switched on after the shot.
    const bool hidden = hideObject && hideObject->activeSelf();
    if (hidden) hideObject->setActive(false);
    takeShot();
    // Back on whatever happened to the shot.
    if (hidden) hideObject->setActive(true);
    if (!optimizeForManyScreenshots) target_.reset();
}

void ScreenCapture::takeShot() {
    // Its own camera, or the scene's main camera when it sits on an object of its own.
    Camera* camera = object().getComponent<Camera>();
    if (!camera) camera = Camera::main();
    if (!camera) {
        logError("ScreenCapture on " + object().path() + ": no camera here and no main camera; no screenshot");
        return;
    }
    // The capture size is read when the target is created. While the target is kept, a later
    // change of captureWidth or captureHeight has no effect.
    if (!target_) target_ = RenderTexture::create(captureWidth, captureHeight, 24);
    std::shared_ptr<RenderTexture> previous = camera->targetTexture;
    camera->targetTexture = target_;
    camera->render();
    std::vector<Color32> pixels = target_->readPixels();
    // The camera gets its former target back before the file is named, so a failed name cannot
    // leave it drawing off-screen.
    camera->targetTexture = std::move(previous);

    const std::string name = nextFileName();
    if (name.empty()) return;
    screenshots::Shot shot;
    shot.path = name;
    shot.format = format;
    shot.width = target_->width();
    shot.height = target_->height();
    shot.pixels = std::move(pixels);
    screenshots::queue(std::move(shot));
}

std::string ScreenCapture::nextFileName() {
    const int w = target_->width(), h = target_->height();
    if (folder.empty()) {
        const std::filesystem::path dir = screenshots::userDataFolder() / "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            // The folder stays empty on failure, so the next shot tries to make it again.
            logError("ScreenCapture: cannot make the folder " + dir.string() + " (" + ec.message() + "); no screenshot");
            return {};
        }
        folder = dir.string();
        // Runs once, since the folder is set from here on. Numbers start at 0, so with files 0, 1
        // and 2 present the count 3 is the next number.
        counter_ = screenshots::countMatching(dir, w, h, format);
    }
    return screenshots::fileName(folder, w, h, counter_++, format);
}

void ScreenCapture::onDestroy() { target_.reset(); }

void ScreenCapture::describe(Schema<ScreenCapture>& s) {
    using screenshots::Format;
    s.field("captureWidth", &ScreenCapture::captureWidth)
        .field("captureHeight", &ScreenCapture::captureHeight)
        .field("hideObject", &ScreenCapture::hideObject)
        .field("optimizeForManyScreenshots", &ScreenCapture::optimizeForManyScreenshots)
        .field("format", &ScreenCapture::format,
               {{"RAW", Format::Raw}, {"JPG", Format::Jpg}, {"PNG", Format::Png}, {"PPM", Format::Ppm}})
        .field("folder", &ScreenCapture::folder)
        .op("CaptureScreenshot", &ScreenCapture::captureScreenshot);
}

}  // namespace glb
