/*
 * Turns a wanted throttle, pitch and bank into injected touches and a device tilt. nodeOf() gives
 * a control's place on screen, and the taps and presses go to points worked out from it. steer()
 * and setThrottle() remember what they last sent and are meant to be called once a frame: the
 * throttle's pause between taps is counted in calls, and a pressed button or stick stays down from
 * one call to the next.
 */
#include "tests/play/flight/hud_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "platform/joystick/joystick.h"

namespace glb::bot {

// Runs the layout first so that the rectangle is current, then searches the nodes one by one. The
// result points into the UI's own list, so read it at once and do not keep it.
const UiNode* nodeOf(const SceneObject& o) {
    UiSystem* ui = UiSystem::current();
    if (!ui) return nullptr;
    ui->layout();
    for (const UiNode& n : ui->nodes())
        if (n.object == &o) return &n;
    return nullptr;
}

float wrap180(float a) {
    while (a > 180.f) a -= 360.f;
    while (a < -180.f) a += 360.f;
    return a;
}

// A null button just lets go. The old press ends before the new one starts, as both use the same
// finger, and held is set only after a press went out, so a button without a node is tried again
// on the next call.
void HeldButton::hold(SceneObject* button) {
    if (button == held) return;
    release();
    if (!button) return;
    const UiNode* n = nodeOf(*button);
    if (!n) return;
    Input::injectPointerDown(finger, toScreenSpace(n->pixels.center()));
    held = button;
}

void HeldButton::release() {
    if (!held) return;
    Input::injectPointerUp(finger);
    held = nullptr;
}

void FlightControls::setThrottle(float value, bool topForFull) {
    if (throttleWait > 0) --throttleWait;
    // A wish within 0.08 of the last one sent is ignored, and taps are at least three calls apart.
    // The starting throttleSet of -1 is far from any value in 0..1, so the first wish gets
    // through.
    if (std::fabs(value - throttleSet) <= 0.08f || throttleWait != 0) return;
    const UiNode* n = throttle ? nodeOf(throttle->object()) : nullptr;
    if (!n) return;
    const float size = clamp01(throttle->size);
    // The middle of the handle at this value: with a size of 0.2, values 0, 0.5 and 1 give 0.1,
    // 0.5 and 0.9 of the height.
    const float along = value * (1 - size) + size * 0.5f;
    const Rect r = n->pixels;
    const float y = topForFull && value >= 1.f ? r.yMax() - 1.f : r.y + r.height * along;
    Input::injectTap(kThrottleFinger, toScreenSpace({r.center().x, y}));
    throttleSet = value;
    throttleWait = 3;
}

std::string FlightControls::steer(Scene& scene, const std::string& scheme, float pitchError, float bankError,
                                  float wantBank, const ButtonBands& bands) {
    if (scheme == "joystick") {
        SceneObject* stick = scene.find("/Canvas/Joystick/Stick");
        const UiNode* n = stick ? nodeOf(*stick) : nullptr;
        Joystick* js = stick ? stick->getComponent<Joystick>() : nullptr;
        if (!n || !js) return "no joystick on screen";
        if (!stickHeld) {
            // Taken once at the press and kept, because the later moves are offsets from this
            // spot.
            stickCentre = n->pixels.center();
            stickRadius = js->radius * n->pixels.width / 220.f;
            Input::injectPointerDown(kPitchFinger, toScreenSpace(stickCentre));
            stickHeld = true;
        }
        // Stick back (down) raises the nose; to the right banks right.
        const float y = std::clamp(-pitchError * 0.25f, -1.f, 1.f);
        const float x = std::clamp(bankError * 0.2f, -1.f, 1.f);
        Input::injectPointerMove(kPitchFinger, toScreenSpace(stickCentre + Vec2{x, y} * (stickRadius * 0.95f)));
        return "";
    }
    // Manual and tilt: the up and down buttons pitch in steps with a ramp, so
    // they are held on a wide error and let go near the wanted pitch.
    const bool tilt = scheme == "tilt";
    SceneObject* up = scene.find(tilt ? "/Canvas/HUD/Directions/Tilt1" : "/Canvas/HUD/Directions/Manual1");
    SceneObject* down = scene.find(tilt ? "/Canvas/HUD/Directions/Tilt2" : "/Canvas/HUD/Directions/Manual2");
    // Between the two bands nothing changes. With 3 and 1, an error of 4 presses, 2 keeps the
    // button down and 0.9 lets it go, so it does not flutter around one limit.
    if (pitchError > bands.pitchHold) pitch.hold(up);
    else if (pitchError < -bands.pitchHold) pitch.hold(down);
    else if (std::fabs(pitchError) < bands.pitchRelease) pitch.release();
    if (tilt) {
        // The tilt asks for a bank: full deflection is 80 degrees of bank.
        const float v = std::clamp(wantBank / 80.f, -1.f, 1.f);
        // The floor of 0.1 prevents a division by zero. With a setting of 1, a wanted bank of 32
        // is 0.4 of full, a device tilt of 14 degrees.
        const float full = 35.f / std::max(0.1f, prefs::get(keys::powerpluszPPtt));
        const float a = v * full / kDeg;
        Input::injectAcceleration({std::sin(a), -std::cos(a), 0});
        return "";
    }
    SceneObject* left = scene.find("/Canvas/HUD/Directions/Manual3");
    SceneObject* right = scene.find("/Canvas/HUD/Directions/Manual4");
    if (bankError > bands.rollHold) roll.hold(right);
    else if (bankError < -bands.rollHold) roll.hold(left);
    else if (std::fabs(bankError) < bands.rollRelease) roll.release();
    return "";
}

// The stick and the pitch buttons share a finger, but pitch.release() sends nothing unless a
// button is held.
void FlightControls::releaseAll() {
    pitch.release();
    roll.release();
    if (stickHeld) Input::injectPointerUp(kPitchFinger);
    stickHeld = false;
}

}  // namespace glb::bot
