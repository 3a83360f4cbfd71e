/*
 * Works out whether a level's goal may be open and switches the goal, its closed marker and the
 * hint to match. The trigger handlers only record who has arrived or is inside, and the physics
 * step records whether a landing would be too hard. All of them end in update(), which compares
 * each object with its wanted state and touches it only on a difference.
 */
#include "game/flight/missions/goal_gate.h"

#include "engine/physics/collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/flight/flight_controller.h"
#include "game/flight/missions/hard_landing.h"
#include "game/flight/missions/mission_tags.h"

namespace glb {

void GoalGate::describe(Schema<GoalGate>& s) {
    s.field("goal", &GoalGate::goal)
        .required()
        .field("closed", &GoalGate::closed)
        .field("rings", &GoalGate::rings)
        .field("landing", &GoalGate::landing);
}

// With `rings` at 5 a counter of 4 keeps the goal closed and 5 opens it; with the default 0, a
// counter of 0 already passes.
bool GoalGate::ringsDone() const { return opponentArrived_ || prefs::get(keys::CheckPointCounter) >= rings; }

bool GoalGate::open() const { return ringsDone() && !tooHard_; }

void GoalGate::onStart() { update(); }

void GoalGate::onPhysicsStep() {
    // Returning here leaves tooHard_ at its last value, which is what freezes a landing goal once
    // the mission is closed.
    if (!landing || prefs::get(keys::onetimecaling) != "yes") return;
    const FlightLevelController* gm = FlightLevelController::present() ? FlightLevelController::Instance() : nullptr;
    SceneObject* plane = gm ? gm->chosenPlane() : nullptr;
    const HardLanding* limits = plane && plane->activeInHierarchy() ? plane->getComponent<HardLanding>() : nullptr;
    // From anywhere in the volume the aeroplane may still fall its whole height.
    const BoxCollider* box = object().getComponent<BoxCollider>();
    // A box 10 high under a vertical scale of 2 gives a drop of 20. Without an active aeroplane
    // carrying HardLanding the arrival counts as not too hard.
    tooHard_ = limits && limits->wouldBreakNow(box ? box->size().y * object().transform().lossyScale().y : 0.f);
    update();
}

void GoalGate::onFrame() { update(); }

void GoalGate::update() {
    const bool isOpen = open();
    if (goal && goal->activeSelf() != isOpen) goal->setActive(isOpen);
    const bool ringsOpen = ringsDone();
    if (closed && closed->activeSelf() == ringsOpen) closed->setActive(!ringsOpen);
    const bool hint = !ringsOpen && playerInside_;
    // Writing the hint only on a change keeps this gate from overriding, frame after frame, the
    // same picture that WaypointHintZone switches.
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
    // If another part of the aeroplane is still inside, its next stay sets the flag again.
    playerInside_ = false;
    update();
}

}  // namespace glb
