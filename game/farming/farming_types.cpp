/*
 * Enters the component types of the farm scenes into the global registry, each under a fixed
 * string name. One call does the work: it goes through the vehicles, cameras, level control, field
 * work and props, and ends by handing over to the script actions. A new component needs its own
 * line here as well as its class, since this call registers nothing it does not list.
 */
#include "game/farming/farming_types.h"

#include "engine/core/registry.h"
#include "game/farming/camera_follow.h"
#include "game/farming/farm_script.h"
#include "game/farming/field_work.h"
#include "game/farming/level_controller.h"
#include "game/farming/level_setup.h"
#include "game/farming/props_characters.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"

namespace glb {

void registerFarmingTypes() {
    Registry& r = Registry::global();
    // The string is the registered name and need not resemble the C++ class: MenuChaseCamera goes
    // in as RMCSmoothFollow. A class can be renamed by changing the template argument alone, while
    // the string has to stay the same for anything that asks for the type by name.
    r.add<TractorDrive>("TractorControlFLAT");
    r.add<HarvesterDrive>("HarvesterControlFlat");
    r.add<SteeringWheel>("SteeringScriptCS");
    r.add<ViewpointChaseCamera>("SmoothFollow");
    r.add<MenuChaseCamera>("RMCSmoothFollow");
    r.add<FrameChaseCamera>("camsmoothfollow");
    r.add<TargetFacer>("RMCSmoothFollowGP");
    r.add<TargetCircler>("Cameramove");
    r.add<BriefCameraFacer>("CAMERALOOKATT");
    r.add<PlaneFacer>("LOOKINGON");
    r.add<PlayerPlaneFacer>("LOOKINGONplayer");
    r.add<TaggedTargetFacer>("lookscript");
    r.add<FarmLevelController>("gameScript");
    r.add<BackKeyPause>("clicksPlay");
    r.add<VehiclePlacer>("Level2Enable");
    r.add<ToolRoute>("toolCheckPointHome");
    r.add<CottonSwitch>("activnow");
    r.add<CropSwitch>("activnowcotton");
    r.add<PhaseMarkers>("Beforeaftercheck");
    r.add<RouteMarkerRemover>("destroyedcheckpoint");
    r.add<GuideArrow>("lookarrow");
    r.add<PloughCounter>("sprayColliderScript");
    r.add<CropCounter>("fasalColliderScript");
    r.add<SoilCubeCounter>("hallcolliderscript");
    r.add<SoilParticles>("KhetCollisionScript");
    r.add<FieldLook>("landscapetexture");
    r.add<GroundPainter>("Hall");
    r.add<PieceRemover>("Hallnew");
    r.add<DestroyOnContact>("destroyingscriptt");
    r.add<TimedHint>("handactivee");
    r.add<TrolleyPour>("Particlecollision");
    r.add<CheckPointFinish>("TractorColliderwithHall");
    r.add<TractorFinish>("LightWithTractor");
    r.add<CircleWalker>("CharacterMove");
    r.add<PacingWalker>("CharacterMove1");
    r.add<FleeingRunner>("babyrun");
    r.add<RevealCheckpoint>("checkinout");
    r.add<RevealedObject>("leaderchech");
    r.add<TimedSpawner>("instat");
    r.add<CopySpawner>("instantiattt");
    registerFarmScriptActions();
}

}  // namespace glb
