/*
 * Runs the airfield's scenery from each prop's own state, with no shared controller. The blinking
 * light and the rain are endless chains: each scheduled step sets one state and schedules the
 * opposite one, so onStart has to begin the chain. The flashing lights add up frame time instead,
 * while the sliding and swinging parts compute their pose straight from the clock, so no drift
 * builds up. Objects that switch themselves off schedule it from onEnable, so the delay is started
 * at each switching on.
 */
#include "game/flight/missions/airfield_props.h"

#include <algorithm>
#include <string>

#include "engine/render/renderer.h"
#include "game/core/shared.h"
#include "game/flight/missions/mission_tags.h"

namespace glb {

namespace {

Light* lightOf(SceneObject* o) { return o ? o->getComponent<Light>() : nullptr; }

}  // namespace

// -- LightSwitch -------------------------------------------------------------------

void LightSwitch::describe(Schema<LightSwitch>& s) {
    s.op("Switch", &LightSwitch::toggleLights).op("Off", &LightSwitch::off);
}

void LightSwitch::toggleLights() {
    std::vector<SceneObject*> spots = scene().findAllWithTag(mission_tags::spotlight);
    Light* sun = lightOf(scene().findWithTag(mission_tags::sun));
    if (spots.size() < 2) logError("LightSwitch: the scene has fewer than two spotlights");
    if (!sun) logError("LightSwitch: the scene has no directional light tagged \"dir\"");
    // Each pass sets the sun from the spotlight it has just turned over, so the last one with a
    // Light wins. With the first on and the second off, the sun goes to 0.6 and then to 0: the
    // second spotlight ends lit and the sun dark. A lone spotlight is still switched.
    for (std::size_t i = 0; i < std::min<std::size_t>(spots.size(), 2); ++i) {
        Light* spot = lightOf(spots[i]);
        if (!spot) continue;
        const bool wasOn = spot->enabled();
        spot->setEnabled(!wasOn);
        if (sun) sun->intensity = wasOn ? kSunIntensity : 0.f;
    }
}

// -- lights on a timetable ---------------------------------------------------------

void FlashingLights::describe(Schema<FlashingLights>& s) {
    s.field("lights", &FlashingLights::lights).field("timerlight", &FlashingLights::timerlight);
}

void FlashingLights::setIntensity(float value) {
    for (std::size_t i = 0; i < std::min<std::size_t>(lights.size(), 4); ++i)
        if (lights[i]) lights[i]->intensity = value;
}

void FlashingLights::onStart() { setIntensity(kDim); }

void FlashingLights::onFrame() {
    timerlight += Time::delta();
    if (lights.empty()) return;
    // Past two seconds both tests hold, so the dim value has to be written last to win that frame.
    // Resetting to 0 drops the overshoot, and the next cycle counts from there.
    if (timerlight > 1) setIntensity(kBright);
    if (timerlight > 2) {
        setIntensity(kDim);
        timerlight = 0;
    }
}

void BlinkingLight::describe(Schema<BlinkingLight>& s) {
    s.field("lights", &BlinkingLight::lights)
        .op("lightredon", &BlinkingLight::lightOn)
        .op("lightredoff", &BlinkingLight::lightOff);
}

void BlinkingLight::setIntensity(float value) {
    // The on and off steps keep rescheduling even without a light, so this is logged again at each
    // half period.
    if (lights.empty() || !lights[0]) {
        logError("lightstimerusing on " + object().name() + " has no light to blink");
        return;
    }
    lights[0]->intensity = value;
}

void BlinkingLight::onStart() {
    setIntensity(0);
    schedule(&BlinkingLight::lightOn, kHalfPeriod);
}

void BlinkingLight::lightOn() {
    setIntensity(kOn);
    schedule(&BlinkingLight::lightOff, kHalfPeriod);
}

void BlinkingLight::lightOff() {
    setIntensity(0);
    schedule(&BlinkingLight::lightOn, kHalfPeriod);
}

void RainCycle::describe(Schema<RainCycle>& s) {
    s.field("rainobjectz", &RainCycle::rainobjectz).required().op("roff", &RainCycle::rainOff).op("ronn", &RainCycle::rainOn);
}

void RainCycle::onStart() {
    show(rainobjectz);
    schedule(&RainCycle::rainOff, kRainSeconds);
}

void RainCycle::rainOff() {
    hide(rainobjectz);
    schedule(&RainCycle::rainOn, kDrySeconds);
}

void RainCycle::rainOn() {
    show(rainobjectz);
    schedule(&RainCycle::rainOff, kRainSeconds);
}

// -- motion ------------------------------------------------------------------------

void SlidingProp::describe(Schema<SlidingProp>& s) { s.field("min", &SlidingProp::min).field("max", &SlidingProp::max); }

void SlidingProp::onStart() {
    min = transform().localPosition().x;
    max = min + kTravel;
}

void SlidingProp::onFrame() {
    Vec3 p = transform().localPosition();
    // A trip out and back takes 3 s (60 units at 20 a second). The phase comes from the clock, not
    // from the prop's own start: at 2 s pingPong folds 40 back to 20, which gives min + 20.
    p.x = min + pingPong(static_cast<float>(Time::now()) * kSpeed, max - min);
    transform().setLocalPosition(p);
}

void SwingingProp::describe(Schema<SwingingProp>& s) { s.field("rotFl", &SwingingProp::rotFl); }

void SwingingProp::onFrame() {
    // With rotFl at 90 the angle is -50 at 1 s and -80 at 2 s, where 100 folds back to 80. The
    // local y and z angles are overwritten with 0.
    transform().setLocalEulerAngles({-pingPong(static_cast<float>(Time::now()) * kSpeed, rotFl), 0, 0});
}

void SpinningProp::describe(Schema<SpinningProp>&) {}

void SpinningProp::onFrame() { transform().rotate({kStep, 0, 0}, Space::Self); }

void ProgressSlider::describe(Schema<ProgressSlider>& s) {
    s.field("num", &ProgressSlider::num).field("slider", &ProgressSlider::slider).required();
}

void ProgressSlider::onFrame() {
    if (checkRef(&slider, static_cast<bool>(slider))) slider->setValue(static_cast<float>(num));
    // Raised after being shown, so a bar starting at 0 shows 0 on its first frame, 100 on its
    // 101st, and then stays there.
    num = std::min(num + 1, kFull);
}

// -- objects that switch themselves off ---------------------------------------------

void TimedSwitchOff::describe(Schema<TimedSwitchOff>& s) {
    s.field("disabletime", &TimedSwitchOff::disabletime).op("disss", &TimedSwitchOff::switchOff);
}

void TimedSwitchOff::onEnable() { schedule(&TimedSwitchOff::switchOff, disabletime); }

void TimedSwitchOff::switchOff() { object().setActive(false); }

void QuickSwitchOff::describe(Schema<QuickSwitchOff>& s) { s.op("falss", &QuickSwitchOff::switchOff); }

void QuickSwitchOff::onEnable() { schedule(&QuickSwitchOff::switchOff, kDelay); }

void QuickSwitchOff::switchOff() { object().setActive(false); }

// -- labels and markers --------------------------------------------------------------

void LevelNumberCaption::describe(Schema<LevelNumberCaption>&) {}

void LevelNumberCaption::onFrame() {
    Text* t = object().getComponent<Text>();
    if (!t) {
        if (!warned_) logError("clicktoenabled on " + object().name() + " has no text");
        warned_ = true;
        return;
    }
    t->setText(std::to_string(LevelChoice::currentLevel));
}

void WaypointMarker::describe(Schema<WaypointMarker>&) {}

void WaypointMarker::onStart() {
    // Only the drawing is switched off; the object stays active, so its position can still be
    // read.
    if (Renderer* r = object().getComponent<Renderer>()) r->setEnabled(false);
}

}  // namespace glb
