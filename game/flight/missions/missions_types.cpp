/*
 * Ties the flight missions' component classes to the names that scenes use for them. A single call
 * adds them all to the global registry, and the entries do not depend on each other's order. The
 * string is the link to the scenes, so a class can be renamed freely while its string has to stay
 * as spelled.
 */
#include "game/flight/missions/missions_types.h"

#include "engine/core/registry.h"
#include "game/flight/missions/airfield_props.h"
#include "game/flight/missions/cutscenes.h"
#include "game/flight/missions/goal_gate.h"
#include "game/flight/missions/hard_landing.h"
#include "game/flight/missions/mission_hints.h"
#include "game/flight/missions/mission_triggers.h"
#include "game/flight/missions/mission_zones.h"

namespace glb {

// A new mission component needs its header included above and one line here, under a string no
// other type uses.
void registerFlightMissionTypes() {
    Registry& r = Registry::global();
    // Lights, weather and small animators.
    r.add<LightSwitch>("LightSwitch");
    r.add<FlashingLights>("lightstimer");
    r.add<BlinkingLight>("lightstimerusing");
    r.add<RainCycle>("rainonoff");
    r.add<SlidingProp>("TOGGLINGBACKANDFORTH");
    r.add<SwingingProp>("rotatingledder");
    r.add<SpinningProp>("rotationsss");
    r.add<ProgressSlider>("sliderr");
    r.add<TimedSwitchOff>("enabledisabled");
    r.add<QuickSwitchOff>("diabledon");
    r.add<LevelNumberCaption>("clicktoenabled");
    r.add<WaypointMarker>("Waypoint");
    // Cameras and cut-scenes.
    r.add<WaypointCamera>("lerp_cam");
    // Three camera classes share the stem "lerp_cam"; the ending of the string alone tells them
    // apart.
    r.add<IntroCamera>("lerp_camDemo");
    r.add<GearCameras>("lerp_cam1");
    r.add<FinishCamera>("camerafollowfinal");
    r.add<PauseZone>("activatelerpcam");
    r.add<SmokeTrails>("trailchecks");
    r.add<ResultAnimation>("completeanim");
    r.add<PathFlight>("onenabledisablescript");
    r.add<ShowLater>("onstarttt");
    r.add<HideAfterIntro>("introo");
    // Differs from the entry above only by two more letters "o", yet it names a separate class.
    r.add<HideAfterIntroToo>("introooo");
    r.add<FootPatrol>("waypointhandle");
    r.add<WaypointMover>("moveGO");
    r.add<OrbitCamera>("rotateskip");
    r.add<LevelLogo>("startinstruction");
    r.add<ExhaustSmoke>("smokeParticles");
    // How a mission ends.
    r.add<GoalZone>("trigerlevelcomplte");
    // This type and the next two form one chain through stored keys: TargetHit signals,
    // AeroplaneEndings ends the celebration, TargetMissionFinish completes the mission.
    r.add<TargetMissionFinish>("trigerlevel3");
    r.add<TargetHit>("fire_level3");
    r.add<AeroplaneEndings>("firecollide");
    r.add<CrashOnEnemy>("oncollsionenterfail");
    r.add<HardLanding>("hardlanding");
    r.add<LowAltitudeZone>("trigerlowalitude");
    r.add<GoalGate>("goalgate");
    r.add<FireOut>("ParticleSystemDestroyer");
    // Hint zones.
    r.add<SlowDownZone>("trigerforspeedslow");
    r.add<HintsEndZone>("trigerpopups");
    r.add<WaypointHintZone>("trigerrhitt");
    r.add<TakeOffZone>("trigerstart");
    // Checkpoints, zones and mission props.
    r.add<Checkpoint>("checkpoint");
    r.add<RingParticles>("camparticles");
    r.add<MarkerZone>("trigerenter");
    r.add<TestZone>("triggerrrrrrtetttstt");
    // Not to be confused with "collisionsdetect" below, which clears the ending signal instead of
    // logging.
    r.add<CollisionLogger>("collision");
    r.add<EndingReset>("collisionsdetect");
    r.add<Bomb>("oncollisionbomb");
    r.add<WreckPart>("bigshipdestroyed");
    r.add<HomingIntroObject>("DEMO_MIsion6");
}

}  // namespace glb
