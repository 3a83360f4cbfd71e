// The farm bot: plays a drivable farm scene the way a player does, through
// the pedals and the steering wheel on the screen only.
//
// What it reads, as a player reads the screen: where the HUD's controls are
// ("Canvas/Controls/Accelerator", "Brake", "Steer"), the player's vehicle
// (the active object tagged "Player"), its position, heading and speed, the
// steering wheel's turn, the goals the level shows (active objects tagged
// "tool", "CheckPoint", "chechs", "notifier", "parkk", "home", the field's
// pieces, water tagged "failedparking" to keep away from) and the level's
// phase ("allfollow", which the HUD's arrow and markers follow).
//
// What it does: each frame, before the input layer reads its events, it
// injects touches: one finger held on a pedal (accelerator to go, none to
// coast, brake to slow down or back up) and one finger held on the steering
// wheel, moved round the wheel's centre until the wheel shows the turn the
// bot wants. It never calls the vehicle's operations or moves a body.
//
// What it drives to: in a route level the checkpoints in scene
// order, the "notifier", then "home"; in a tool level the "tool", the field's
// first "CheckPoint", the field's pieces until the level reports the field
// done, then the way home's checkpoints, "parkk" and "home"; in a parking
// level "home". In a stand-alone scene (no level controller) it stops in each
// checkpoint until the scene moves on (at most 10 s), works the field, then
// drives into the LightWithTractor finish once it shows.
//
// How it drives: it plans forward paths of arcs and lines (paths.h) to the
// next goal (round any water), follows them by pure pursuit, replans when it
// drifts off, and backs up with the wheel turned the other way when it is
// stuck. A bay it cannot drive into forwards (it opens back towards a
// narrow lane) it backs into: it plans the way out of the bay (straight
// out, one arc, a short straight) and a clear forward drive to where that
// way ends, drives there, stops, and follows the way out backwards with the
// brake held (which backs the vehicle up), the wheel turned as the back of
// the vehicle must go. A field is swept in lanes along its long side, the nearest lane
// next, then piece by piece until the level reports the field done. Goals
// turned to face a way through (gates, bays, tools) are driven through along
// that way, lined up 12 m before; paths keep clear of water and of anything
// solid that stands still (fences, walls, trees, poles, parked vehicles).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/play/bots/paths.h"

namespace glb {
class FarmVehicle;
class RigidBody;
class SteeringWheel;
class WheelCollider;
}  // namespace glb

namespace glb::bot {

// The screen position (UI space, bottom-left origin) of an element laid out
// now, or false when it is not on screen or something else covers its centre.
bool elementCentre(SceneObject& element, Vec2& uiPoint, std::string* why = nullptr);
// A tap on the element's centre (down in the next frame, up in the one after),
// with finger `finger`. False (with the reason) when it cannot be reached.
bool tapElement(SceneObject& element, int finger, std::string* why = nullptr);

struct BotOptions {
    float cruise = 7.f;          // m/s on straight ground
    float slow = 3.5f;           // m/s in tight turns; the planned turns fit the wheel lock at this speed
    int settleFrames = 75;       // frames to wait in a new scene (the vehicle is placed again after 1 s)
    bool verbose = false;        // log each goal and replan
    // The shortcut driver: straight at every goal it can see ("home", "parkk",
    // the "notifier", the "tool"), never along the route or over the field. A
    // level it can win has a shortcut.
    bool shortcut = false;
    // Forwards only: never backs into a bay nor backs up when stuck. A bay it
    // can park in that way does not need the reverse its level asks for.
    bool forwardOnly = false;
};

class FarmBot : public Subsystem {
public:
    explicit FarmBot(BotOptions options = {});
    ~FarmBot() override;

    void beginFrame() override;
    void present() override;

    // Off: the bot lets go of every control and only watches.
    void setDriving(bool on) { driving_ = on; }
    bool isDriving() const { return driving_; }

    // What it is doing: "wait", "tool", "route", "field", "home", "parking",
    // "finish", "shortcut", "done" (the level's completed panel is up), "failed", "idle".
    const std::string& phase() const { return phase_; }
    int framesInPhase() const { return framesInPhase_; }

    // A window screenshot to take when the phase is first reached and has
    // lasted a moment ("field": half way through the field's lanes), or, for
    // "near@X,Z", once the vehicle is within 4 m of that place.
    void addShot(std::string phase, std::string path);
    const std::vector<std::string>& shotsTaken() const { return shotsTaken_; }

    // Metres driven and paths planned over the run (for the runner's report).
    float distanceDriven() const { return distance_; }
    int replans() const { return replans_; }
    // What went wrong when the bot could not play (no controls, no vehicle).
    const std::string& trouble() const { return trouble_; }

    struct State;

private:
    BotOptions options_;
    bool driving_ = true;
    std::string phase_ = "wait";
    int framesInPhase_ = 0;
    float distance_ = 0;
    int replans_ = 0;
    std::string trouble_;
    struct Shot {
        std::string phase, path;
        bool taken = false;
    };
    std::vector<Shot> shots_;
    std::vector<std::string> shotsTaken_;
    std::unique_ptr<State> s_;

    void setPhase(const std::string& p);
};

}  // namespace glb::bot
