/*
 * Registers the ad components under names that differ from their classes: AdController, for one,
 * is found as "AdsManager".
 */
#include "game/ads/ads_types.h"

#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_startup.h"

namespace glb {

void registerAdsTypes() {
    Registry& r = Registry::global();
    r.add<AdController>("AdsManager");
    r.add<AdStartup>("adInitialize");
    r.add<AppOpenAdOnResume>("ResumeAdScript");
    r.add<AdTestPanel>("testadscallingz");
}

}  // namespace glb
