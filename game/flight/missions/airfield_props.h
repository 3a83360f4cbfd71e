// The airfield's small self-running props: the switchable and blinking lights,
// the rain cycle, sliding, swinging and spinning parts, objects that switch
// themselves off after a delay, the fake progress slider, the level-number
// label and the invisible waypoint marker. Each starts by itself; none is
// called by other code except the lights button (LightSwitch).
//
// Timed motion follows game time (it stands still at time scale 0), except the
// spinner and the slider, which step once per frame.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/render/light.h"
#include "engine/ui/widgets.h"

namespace glb {

// LightSwitch: the lights button. Turns the first two spotlights (tag
// "Spotlight") over, one after the other; the directional light (tag "dir")
// goes out while they shine and back to 0.6 when they are off, so the second
// spotlight decides the sun.
class LightSwitch : public Behaviour {
public:
    static constexpr float kSunIntensity = 0.6f;

    static void describe(Schema<LightSwitch>& s);

    void toggleLights();
    void off() {}
};

// lightstimer: the first four lights sit at 0.6 for a second, then flash to 3
// for the next, in a 2-second cycle.
class FlashingLights : public Behaviour {
public:
    static constexpr float kDim = 0.6f;
    static constexpr float kBright = 3.f;

    std::vector<Ref<Light>> lights;  // the first four are driven
    float timerlight = 0;            // seconds into the current cycle

    static void describe(Schema<FlashingLights>& s);

    void onStart() override;
    void onFrame() override;

private:
    void setIntensity(float value);
};

// lightstimerusing: the first light blinks, 0.5 s off and 0.5 s at 2.
class BlinkingLight : public Behaviour {
public:
    static constexpr float kHalfPeriod = 0.5f;
    static constexpr float kOn = 2.f;

    std::vector<Ref<Light>> lights;  // the first is driven

    static void describe(Schema<BlinkingLight>& s);

    void onStart() override;
    void lightOn();
    void lightOff();

private:
    void setIntensity(float value);
};

// rainonoff: rain for 20 s, dry for 5 s, over and over.
class RainCycle : public Behaviour {
public:
    static constexpr float kRainSeconds = 20.f;
    static constexpr float kDrySeconds = 5.f;

    Ref<SceneObject> rainobjectz;  // the rain effect

    static void describe(Schema<RainCycle>& s);

    void onStart() override;
    void rainOff();
    void rainOn();
};

// TOGGLINGBACKANDFORTH: slides 30 units back and forth along its local x, at
// 20 units a second, from where it was placed.
class SlidingProp : public Behaviour {
public:
    static constexpr float kTravel = 30.f;
    static constexpr float kSpeed = 20.f;

    float min = 0;  // local x at the start
    float max = 0;  // min + 30

    static void describe(Schema<SlidingProp>& s);

    void onStart() override;
    void onFrame() override;
};

// rotatingledder: swings between 0 and -rotFl degrees about x at 50 degrees a second.
class SwingingProp : public Behaviour {
public:
    static constexpr float kSpeed = 50.f;

    float rotFl = 0;  // swing range, degrees

    static void describe(Schema<SwingingProp>& s);

    void onFrame() override;
};

// rotationsss: turns 200 degrees about its own x every frame (a fixed step, not
// scaled by time).
class SpinningProp : public Behaviour {
public:
    static constexpr float kStep = 200.f;

    static void describe(Schema<SpinningProp>& s);

    void onFrame() override;
};

// sliderr: a fake progress bar. Each frame the slider shows `num`, which then
// climbs by one up to 100.
class ProgressSlider : public Behaviour {
public:
    static constexpr int kFull = 100;

    int num = 0;  // the value shown next
    Ref<Slider> slider;

    static void describe(Schema<ProgressSlider>& s);

    void onFrame() override;
};

// enabledisabled: switches its object off `disabletime` seconds after each time
// it is switched on.
class TimedSwitchOff : public Behaviour {
public:
    float disabletime = 2;  // seconds

    static void describe(Schema<TimedSwitchOff>& s);

    void onEnable() override;
    void switchOff();
};

// diabledon: the same with a fixed delay of one second.
class QuickSwitchOff : public Behaviour {
public:
    static constexpr float kDelay = 1.f;

    static void describe(Schema<QuickSwitchOff>& s);

    void onEnable() override;
    void switchOff();
};

// clicktoenabled: its own text shows the current level number.
class LevelNumberCaption : public Behaviour {
public:
    static void describe(Schema<LevelNumberCaption>& s);

    void onFrame() override;

private:
    bool warned_ = false;
};

// Waypoint: a marker that stays in the scene but is not drawn.
class WaypointMarker : public Behaviour {
public:
    static void describe(Schema<WaypointMarker>& s);

    void onStart() override;
};

}  // namespace glb
