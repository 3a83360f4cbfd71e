#include "game/frontend/crosspromo_panels.h"

#include "game/frontend/menu_links.h"

namespace glb {

namespace {
void openStorePage(const char* settingKey) { menulinks::openAddress("ads", settingKey, "ADSAlternate"); }
}  // namespace

// -- ADSAlternate ------------------------------------------------------------

float ADSAlternate::target(int slot) {
    switch (slot) {
        case 1: return 325.8f;
        case 2: return 196.5f;
        case 3: return 68.f;
        case 4: return -60.f;
        case 5: return -190.f;
        default: return 0.f;
    }
}

void ADSAlternate::onStart() {
    xaxis = target(1);
    aa = 1;
    schedule(&ADSAlternate::one, 3.f);
}

void ADSAlternate::onFrame() {
    if (aa == 1) {
        xaxis = std::min(xaxis + kStep, target(1));
    } else if (aa >= 2 && aa <= 5) {
        xaxis = std::max(xaxis - kStep, target(aa));
    }
    if (!checkRef(&scrolval, static_cast<bool>(scrolval))) return;
    Transform& t = scrolval->transform();
    t.setLocalPosition({xaxis - kOffset, t.localPosition().y, 0.f});
}

void ADSAlternate::one() {
    aa = 2;
    schedule(&ADSAlternate::two, 3.f);
}
void ADSAlternate::two() {
    aa = 3;
    schedule(&ADSAlternate::three, 3.f);
}
void ADSAlternate::three() {
    aa = 4;
    schedule(&ADSAlternate::four, 3.f);
}
void ADSAlternate::four() {
    aa = 5;
    schedule(&ADSAlternate::five, 3.f);
}
void ADSAlternate::five() {
    aa = 1;
    schedule(&ADSAlternate::one, 4.f);
}

void ADSAlternate::supertractor() { openStorePage("promoSupertractor"); }
void ADSAlternate::cycle() { openStorePage("promoCycle"); }
void ADSAlternate::police() { openStorePage("promoPolice"); }
void ADSAlternate::plan() { openStorePage("promoPlan"); }
void ADSAlternate::boxing() { openStorePage("promoBoxing"); }
void ADSAlternate::antiair() { openStorePage("promoAntiair"); }

void ADSAlternate::describe(Schema<ADSAlternate>& s) {
    s.field("adspromo", &ADSAlternate::adspromo)
        .field("scrolval", &ADSAlternate::scrolval).required()
        .field("xaxis", &ADSAlternate::xaxis)
        .field("aa", &ADSAlternate::aa)
        .op("one", &ADSAlternate::one)
        .op("two", &ADSAlternate::two)
        .op("three", &ADSAlternate::three)
        .op("four", &ADSAlternate::four)
        .op("five", &ADSAlternate::five)
        .op("supertractor", &ADSAlternate::supertractor)
        .op("cycle", &ADSAlternate::cycle)
        .op("police", &ADSAlternate::police)
        .op("plan", &ADSAlternate::plan)
        .op("boxing", &ADSAlternate::boxing)
        .op("antiair", &ADSAlternate::antiair);
}

// -- ADSAlternatenew ---------------------------------------------------------

void ADSAlternatenew::onStart() {
    if (!adspromo.empty()) show(adspromo[0]);
    schedule(&ADSAlternatenew::one, kSeconds);
}

void ADSAlternatenew::only(int index) {
    for (const Ref<SceneObject>& promo : adspromo) hide(promo);
    if (index < static_cast<int>(adspromo.size())) show(adspromo[index]);
}

void ADSAlternatenew::one() {
    only(1);
    schedule(&ADSAlternatenew::two, kSeconds);
}
void ADSAlternatenew::two() {
    only(2);
    schedule(&ADSAlternatenew::three, kSeconds);
}
void ADSAlternatenew::three() {
    only(3);
    schedule(&ADSAlternatenew::four, kSeconds);
}
void ADSAlternatenew::four() {
    only(4);
    schedule(&ADSAlternatenew::five, kSeconds);
}
void ADSAlternatenew::five() {
    only(0);
    schedule(&ADSAlternatenew::one, kSeconds);
}

void ADSAlternatenew::describe(Schema<ADSAlternatenew>& s) {
    s.field("adspromo", &ADSAlternatenew::adspromo)
        .op("one", &ADSAlternatenew::one)
        .op("two", &ADSAlternatenew::two)
        .op("three", &ADSAlternatenew::three)
        .op("four", &ADSAlternatenew::four)
        .op("five", &ADSAlternatenew::five);
}

void registerCrossPromoTypes() {
    Registry& r = Registry::global();
    r.add<ADSAlternate>("ADSAlternate");
    r.add<ADSAlternatenew>("ADSAlternatenew");
}

}  // namespace glb
