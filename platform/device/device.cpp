/*
 * Carries out device requests on the desktop through SDL and the engine, emitting a trace event
 * for each when tracing is on. While SDL video is down, an address is only logged and a shared
 * text stays in the object's own copy. A share also starts a notice, which update() counts down
 * and notice() stops returning once its time is spent.
 */
#include "platform/device/device.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace glb {

namespace {
bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void DesktopDevice::openUrl(std::string_view url) {
    std::string u(url);
    // Emitted before the checks below, so an empty or merely logged address is traced too.
    if (trace::enabled()) trace::emit("url", {{"url", u}});
    if (u.empty()) {
        logError("device: open address called with an empty address");
        return;
    }
    if (!videoUp()) {
        logInfo("device: would open " + u);
        return;
    }
    if (SDL_OpenURL(u.c_str()) != 0) logWarning(std::string("device: could not open the address: ") + SDL_GetError());
}

void DesktopDevice::quit() {
    if (trace::enabled()) trace::emit("quit", {{"by", "device"}});
    Engine::get().requestQuit();
}

void DesktopDevice::share(const ShareRequest& r) {
    if (trace::enabled())
        trace::emit("share", {{"subject", r.subject},
                              {"text", r.text},
                              {"chooser", r.chooserTitle},
                              {"type", r.mimeType}});
    clipboard_ = r.text;
    if (videoUp() && SDL_SetClipboardText(r.text.c_str()) != 0)
        logWarning(std::string("device: could not set the clipboard: ") + SDL_GetError());
    // A new share replaces a notice still running and restarts the full time.
    notice_ = {r.chooserTitle.empty() ? "Copied to the clipboard" : r.chooserTitle + ": copied to the clipboard",
               kNoticeSeconds};
}

std::optional<DeviceNotice> DesktopDevice::notice() const {
    if (notice_.secondsLeft <= 0) return std::nullopt;
    return notice_;
}

void DesktopDevice::update(float dt) {
    if (notice_.secondsLeft > 0) notice_.secondsLeft -= dt;
}

}  // namespace glb
