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
    r.add<CameraClass>("CameraClass");
    r.add<planeselection>("planeselection");
    r.add<selectpilot>("selectpilot");
    r.add<changetexture>("changetexture");
    r.add<changetexture1>("changetexture1");
    r.add<changetexture2>("changetexture2");
    r.add<changetexture3>("changetexture3");
    r.add<changetexture4>("changetexture4");
    r.add<speedcontroller>("speedcontroller");
}

}  // namespace glb
