#include "game/flight/missions/goal_gate.h"

#include "engine/physics/collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/flight/flight_controller.h"
#include "game/flight/missions/mission_tags.h"

namespace glb {

void GoalGate::describe(Schema<GoalGate>& s) {
    s.field("goal", &GoalGate::goal).required().field("closed", &GoalGate::closed).field("rings", &GoalGate::rings);
}

bool GoalGate::open() const { return opponentArrived_ || prefs::get(keys::CheckPointCounter) >= rings; }

void GoalGate::onStart() { update(); }

void GoalGate::onFrame() { update(); }

void GoalGate::update() {
    const bool isOpen = open();
    if (goal && goal->activeSelf() != isOpen) goal->setActive(isOpen);
    if (closed && closed->activeSelf() == isOpen) closed->setActive(!isOpen);
    const bool hint = !isOpen && playerInside_;
    if (hint == hinted_) return;
    hinted_ = hint;
    if (FlightLevelController* gm = FlightLevelController::Instance()) setShown(gm->hitwaypointstxt, hint);
}

void GoalGate::onTriggerEnter(Collider& other) {
    if (mission_tags::carries(other, mission_tags::opponent)) opponentArrived_ = true;
    if (mission_tags::carries(other, mission_tags::player)) playerInside_ = true;
    update();
}

// A fresh enter is not sent for an aeroplane that was already inside when the
// gate started, so the stay also says it is there.
void GoalGate::onTriggerStay(Collider& other) {
    if (!playerInside_ && mission_tags::carries(other, mission_tags::player)) {
        playerInside_ = true;
        update();
    }
}

void GoalGate::onTriggerExit(Collider& other) {
    if (!mission_tags::carries(other, mission_tags::player)) return;
    playerInside_ = false;
    update();
}

}  // namespace glb
