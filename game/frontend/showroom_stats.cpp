/*
 * Fills four sliders step by step up to the statistics of the picked plane. The shown values are
 * the state all methods share: enabling, starting or a new pick sets them to 0, and onFrame()
 * raises them and copies them to the sliders. Within a frame the reset comes first, then the
 * targets, then the growth, so a new pick starts from 0 towards its own values.
 */
#include "game/frontend/showroom_stats.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"

namespace glb {

void PlaneStatBars::resetShown() { comfortShown = brakesShown = engineShown = landingGearShown = 0.f; }

void PlaneStatBars::onEnable() { resetShown(); }
void PlaneStatBars::onStart() { resetShown(); }

void PlaneStatBars::pickTargets() {
    auto use = [this](const Stats& s) {
        comfortTarget = s.comfort;
        brakesTarget = s.brakes;
        engineTarget = s.engine;
        landingGearTarget = s.landinggear;
    };
    // A valid big plane returns early, so the small plane's key counts only when this one is out
    // of range, for example -1.
    const int big = prefs::get(keys::carselect_tempo);
    if (big >= 0 && big < static_cast<int>(kBigPlanes.size())) {
        use(kBigPlanes[static_cast<std::size_t>(big)]);
        return;
    }
    const int small = prefs::get(keys::carselect_tempo_small);
    if (small >= 0 && small <= 6) use(kBigPlanes[static_cast<std::size_t>(small)]);
    else if (small == 7) use(kSmallPlane7);
    // Any other value keeps the targets as they are.
}

void PlaneStatBars::onFrame() {
    for (const TextKey* picked : {&keys::carselect_tempo_bigbool, &keys::carselect_tempo_smallbool}) {
        if (prefs::get(*picked) == "done") {
            resetShown();
            // Clearing the flag makes the restart happen once; left at "done", it would hold the
            // bars near 0 in all later frames.
            prefs::set(*picked, "no");
        }
    }
    pickTargets();
    const float dt = Time::delta();
    auto grow = [dt](float& shown, float target, float rate) {
        // Values only rise, so a lower target does not pull a bar back. With rate 0.8 and a 0.02 s
        // frame the step is 0.016, which is the most a bar can overshoot by.
        if (shown <= target) shown += dt * rate;
    };
    grow(comfortShown, comfortTarget, kRates.comfort);
    grow(brakesShown, brakesTarget, kRates.brakes);
    grow(engineShown, engineTarget, kRates.engine);
    grow(landingGearShown, landingGearTarget, kRates.landinggear);
    auto bar = [this](const Ref<Slider>& slider, float v) {
        if (checkRef(&slider, static_cast<bool>(slider))) slider->setValue(v);
    };
    bar(comfort, comfortShown);
    bar(brakes, brakesShown);
    bar(engine, engineShown);
    bar(landinggear, landingGearShown);
}

void PlaneStatBars::describe(Schema<PlaneStatBars>& s) {
    s.field("comfort", &PlaneStatBars::comfort).required()
        .field("brakes", &PlaneStatBars::brakes).required()
        .field("engine", &PlaneStatBars::engine).required()
        .field("landinggear", &PlaneStatBars::landinggear).required()
        .field("comfortint", &PlaneStatBars::comfortTarget)
        .field("brakesint", &PlaneStatBars::brakesTarget)
        .field("engineint", &PlaneStatBars::engineTarget)
        .field("landinggearint", &PlaneStatBars::landingGearTarget);
}

}  // namespace glb
