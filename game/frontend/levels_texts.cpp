#include "game/frontend/levels_texts.h"

#include <string>

#include "game/core/shared.h"

namespace glb {

namespace {
// The text field of a level readout: the one set in the scene, else the Text
// on the readout's own object (a content error when there is neither).
Text* textOf(const Behaviour& self, Ref<Text>& field) {
    if (!field) field.reset(self.object().getComponent<Text>());
    if (!self.checkRef(&field, static_cast<bool>(field))) return nullptr;
    return field.get();
}
std::string level() { return std::to_string(GuiManagersStatics::lvlNumber); }
}  // namespace

void LEVELNUM::onCreate() {
    if (Text* t = textOf(*this, text)) t->setText("Mission " + level());
}
void LEVELNUM::describe(Schema<LEVELNUM>& s) { s.field("text", &LEVELNUM::text); }

void levelselectedtext::onFrame() {
    if (Text* t = textOf(*this, text)) t->setText("LEVELS : " + level());
}
void levelselectedtext::describe(Schema<levelselectedtext>& s) { s.field("text", &levelselectedtext::text); }

void levelselectedtextFAILED::onFrame() {
    if (Text* t = textOf(*this, text)) t->setText("Mission " + level() + " is failed");
}
void levelselectedtextFAILED::describe(Schema<levelselectedtextFAILED>& s) {
    s.field("text", &levelselectedtextFAILED::text);
}

void DistanceBar::onFrame() {
    Ref<Slider>& slider = bar();
    const bool haveEnd = checkRef(&endpoint, static_cast<bool>(endpoint));
    if (!checkRef(&slider, static_cast<bool>(slider)) || !haveEnd) return;
    slider->setValue(distance(transform().position(), endpoint->transform().position()));
}

void playerscroller::describe(Schema<playerscroller>& s) {
    s.field("endpoint", &playerscroller::endpoint).required()
        .field("pscrollerui", &playerscroller::pscrollerui).required();
}

void secondscroller::describe(Schema<secondscroller>& s) {
    s.field("endpoint", &secondscroller::endpoint).required()
        .field("secondscrollerui", &secondscroller::secondscrollerui).required();
}

}  // namespace glb
