#include "game/flight/missions/mission_hints.h"

#include "engine/physics/collider.h"
#include "game/flight/flight_controller.h"
#include "game/flight/missions/mission_tags.h"

namespace glb {

namespace {

using Picture = Ref<SceneObject> FlightLevelController::*;

// Switches some of the controller's pictures (nothing without a controller).
void setPictures(const Behaviour& self, std::initializer_list<Picture> pictures, bool on) {
    FlightLevelController* gm = FlightLevelController::Instance();
    if (!gm) return;
    for (Picture p : pictures) self.setShown(gm->*p, on);
}

bool isPlayer(const Collider& c) { return mission_tags::carries(c, mission_tags::player); }

}  // namespace

void SlowDownZone::describe(Schema<SlowDownZone>& s) {
    s.field("timerspeed", &SlowDownZone::timerspeed).field("planeairportnear", &SlowDownZone::planeairportnear);
}

void SlowDownZone::onStart() { setPictures(*this, {&FlightLevelController::speedslowimgtxt}, false); }

void SlowDownZone::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    setPictures(*this, {&FlightLevelController::speedslowimgtxt, &FlightLevelController::particlesengine}, true);
    logInfo("speed slow kero");
}

void SlowDownZone::onTriggerExit(Collider& other) {
    if (isPlayer(other)) setPictures(*this, {&FlightLevelController::speedslowimgtxt}, false);
}

void HintsEndZone::describe(Schema<HintsEndZone>&) {}

// The tilt-back and throttle-hand pictures are the controller's take-off
// hint steps, shown one at a time; the zone does not put them up at the start
// as well (three hints at once, and "tilt back" in every scheme), it only
// takes them down when the aeroplane gets here.
void HintsEndZone::onStart() { setPictures(*this, {&FlightLevelController::particlesengine}, false); }

void HintsEndZone::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    setPictures(*this,
                {&FlightLevelController::tiltbackimgtxt, &FlightLevelController::trottlehandupsimg,
                 &FlightLevelController::particlesengine},
                false);
}

void WaypointHintZone::describe(Schema<WaypointHintZone>&) {}

void WaypointHintZone::onTriggerEnter(Collider&) { setPictures(*this, {&FlightLevelController::hitwaypointstxt}, true); }

void WaypointHintZone::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    setPictures(*this, {&FlightLevelController::hitwaypointstxt}, false);
    logInfo("hit hit");
}

void TakeOffZone::describe(Schema<TakeOffZone>& s) { s.field("planeairportnear", &TakeOffZone::planeairportnear); }

void TakeOffZone::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    setPictures(*this, {&FlightLevelController::trotlespeedupimg}, false);
    setPictures(*this, {&FlightLevelController::particlesengine}, true);
}

}  // namespace glb
