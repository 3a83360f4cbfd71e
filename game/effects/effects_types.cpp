/*
 * Binds the effect classes to the names scenes store; a class can be renamed freely, but changing
 * a string breaks that link.
 */
#include "game/effects/effects_types.h"

#include "engine/core/registry.h"
#include "game/effects/fades.h"

namespace glb {

void registerEffectsTypes() {
    Registry& r = Registry::global();
    r.add<ScreenFader>("Fading");
    r.add<DelayedFadeIn>("fadin");
    r.add<FadeOutPicture>("fadout");
    r.add<BlackPageFade>("black");
    r.add<BlackPageInOut>("fade_inout");
    r.add<LoadingBarLoop>("imageColor");
}

}  // namespace glb
