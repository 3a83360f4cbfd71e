/*
 * Enters ShareButton as "SHAREIT" and ScreenCapture under its own name in the global registry.
 */
#include "game/share/share_types.h"

#include "engine/core/registry.h"
#include "game/share/screen_capture.h"
#include "game/share/share_button.h"

namespace glb {

void registerShareTypes() {
    Registry& r = Registry::global();
    r.add<ShareButton>("SHAREIT");
    r.add<ScreenCapture>("ScreenCapture");
}

}  // namespace glb
