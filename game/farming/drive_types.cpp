#include "game/farming/drive_types.h"

#include "engine/core/registry.h"
#include "game/farming/camera_follow.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"

namespace glb {

void registerFarmDriveTypes() {
    Registry& r = Registry::global();
    r.add<TractorControlFLAT>("TractorControlFLAT");
    r.add<HarvesterControlFlat>("HarvesterControlFlat");
    r.add<SteeringScriptCS>("SteeringScriptCS");
    r.add<SmoothFollow>("SmoothFollow");
    r.add<RMCSmoothFollow>("RMCSmoothFollow");
    r.add<camsmoothfollow>("camsmoothfollow");
    r.add<RMCSmoothFollowGP>("RMCSmoothFollowGP");
    r.add<Cameramove>("Cameramove");
    r.add<CAMERALOOKATT>("CAMERALOOKATT");
    r.add<LOOKINGON>("LOOKINGON");
    r.add<LOOKINGONplayer>("LOOKINGONplayer");
    r.add<lookscript>("lookscript");
}

}  // namespace glb
