// speedcontroller: the four statistic bars of the plane on trial in the plane
// panel (comfort, brakes, engine, landing gear). Each bar grows from 0 towards
// the plane's value at its own rate and stops on the first frame it passes it;
// a new trial pick ("carselect_tempo_bigbool" / "_smallbool" "done") starts
// them from 0 again.
//
//   rates (per second)  comfort 0.8, brakes 0.6, engine 0.4, landing gear 0.2
//   values              by the big plane on trial, "carselect_tempo" 0..10; for
//                       any other value by "carselect_tempo_small" 0..7
#pragma once

#include <array>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// speedcontroller: the plane statistic bars described above.
class PlaneStatBars : public Behaviour {
public:
    struct Stats {
        float comfort, brakes, engine, landinggear;
    };
    static constexpr std::array<Stats, 11> kBigPlanes{{
        {0.5f, 0.6f, 0.3f, 0.4f}, {0.4f, 0.7f, 0.8f, 0.5f}, {0.8f, 0.5f, 0.9f, 0.5f}, {0.9f, 0.3f, 0.9f, 0.6f},
        {0.3f, 1.0f, 0.8f, 0.9f}, {0.7f, 0.4f, 0.9f, 0.6f}, {0.3f, 0.8f, 0.7f, 0.6f}, {0.4f, 0.5f, 0.7f, 0.3f},
        {0.9f, 0.8f, 0.9f, 0.7f}, {1.05f, 0.8f, 0.8f, 1.0f}, {1.0f, 0.9f, 0.9f, 0.9f},
    }};
    // Small planes 0..6 share the rows of big planes 0..6; small plane 7 has its own.
    static constexpr Stats kSmallPlane7{0.4f, 0.5f, 0.7f, 0.3f};
    static constexpr Stats kRates{0.8f, 0.6f, 0.4f, 0.2f};

    Ref<Slider> comfort, brakes, engine, landinggear;
    float comfortTarget = 0, brakesTarget = 0, engineTarget = 0, landingGearTarget = 0;  // targets

    static void describe(Schema<PlaneStatBars>& s);

    void onEnable() override;
    void onStart() override;
    void onFrame() override;

    // The values the bars show now.
    Stats shown() const { return {comfortShown, brakesShown, engineShown, landingGearShown}; }

private:
    void resetShown();
    void pickTargets();

    float comfortShown = 0, brakesShown = 0, engineShown = 0, landingGearShown = 0;
};

}  // namespace glb
