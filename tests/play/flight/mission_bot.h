// The mission bot: flies one flight mission through the HUD the way a player
// does (Skip or the briefing's Play, taps along the throttle control, the
// direction buttons, the device tilt or the joystick), then takes the ending's
// own button (NEXT on the completed panel). It never calls the aeroplane's or
// the level controller's operations and never moves a body.
//
// What it reads, as a player reads the screen: the flying aeroplane, its
// position, attitude and speed, the level's rings, goal and target zones and
// hazards under /Levels/Level N, and the HUD's panels.
//
// How it flies, by mode:
//   task      every ring along its axis, then the goal or the target (a
//             moving target is followed; a goal on a strip or a deck is
//             flown down along its length, and round again if missed)
//   straight  the shortest way to the mission's end, ignoring the task: into
//             a goal in the air, 30 m over a landing goal, over a target at a
//             safe height; circling there until the mission ends
//   crash     straight into the level's first enemy
//   stay      never opens the throttle
//   low       down to the level's low-flying zone, 6 s inside it in two
//             visits, then up and away
//   dive      high over the approach to a landing goal, then nose down
//             straight at it at full throttle
//
// On the way it keeps clear of the ground (higher over a hill, the higher
// the leg it flies to) and climbs over what is ahead at its height, short of
// the leg's own point; a landing comes down a shallow slope to the near end
// of the strip or deck, so that it comes over a deck's end, not into its side.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb::bot {

struct MissionBotOptions {
    int level = 1;
    std::string scheme = "manual";  // "manual", "tilt" or "joystick"
    std::string mode = "task";      // see above
    bool verbose = false;
};

class MissionBot : public Subsystem {
public:
    explicit MissionBot(MissionBotOptions options);
    ~MissionBot() override;

    void beginFrame() override;

    // "wait", "takeoff", "fly", "ended" (a panel is up), "next" (NEXT tapped).
    const std::string& phase() const { return phase_; }
    const std::string& trouble() const { return trouble_; }

    struct Record {
        int legs = 0, legsDone = 0;    // rings and the end point, and how many were reached
        float lowSeconds = 0;          // inside the low-flying zone
        bool lowWarned = false;        // the low-altitude warning was seen
        bool lowWarningGone = false;   // and went away once out of the zone
        int framesFlying = 0;
    };
    const Record& record() const { return record_; }

    struct State;

private:
    void setPhase(const std::string& p);
    MissionBotOptions options_;
    std::string phase_ = "wait";
    std::string trouble_;
    Record record_;
    std::unique_ptr<State> s_;
};

}  // namespace glb::bot
