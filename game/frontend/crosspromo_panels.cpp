#include "game/frontend/crosspromo_panels.h"

#include "game/frontend/menu_links.h"

namespace glb {

namespace {
void openStorePage(const char* settingKey) { menulinks::openAddress("ads", settingKey, "ADSAlternate"); }
}  // namespace

// -- ADSAlternate ------------------------------------------------------------

float PromoCardStrip::target(int slot) {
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
    xaxis = target(1);
    aa = 1;
    schedule(&PromoCardStrip::one, 3.f);
}

void PromoCardStrip::onFrame() {
    if (aa == 1) {
        xaxis = std::min(xaxis + kStep, target(1));
    } else if (aa >= 2 && aa <= 5) {
        xaxis = std::max(xaxis - kStep, target(aa));
    }
    if (!checkRef(&scrolval, static_cast<bool>(scrolval))) return;
    Transform& t = scrolval->transform();
    t.setLocalPosition({xaxis - kOffset, t.localPosition().y, 0.f});
}

void PromoCardStrip::one() {
    aa = 2;
    schedule(&PromoCardStrip::two, 3.f);
}
void PromoCardStrip::two() {
    aa = 3;
    schedule(&PromoCardStrip::three, 3.f);
}
void PromoCardStrip::three() {
    aa = 4;
    schedule(&PromoCardStrip::four, 3.f);
}
void PromoCardStrip::four() {
    aa = 5;
    schedule(&PromoCardStrip::five, 3.f);
}
void PromoCardStrip::five() {
    aa = 1;
    schedule(&PromoCardStrip::one, 4.f);
}

void PromoCardStrip::supertractor() { openStorePage("promoSupertractor"); }
void PromoCardStrip::cycle() { openStorePage("promoCycle"); }
void PromoCardStrip::police() { openStorePage("promoPolice"); }
void PromoCardStrip::plan() { openStorePage("promoPlan"); }
void PromoCardStrip::boxing() { openStorePage("promoBoxing"); }
void PromoCardStrip::antiair() { openStorePage("promoAntiair"); }

void PromoCardStrip::describe(Schema<PromoCardStrip>& s) {
    s.field("adspromo", &PromoCardStrip::adspromo)
        .field("scrolval", &PromoCardStrip::scrolval).required()
        .field("xaxis", &PromoCardStrip::xaxis)
        .field("aa", &PromoCardStrip::aa)
        .op("one", &PromoCardStrip::one)
        .op("two", &PromoCardStrip::two)
        .op("three", &PromoCardStrip::three)
        .op("four", &PromoCardStrip::four)
        .op("five", &PromoCardStrip::five)
        .op("supertractor", &PromoCardStrip::supertractor)
        .op("cycle", &PromoCardStrip::cycle)
        .op("police", &PromoCardStrip::police)
        .op("plan", &PromoCardStrip::plan)
        .op("boxing", &PromoCardStrip::boxing)
        .op("antiair", &PromoCardStrip::antiair);
}

// -- ADSAlternatenew ---------------------------------------------------------

void PromoRotator::onStart() {
    if (!adspromo.empty()) show(adspromo[0]);
    schedule(&PromoRotator::one, kSeconds);
}

void PromoRotator::only(int index) {
    for (const Ref<SceneObject>& promo : adspromo) hide(promo);
    if (index < static_cast<int>(adspromo.size())) show(adspromo[index]);
}

void PromoRotator::one() {
    only(1);
    schedule(&PromoRotator::two, kSeconds);
}
void PromoRotator::two() {
    only(2);
    schedule(&PromoRotator::three, kSeconds);
}
void PromoRotator::three() {
    only(3);
    schedule(&PromoRotator::four, kSeconds);
}
void PromoRotator::four() {
    only(4);
    schedule(&PromoRotator::five, kSeconds);
}
void PromoRotator::five() {
    only(0);
    schedule(&PromoRotator::one, kSeconds);
}

void PromoRotator::describe(Schema<PromoRotator>& s) {
    s.field("adspromo", &PromoRotator::adspromo)
        .op("one", &PromoRotator::one)
        .op("two", &PromoRotator::two)
        .op("three", &PromoRotator::three)
        .op("four", &PromoRotator::four)
        .op("five", &PromoRotator::five);
}

}  // namespace glb
