// goalgate: keeps a level's goal zone closed until the player has passed every
// ring of the level, so that flying the shortest way into the goal does not
// win a mission whose task is its rings.
//
// The gate sits beside the goal with a trigger volume of its own round it.
// Each frame the goal zone's object is on exactly while "CheckPointCounter"
// has reached `rings` (the counter starts from 0 when play is pressed and only
// grows, so once open the goal stays open). While the player's aeroplane is
// inside the closed goal, the controller's "hit the waypoints" hint
// (`hitwaypointstxt`) is up; it goes when the aeroplane leaves or the goal
// opens. The race opponent is not held back: it entering the gate's volume
// opens the goal for good, so the opponent reaching it first still loses the
// race (the goal, switched on round it, sees it enter).
//
// A landing gate (`landing`) also keeps the goal closed, each physics step,
// to a player's aeroplane coming in so hard that it would break on touching
// down (its hardlanding limits): diving at the strip or the deck is a crash,
// not a landing. The closed marker and the hint only ever speak of the rings.
// Once the mission has ended the goal stays as it was (its finish camera is
// under it).
#pragma once

#include "engine/core/core.h"

namespace glb {

class Collider;

class GoalGate : public Behaviour {
public:
    Ref<SceneObject> goal;    // the object holding the goal zone
    Ref<SceneObject> closed;  // optional: shown while the goal is closed (its marker)
    int rings = 0;            // the level's ring count
    bool landing = false;     // the goal is a landing: closed to an arrival too hard to land

    static void describe(Schema<GoalGate>& s);

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    bool open() const;
    bool ringsDone() const;
    bool playerInside() const { return playerInside_; }

private:
    void update();
    bool playerInside_ = false;
    bool opponentArrived_ = false;
    bool hinted_ = false;  // the hint is up because of this gate
    bool tooHard_ = false;  // the player's aeroplane is coming in too hard to land
};

}  // namespace glb
