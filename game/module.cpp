/*
 * Runs the registration function of each game area in a fixed order, and makes any call after the
 * first return without effect.
 */
#include "game/module.h"

#include "game/ads/ads_types.h"
#include "game/core/core_types.h"
#include "game/effects/effects_types.h"
#include "game/farming/farming_types.h"
#include "game/flight/flight_types.h"
#include "game/flight/missions/missions_types.h"
#include "game/frontend/frontend_types.h"
#include "game/racing/racing_types.h"
#include "game/share/share_types.h"

namespace glb {

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made while they are running also returns at once.
    done = true;
    registerCoreTypes();
    registerAdsTypes();
    registerFrontendTypes();
    registerFarmingTypes();
    registerShareTypes();
    registerEffectsTypes();
    registerFlightTypes();
    registerFlightMissionTypes();
    registerRacingTypes();
}

}  // namespace glb
