// The flight HUD as the bots' fingers work it: taps along the throttle
// control, the up/down and left/right buttons held and let go, the device
// tilt and drags of the on-screen joystick. Shared by the flight bot and the
// mission bot; nothing here calls the aeroplane's operations.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {
struct UiNode;
}

namespace glb::bot {

// Touch fingers of the bots, clear of the ones scripts take (1, 2, ...).
constexpr int kThrottleFinger = 6;
constexpr int kPitchFinger = 7;
constexpr int kRollFinger = 8;
constexpr int kTapFinger = 9;
constexpr float kDeg = 57.29578f;

// Where a UI object is on screen this frame (null when it is not laid out).
const UiNode* nodeOf(const SceneObject& o);
// An angle in degrees brought into -180..180.
float wrap180(float a);

// A button held by one finger: pressed, moved or let go only when the wanted
// button changes, so the button sees one press and one release.
struct HeldButton {
    int finger;
    SceneObject* held = nullptr;

    void hold(SceneObject* button);
    void release();
};

// When the held pitch and roll buttons go down and come up: held past the
// first error (degrees), let go within the second.
struct ButtonBands {
    float pitchHold, pitchRelease;
    float rollHold, rollRelease;
};

struct FlightControls {
    Ref<Scrollbar> throttle;
    float throttleSet = -1.f;
    int throttleWait = 0;
    HeldButton pitch{kPitchFinger};
    HeldButton roll{kRollFinger};
    bool stickHeld = false;
    Vec2 stickCentre;
    float stickRadius = 0;

    // A tap along the throttle control when the wanted value (0..1) has
    // changed; with `topForFull` full throttle is the control's very top, as a
    // thumb pushes it.
    void setThrottle(float value, bool topForFull);
    // Pitch and roll toward the wanted attitude through the scheme's controls
    // ("manual", "tilt" or "joystick"). Returns what went wrong, or "".
    std::string steer(Scene& scene, const std::string& scheme, float pitchError, float bankError, float wantBank,
                      const ButtonBands& bands);
    // Every finger up.
    void releaseAll();
};

}  // namespace glb::bot
