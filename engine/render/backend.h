// Private to the renderer: where frames go. A window (SDL2 + GL context), an
// offscreen framebuffer on a surfaceless EGL context, or nothing.
#pragma once

#include <memory>

#include "engine/core/app_config.h"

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

// Makes the backend config.render asks for, falling back (logged) from
// window to offscreen to none. GL is current on return when it has GL.
std::unique_ptr<Backend> makeBackend(const AppConfig& config);
std::unique_ptr<Backend> makeNoneBackend(int width, int height);

}  // namespace glb::render
