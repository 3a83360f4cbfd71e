// ScreenCapture: on a camera (or on an object of its own, for the scene's
// main camera), renders it into an off-screen image of a fixed
// size and writes it to a numbered file in the screenshots folder
// (<user data folder>/screenshots unless the scene names one). The key "k"
// takes one shot; while "v" is held a shot is taken every frame. The frame
// pays for rendering and reading the pixels back; the file is encoded and
// written by the writer threads (screenshot_files.h).
#pragma once

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/share/screenshot_files.h"

namespace glb {

class RenderTexture;

class ScreenCapture : public Behaviour {
public:
    int captureWidth = 1920;
    int captureHeight = 1080;
    // Switched off while the image is rendered (the UI), on again afterwards.
    Ref<SceneObject> hideObject;
    // Keep the off-screen image between shots.
    bool optimizeForManyScreenshots = true;
    screenshots::Format format = screenshots::Format::Ppm;
    // Empty: <user data folder>/screenshots, made at the first shot, with the
    // numbering continuing after the matching files already there. A folder
    // set in the scene is used as it is, numbered from 0.
    std::string folder;

    static void describe(Schema<ScreenCapture>& s);

    // One shot at the next frame.
    void captureScreenshot() { shotRequested_ = true; }

    void onLateFrame() override;
    void onDestroy() override;

    // The number the next file gets.
    int counter() const { return counter_; }

private:
    // Renders, reads back and queues one shot.
    void takeShot();
    std::string nextFileName();

    std::shared_ptr<RenderTexture> target_;
    int counter_ = 0;
    bool shotRequested_ = false;
    bool videoHeld_ = false;
};

}  // namespace glb
