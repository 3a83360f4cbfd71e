// The flight bot: flies the flight scene's aeroplane the way a player does,
// through the HUD only: taps on the briefing's Play, taps along the throttle
// control, presses held on the direction buttons (manual scheme), the device
// tilt and the up/down buttons (tilt scheme), drags of the on-screen joystick
// (joystick scheme), and a tap on the lower-gear button. It never calls the
// aeroplane's operations or moves a body.
//
// What it reads, as a player reads the screen: the flying aeroplane (the
// active object tagged "Player" carrying the flight model), its position,
// attitude and speed, and the HUD's controls by their paths under /Canvas.
//
// The flight, in phases:
//   wait      the briefing: it taps Play once the scene has settled
//   takeoff   full throttle, wings level, nose level until 72 m/s, then up
//   climb     nose up to the circuit's height (the gear retracts by itself at 50)
//   circuit   to each point of the circuit in turn, banking toward it and
//             holding its height at about 95 m/s
//   approach  down the glide path to the runway's threshold, the gear lowered
//             by its button once lined up
//   flare     over the runway: throttle to nothing, the nose a little up
//   rollout   on the wheels until the aeroplane stands still
//   done      at rest; "crashed" when it came down anywhere but on its wheels
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb::bot {

struct FlightBotOptions {
    std::string scheme = "manual";    // "manual", "tilt" or "joystick"
    float circuitHeight = 110.f;      // metres above the ground
    float cruise = 95.f;              // m/s on the circuit
    // The circuit's points (x, z) before the approach, in order.
    std::vector<Vec2> circuit{{0, 1200}, {1300, 1300}, {1300, -3000}, {900, -4700}, {0, -5000}};
    Vec2 runwayStart{0, -700};        // the threshold the approach aims at
    Vec2 runwayEnd{0, 700};
    bool verbose = false;
};

class FlightBot : public Subsystem {
public:
    explicit FlightBot(FlightBotOptions options = {});
    ~FlightBot() override;

    void beginFrame() override;
    void present() override;

    const std::string& phase() const { return phase_; }
    // A screenshot to take a second after the phase is first reached.
    void addShot(std::string phase, std::string path) { shots_.push_back({std::move(phase), std::move(path)}); }
    std::vector<std::string> shotsMissed() const;
    // What the flight showed, for the runner's checks.
    struct Record {
        float highest = 0;             // metres above the ground
        bool gearRaisedByItself = false;
        bool gearLoweredByButton = false;
        int circuitPointsPassed = 0;
        float touchdownSpeed = 0;      // m/s
        Vec3 restPosition;
        float restUp = 0;              // the aeroplane's up . world up at rest
        int framesFlying = 0;
    };
    const Record& record() const { return record_; }
    const std::string& trouble() const { return trouble_; }

    struct State;

private:
    void setPhase(const std::string& p);
    FlightBotOptions options_;
    std::string phase_ = "wait";
    int framesInPhase_ = 0;
    std::string trouble_;
    struct Shot {
        std::string phase, path;
        bool taken = false;
    };
    std::vector<Shot> shots_;
    Record record_;
    std::unique_ptr<State> s_;
};

}  // namespace glb::bot
