/*
 * Connects the farm driving and camera classes to their scene names. The strings must match the
 * scenes exactly, including their uneven capitals.
 */
#include "game/farming/drive_types.h"

#include "engine/core/registry.h"
#include "game/farming/camera_follow.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"

namespace glb {

void registerFarmDriveTypes() {
    Registry& r = Registry::global();
    r.add<TractorDrive>("TractorControlFLAT");
    r.add<HarvesterDrive>("HarvesterControlFlat");
    r.add<SteeringWheel>("SteeringScriptCS");
    // The three chase components share chaseStep but stay separate types, each with its own
    // defaults and name.
    r.add<ViewpointChaseCamera>("SmoothFollow");
    r.add<MenuChaseCamera>("RMCSmoothFollow");
    r.add<FrameChaseCamera>("camsmoothfollow");
    r.add<TargetFacer>("RMCSmoothFollowGP");
    r.add<TargetCircler>("Cameramove");
    r.add<BriefCameraFacer>("CAMERALOOKATT");
    r.add<PlaneFacer>("LOOKINGON");
    r.add<PlayerPlaneFacer>("LOOKINGONplayer");
    r.add<TaggedTargetFacer>("lookscript");
}

}  // namespace glb
