// Promotion of the studio's other games inside the menus (no ad network):
//
//   ADSAlternate     a strip of five cards sliding from card to card on a fixed
//                    timetable (3 s per card, 4 s on the last, 16 s a round),
//                    with six buttons that open store pages
//   ADSAlternatenew  one of five promotion objects at a time, the next every 2 s
//
// The store pages are deployment settings: keys "promoSupertractor",
// "promoCycle", "promoPolice", "promoPlan", "promoBoxing" and "promoAntiair" of
// the "ads" section, http(s) addresses only.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace glb {

// ADSAlternate: the strip of five promotion cards.
class PromoCardStrip : public Behaviour {
public:
    std::vector<Ref<SceneObject>> cards;  // the cards (the strip carries them)
    Ref<SceneObject> strip;               // the strip
    float stripX = 0;                     // strip position before the offset
    int slot = 1;                         // current card slot, 1..5

    // The strip's local x is the slot's target minus this.
    static constexpr float kOffset = 63.71f;
    // Units the strip moves per frame (not scaled by time).
    static constexpr float kStep = 10.f;
    // Target of each slot 1..5.
    static float target(int slot);

    static void describe(Schema<PromoCardStrip>& s);

    void onStart() override;
    void onFrame() override;

    void toCard2();
    void toCard3();
    void toCard4();
    void toCard5();
    void toCard1();

    void openSupertractorPage();
    void openCyclePage();
    void openPolicePage();
    void openPlanPage();
    void openBoxingPage();
    void openAntiairPage();
};

// ADSAlternatenew: one promotion object at a time, the next every 2 s.
class PromoRotator : public Behaviour {
public:
    std::vector<Ref<SceneObject>> promotions;  // five promotion objects

    static constexpr float kSeconds = 2.f;

    static void describe(Schema<PromoRotator>& s);

    void onStart() override;

    void toPromotion2();
    void toPromotion3();
    void toPromotion4();
    void toPromotion5();
    void toPromotion1();

private:
    void showOnly(int index);
};

}  // namespace glb
