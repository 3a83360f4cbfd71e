// The three backends: window (SDL2), offscreen (EGL surfaceless) and none.
#include "engine/render/backend.h"

#include <SDL.h>
#include <epoxy/egl.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/quality.h"

namespace glb::render {
namespace {

// The backend that cannot fail: it opens nothing and reports the size it was given, so
// makeBackend() can end with it whatever went wrong before. A false hasGl() tells callers that
// there is no GL to draw with.
class NoneBackend final : public Backend {
public:
    NoneBackend(int w, int h) : w_(w), h_(h) {}
    bool hasGl() const override { return false; }
    void bindScreen() override {}
    void size(int& w, int& h) override { w = w_, h = h_; }

private:
    int w_, h_;
};

// ---- offscreen ----

struct EglDisplay {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    ~EglDisplay() {
        if (dpy != EGL_NO_DISPLAY) eglTerminate(dpy);
    }
};
// Does not own the display, which must still be open when this is destroyed. The context is
// released first because EGL puts off destroying one that is still current.
struct EglContext {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    EGLContext ctx = EGL_NO_CONTEXT;
    ~EglContext() {
        if (ctx != EGL_NO_CONTEXT) {
            eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(dpy, ctx);
        }
    }
};

class OffscreenBackend final : public Backend {
public:
    bool init(int w, int h) {
        w_ = std::max(1, w);
        h_ = std::max(1, h);
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
            !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
            logError("render: EGL has no surfaceless platform");
            return false;
        }
        display_.dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_.dpy == EGL_NO_DISPLAY || !eglInitialize(display_.dpy, &major, &minor)) {
            // Marks the display as not open, so that ~EglDisplay does not terminate one that was
            // never initialised.
            display_.dpy = EGL_NO_DISPLAY;
            logError("render: cannot open the surfaceless EGL display");
            return false;
        }
        // EGL makes OpenGL ES contexts unless told otherwise, so this has to come before
        // eglCreateContext.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            logError("render: EGL cannot bind desktop OpenGL");
            return false;
        }
        const EGLint cfgAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                   EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLConfig cfg = nullptr;
        EGLint n = 0;
        // Tries for 8-bit colour first, then any config that can do desktop OpenGL, then none at
        // all, which works only where the driver allows contexts without a config. The config does
        // not limit the picture, which is drawn into the RGBA8 target of makeTarget().
        if (!eglChooseConfig(display_.dpy, cfgAttrs, &cfg, 1, &n) || n < 1) {
            const EGLint anyAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            if (!eglChooseConfig(display_.dpy, anyAttrs, &cfg, 1, &n) || n < 1) cfg = nullptr;
        }
        const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        context_.dpy = display_.dpy;
        context_.ctx = eglCreateContext(display_.dpy, cfg, EGL_NO_CONTEXT, ctxAttrs);
        if (context_.ctx == EGL_NO_CONTEXT) {
            logError("render: EGL cannot make an OpenGL 3.3 core context");
            return false;
        }
        if (!eglMakeCurrent(display_.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, context_.ctx)) {
            logError("render: EGL cannot make the context current without a surface");
            return false;
        }
        // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. It
        // asks the current context, hence its place after eglMakeCurrent.
        if (epoxy_gl_version() < 33) {
            logError("render: OpenGL " + std::to_string(epoxy_gl_version()) + " is below 3.3");
            return false;
        }
        gl::setGeneration(gl::nextGeneration());
        logInfo(std::string("render: offscreen ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return makeTarget();
    }
    // The body runs before the members are destroyed, so the GL objects go while the context still
    // exists and the generation is still set. Only then do context_ and display_ follow, in that
    // order.
    ~OffscreenBackend() override {
        color_.reset();
        depth_.reset();
        fbo_.reset();
        gl::setGeneration(0);
    }
    bool hasGl() const override { return true; }
    void bindScreen() override { glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get()); }
    void size(int& w, int& h) override { w = w_, h = h_; }
    // Nothing is shown, but the frame still ends here as a window's swap ends
    // it: without this the software rasteriser queues frame after frame (its
    // memory grows by megabytes a frame and frames finish in clumps).
    void swap() override { glFinish(); }

private:
    bool makeTarget() {
        fbo_ = gl::makeFramebuffer();
        color_ = gl::makeRenderbuffer();
        depth_ = gl::makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        // Depth only, as in render textures: nothing draws with stencil.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logError("render: the offscreen framebuffer is incomplete");
            return false;
        }
        return true;
    }

    int w_ = 1, h_ = 1;
    // Declared first so they are destroyed last.
    EglDisplay display_;
    EglContext context_;
    gl::Framebuffer fbo_;
    gl::Renderbuffer color_, depth_;
};

// ---- window ----

class WindowBackend final : public Backend {
public:
    // videoStarted_, window_ and context_ record how far this got, and the destructor undoes just
    // those steps, so the early returns need no clean-up of their own.
    bool init(int w, int h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError(std::string("render: SDL video does not start: ") + SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        // The attributes must be set before SDL_CreateWindow, which picks the window's pixel
        // format by them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("Glebarrow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, w),
                                   std::max(1, h), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            logError(std::string("render: cannot open a window: ") + SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            logError(std::string("render: cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(1);
        gl::setGeneration(gl::nextGeneration());
        return true;
    }
    // The context goes before its window, and both before the video subsystem. SDL counts
    // subsystem starts, so only a start that succeeded here is given back.
    ~WindowBackend() override {
        gl::setGeneration(0);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool hasGl() const override { return true; }
    void bindScreen() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
    // In pixels, not window units: on a high-DPI screen at twice the scale an 800 x 600 window can
    // have a drawable of 1600 x 1200. The window is resizable, so the answer can change between
    // frames.
    void size(int& w, int& h) override { SDL_GL_GetDrawableSize(window_, &w, &h); }
    void swap() override { SDL_GL_SwapWindow(window_); }
    void* windowHandle() override { return window_; }
    void* contextHandle() override { return context_; }

private:
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace

namespace {
// The size of the screen a target in front of it follows; false (and the
// screen bound instead) when the target failed or the screen has no size.
bool targetSize(Backend& screen, bool failed, int& w, int& h) {
    screen.size(w, h);
    // w and h are filled in either way. A size of 0 is not remembered as a failure, so the target
    // is used again once the screen has a size.
    if (!failed && w > 0 && h > 0) return true;
    screen.bindScreen();
    return false;
}

// After making a target's framebuffer: false (logged, the screen bound) when it is not complete.
bool targetComplete(Backend& screen, const std::string& what) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    logWarning("render: no " + what + "; drawing without it");
    screen.bindScreen();
    return false;
}
}  // namespace

void MultisampleScreen::bindScreen() {
    int w = 0, h = 0;
    if (!targetSize(screen_, failed_, w, h)) return;
    // Made on the first bind and again when the screen changes size, say from 1280 x 720 to 1920 x
    // 1080; w_ and h_ are the size of the target now held. New storage has undefined contents
    // until it is cleared.
    if (!fbo_ || w != w_ || h != h_) {
        fbo_ = gl::makeFramebuffer();
        color_ = gl::makeRenderbuffer();
        depth_ = gl::makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
        if (!targetComplete(screen_, std::to_string(samples_) + "x multisampled target")) {
            // Later binds then go straight to the screen instead of trying, and logging, again
            // each frame.
            failed_ = true;
            fbo_.reset();
            return;
        }
        w_ = w, h_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
}

// Averages the samples into the screen behind and leaves that screen bound. False means there is
// no target to copy from, and nothing was bound or changed.
bool MultisampleScreen::resolve() {
    if (failed_ || !fbo_) return false;
    screen_.bindScreen();
    // The screen behind may be framebuffer 0 or an object of its own, so its name is read back
    // from GL after binding it.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    // The scissor test cuts blits too and would leave part of the screen old. It stays off
    // afterwards.
    glDisable(GL_SCISSOR_TEST);
    // A blit that resolves samples cannot scale, hence the equal rectangles. Only colour is
    // copied; the screen's depth is untouched.
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    screen_.bindScreen();
    return true;
}

// Once the target has failed, the screen's own size is given, because bindScreen() then binds that
// screen directly.
void PictureScreen::size(int& width, int& height) {
    screen_.size(width, height);
    if (!failed_) scaledSize(width, height, scale_, width, height);
}

void PictureScreen::bindScreen() {
    int w = 0, h = 0;
    size(w, h);
    if (failed_ || w <= 0 || h <= 0) {
        screen_.bindScreen();
        return;
    }
    if (!fbo_ || w != w_ || h != h_) {
        fbo_ = gl::makeFramebuffer();
        color_ = gl::makeTexture();
        depth_ = gl::makeRenderbuffer();
        glBindTexture(GL_TEXTURE_2D, color_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter wants mipmaps, and with level 0 alone the texture would be
        // incomplete. Linear filtering smooths the picture when it is stretched, and clamping
        // keeps its edges from blending with the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
        if (!targetComplete(screen_, "picture target for the scaled 3D picture")) {
            failed_ = true;
            fbo_.reset();
            return;
        }
        w_ = w, h_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
}

std::unique_ptr<Backend> makeNoneBackend(int w, int h) { return std::make_unique<NoneBackend>(w, h); }

// Falls back from window to offscreen to none, so the result is never null, and a GL backend is
// returned only after its init() succeeded.
std::unique_ptr<Backend> makeBackend(const AppConfig& config) {
    RenderBackend want = config.render;
    if (want == RenderBackend::Window) {
        // After a failed init(), w is destroyed at the end of this block, so SDL is shut down and
        // its setGeneration(0) has run before the offscreen backend sets a generation of its own.
        auto w = std::make_unique<WindowBackend>();
        if (w->init(config.width, config.height)) return w;
        logError("render: no window; rendering offscreen instead");
        want = RenderBackend::Offscreen;
    }
    if (want == RenderBackend::Offscreen) {
        auto o = std::make_unique<OffscreenBackend>();
        if (o->init(config.width, config.height)) return o;
        o.reset();
        logError("render: no offscreen GL; nothing will be drawn");
    }
    return makeNoneBackend(config.width, config.height);
}

}  // namespace glb::render
