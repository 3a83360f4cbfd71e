#include "game/ads/ads_types.h"

#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_startup.h"
#include "game/frontend/crosspromo_panels.h"
#include "game/frontend/rewards_screens.h"

namespace glb {

void registerAdsTypes() {
    Registry& r = Registry::global();
    r.add<AdsManager>("AdsManager");
    r.add<adInitialize>("adInitialize");
    r.add<ResumeAdScript>("ResumeAdScript");
    r.add<testadscallingz>("testadscallingz");
    registerRewardsTypes();
    registerCrossPromoTypes();
}

}  // namespace glb
