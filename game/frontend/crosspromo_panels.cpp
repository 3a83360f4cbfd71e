/*
 * Runs two promotion displays on timers that re-arm themselves: onStart schedules the first step,
 * and each step schedules its successor. The strip keeps timing apart from motion, as the
 * scheduled methods change only the slot while onFrame slides stripX towards that slot's target.
 * The rotator does no frame work and switches its objects inside the steps.
 */
#include "game/frontend/crosspromo_panels.h"

#include "game/frontend/menu_links.h"

namespace glb {

namespace {
void openStorePage(const char* settingKey) { menulinks::openAddress("ads", settingKey, "ADSAlternate"); }
}  // namespace

// -- ADSAlternate ------------------------------------------------------------

float PromoCardStrip::target(int slot) {
    // Neighbouring targets lie 128 to 130 units apart, falling as the slot rises.
    switch (slot) {
        case 1: return 325.8f;
        case 2: return 196.5f;
        case 3: return 68.f;
        case 4: return -60.f;
        case 5: return -190.f;
        default: return 0.f;
    }
}

void PromoCardStrip::onStart() {
    stripX = target(1);
    slot = 1;
    schedule(&PromoCardStrip::toCard2, 3.f);
}

void PromoCardStrip::onFrame() {
    // Slot 1 has the highest target, so only the return to it moves upwards. The min and max stop
    // the strip exactly on target: from 325.8 to 196.5 takes 13 frames, the last step cut short at
    // 196.5. A call that jumps back to a lower slot other than 1 snaps there in one frame.
    if (slot == 1) {
        stripX = std::min(stripX + kStep, target(1));
    } else if (slot >= 2 && slot <= 5) {
        stripX = std::max(stripX - kStep, target(slot));
    }
    if (!checkRef(&strip, static_cast<bool>(strip))) return;
    Transform& t = strip->transform();
    // Slot 1 comes to rest at 325.8 - 63.71 = 262.09; y is kept and z is forced to 0.
    t.setLocalPosition({stripX - kOffset, t.localPosition().y, 0.f});
}

void PromoCardStrip::toCard2() {
    slot = 2;
    schedule(&PromoCardStrip::toCard3, 3.f);
}
void PromoCardStrip::toCard3() {
    slot = 3;
    schedule(&PromoCardStrip::toCard4, 3.f);
}
void PromoCardStrip::toCard4() {
    slot = 4;
    schedule(&PromoCardStrip::toCard5, 3.f);
}
void PromoCardStrip::toCard5() {
    slot = 5;
    schedule(&PromoCardStrip::toCard1, 3.f);
}
void PromoCardStrip::toCard1() {
    // The 4 s include the slide back from -190, 515.8 units or 52 frames.
    slot = 1;
    schedule(&PromoCardStrip::toCard2, 4.f);
}

void PromoCardStrip::openSupertractorPage() { openStorePage("promoSupertractor"); }
void PromoCardStrip::openCyclePage() { openStorePage("promoCycle"); }
void PromoCardStrip::openPolicePage() { openStorePage("promoPolice"); }
void PromoCardStrip::openPlanPage() { openStorePage("promoPlan"); }
void PromoCardStrip::openBoxingPage() { openStorePage("promoBoxing"); }
void PromoCardStrip::openAntiairPage() { openStorePage("promoAntiair"); }

// The op names run one behind the cards: "one" leads to card 2, and "five" wraps round to card 1.
void PromoCardStrip::describe(Schema<PromoCardStrip>& s) {
    s.field("adspromo", &PromoCardStrip::cards)
        .field("scrolval", &PromoCardStrip::strip).required()
        .field("xaxis", &PromoCardStrip::stripX)
        .field("aa", &PromoCardStrip::slot)
        .op("one", &PromoCardStrip::toCard2)
        .op("two", &PromoCardStrip::toCard3)
        .op("three", &PromoCardStrip::toCard4)
        .op("four", &PromoCardStrip::toCard5)
        .op("five", &PromoCardStrip::toCard1)
        .op("supertractor", &PromoCardStrip::openSupertractorPage)
        .op("cycle", &PromoCardStrip::openCyclePage)
        .op("police", &PromoCardStrip::openPolicePage)
        .op("plan", &PromoCardStrip::openPlanPage)
        .op("boxing", &PromoCardStrip::openBoxingPage)
        .op("antiair", &PromoCardStrip::openAntiairPage);
}

// -- ADSAlternatenew ---------------------------------------------------------

void PromoRotator::onStart() {
    if (!promotions.empty()) show(promotions[0]);
    schedule(&PromoRotator::toPromotion2, kSeconds);
}

void PromoRotator::showOnly(int index) {
    // Hiding everything first leaves at most one object shown. The five steps run whatever the
    // list's size, so with three promotions indexes 3 and 4 show nothing for 4 s in each round.
    for (const Ref<SceneObject>& promo : promotions) hide(promo);
    if (index < static_cast<int>(promotions.size())) show(promotions[index]);
}

void PromoRotator::toPromotion2() {
    showOnly(1);
    schedule(&PromoRotator::toPromotion3, kSeconds);
}
void PromoRotator::toPromotion3() {
    showOnly(2);
    schedule(&PromoRotator::toPromotion4, kSeconds);
}
void PromoRotator::toPromotion4() {
    showOnly(3);
    schedule(&PromoRotator::toPromotion5, kSeconds);
}
void PromoRotator::toPromotion5() {
    showOnly(4);
    schedule(&PromoRotator::toPromotion1, kSeconds);
}
void PromoRotator::toPromotion1() {
    showOnly(0);
    schedule(&PromoRotator::toPromotion2, kSeconds);
}

void PromoRotator::describe(Schema<PromoRotator>& s) {
    s.field("adspromo", &PromoRotator::promotions)
        .op("one", &PromoRotator::toPromotion2)
        .op("two", &PromoRotator::toPromotion3)
        .op("three", &PromoRotator::toPromotion4)
        .op("four", &PromoRotator::toPromotion5)
        .op("five", &PromoRotator::toPromotion1);
}

}  // namespace glb
