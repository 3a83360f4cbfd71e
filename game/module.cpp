#include "game/module.h"

#include "game/ads/ads_types.h"
#include "game/core/core_types.h"
#include "game/farming/drive_types.h"
#include "game/farming/level_types.h"
#include "game/frontend/hub_types.h"
#include "game/frontend/menu_types.h"
#include "game/frontend/second_menu.h"

namespace glb {

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreTypes();
#if defined(GLB_GAME_SCREENS)
    registerAdsTypes();
    registerHubTypes();
    registerMenuTypes();
    registerSecondMenuTypes();
    registerFarmDriveTypes();
    registerFarmLevelTypes();
#endif
}

}  // namespace glb
