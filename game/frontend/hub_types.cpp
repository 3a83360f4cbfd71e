/*
 * Ties nine component classes to string names in the global Registry; the strings are the keys, so
 * renaming a class leaves them unchanged.
 */
#include "game/frontend/hub_types.h"

#include "engine/core/registry.h"
#include "game/frontend/hub_camera.h"
#include "game/frontend/livery_textures.h"
#include "game/frontend/pilot_select.h"
#include "game/frontend/plane_selection.h"
#include "game/frontend/showroom_stats.h"

namespace glb {

void registerHubTypes() {
    Registry& r = Registry::global();
    r.add<ShowroomCamera>("CameraClass");
    r.add<PlanePanel>("planeselection");
    r.add<PilotPicker>("selectpilot");
    r.add<ShowroomLivery>("changetexture");
    // The numbered names are separate keys for separate classes, not versions of one type.
    r.add<SharedMaterialLivery>("changetexture1");
    r.add<FourMaterialLivery>("changetexture2");
    r.add<TwoMaterialLivery>("changetexture3");
    r.add<SixMaterialLivery>("changetexture4");
    r.add<PlaneStatBars>("speedcontroller");
}

}  // namespace glb
