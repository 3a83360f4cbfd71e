// Private to the renderer: where frames go. A window (SDL2 + GL context), an
// offscreen framebuffer on a surfaceless EGL context, or nothing.
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/render/gl.h"

namespace glb::render {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool hasGl() const = 0;
    // Binds the framebuffer that is "the screen".
    virtual void bindScreen() = 0;
    // The screen's size in pixels (may change in a window).
    virtual void size(int& width, int& height) = 0;
    virtual void swap() {}
    virtual void* windowHandle() { return nullptr; }
    virtual void* contextHandle() { return nullptr; }
};

// A multisampled picture in front of a backend's screen: the 3D passes draw
// into it (bindScreen), and resolve() averages it into the real screen, before
// the UI is drawn there at one sample a pixel. Follows the screen's size.
class MultisampleScreen final : public Backend {
public:
    MultisampleScreen(Backend& screen, int samples) : screen_(screen), samples_(samples) {}
    bool hasGl() const override { return true; }
    void bindScreen() override;
    void size(int& width, int& height) override { screen_.size(width, height); }
    // Copies the averaged picture into the backend's screen; false when the
    // multisampled target could not be made (the 3D passes then drew straight
    // to the screen).
    bool resolve();
    int samples() const { return samples_; }

private:
    Backend& screen_;
    int samples_;
    int w_ = 0, h_ = 0;
    bool failed_ = false;
    gl::Framebuffer fbo_;
    gl::Renderbuffer color_, depth_;
};

// A picture in front of a backend's screen that is read back as a texture:
// the 3D passes draw into it (bindScreen), and the pass that brings it to the
// screen (Pipeline::drawPicture) scales it up to the real screen and smooths
// its edges, before the UI is drawn there at the screen's own size. Follows the
// screen's size times the render scale; when its target cannot be made,
// bindScreen binds the real screen, size() gives the screen's and texture() is 0.
class PictureScreen final : public Backend {
public:
    PictureScreen(Backend& screen, float scale) : screen_(screen), scale_(scale) {}
    bool hasGl() const override { return true; }
    void bindScreen() override;
    // The picture's size: the screen's times the render scale.
    void size(int& width, int& height) override;
    // The picture's colour texture (0 when there is none).
    unsigned texture() const { return failed_ ? 0 : color_.get(); }
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    Backend& screen() { return screen_; }

private:
    Backend& screen_;
    float scale_;
    int w_ = 0, h_ = 0;
    bool failed_ = false;
    gl::Framebuffer fbo_;
    gl::TextureObject color_;
    gl::Renderbuffer depth_;
};

// Makes the backend config.render asks for, falling back (logged) from
// window to offscreen to none. GL is current on return when it has GL.
std::unique_ptr<Backend> makeBackend(const AppConfig& config);
std::unique_ptr<Backend> makeNoneBackend(int width, int height);

}  // namespace glb::render
