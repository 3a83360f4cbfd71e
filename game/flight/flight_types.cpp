/*
 * Ties each component class of the flight scene to the string scenes know it by, so that the
 * string and not the C++ class name is the link: AeroplaneFlightModel, for example, goes by
 * "AeroplaneController", and renaming the class leaves scenes alone while changing the string does
 * not.
 */
#include "game/flight/flight_types.h"

#include "engine/core/registry.h"
#include "game/flight/clouds.h"
#include "game/flight/flight_camera.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "game/flight/instruments.h"
#include "game/flight/plane_controls.h"

namespace glb {

void registerFlightTypes() {
    Registry& r = Registry::global();
    r.add<FlightLevelController>("Gamemanagermain");
    r.add<ThrottleDropOnFail>("levelbaseobjects");
    r.add<PlaneSpawn>("planposition");
    r.add<ControlWidgets>("powerupscript");
    r.add<BoosterButton>("LongPressEventTriggerHeightU");
    r.add<DirectionButtons>("Longleftrightpressed");
    r.add<TaxiPlaneProps>("planactives");
    r.add<AeroplaneFlightModel>("AeroplaneController");
    r.add<AeroplaneInput>("AeroplaneUserControl4Axis");
    r.add<LandingGear>("LandingGear");
    r.add<TiltAxis>("TiltInput");
    r.add<ThrottleAxis>("InputAxisScrollbar");
    r.add<EngineFlame>("JetParticleEffectMAIN");
    r.add<BriefingTyper>("Typetext");
    r.add<SpeedDial>("Speedometer");
    r.add<SpeedArrow>("Speedometerx");
    r.add<AltitudeReadout>("altitudevalue");
    r.add<FanSpinner>("fanrotat");
    r.add<PropellerSpinner>("fanrotat_small");
    r.add<MinimapMarkersSwitch>("MINIMAPONOFF");
    // The level 5 switch has its own entry although it shares its fields and its delt operation
    // with the switch above.
    r.add<MinimapMarkersSwitchLevel5>("MINIMAPONOFFlvl5");
    r.add<MinimapPlaneFollow>("MinimapPlayers");
    r.add<FlightCamera>("FlightCamera");
    r.add<CloudControls>("transparency");
    r.add<CloudSet>("visibility");
}

}  // namespace glb
