/*
 * Writes the current level number into text labels and feeds distance sliders. The labels share
 * one lookup, which stores the text it finds in the component's own field, and they read
 * LevelChoice::currentLevel at the moment of writing. The mission number is written at creation,
 * so a later level change does not reach it, while the other two labels are rewritten each frame.
 */
#include "game/frontend/levels_texts.h"

#include <string>

#include "game/core/shared.h"

namespace glb {

namespace {
// The text field of a level readout: the one set in the scene, else the Text
// on the readout's own object (a content error when there is neither).
Text* textOf(const Behaviour& self, Ref<Text>& field) {
    // The fallback is kept in the caller's field, so the component search is repeated only while
    // that field is still empty.
    if (!field) field.reset(self.object().getComponent<Text>());
    if (!self.checkRef(&field, static_cast<bool>(field))) return nullptr;
    return field.get();
}
std::string level() { return std::to_string(LevelChoice::currentLevel); }
}  // namespace

void MissionNumberLabel::onCreate() {
    if (Text* t = textOf(*this, text)) t->setText("Mission " + level());
}
void MissionNumberLabel::describe(Schema<MissionNumberLabel>& s) { s.field("text", &MissionNumberLabel::text); }

void LevelNumberLabel::onFrame() {
    if (Text* t = textOf(*this, text)) t->setText("LEVELS : " + level());
}
void LevelNumberLabel::describe(Schema<LevelNumberLabel>& s) { s.field("text", &LevelNumberLabel::text); }

void MissionFailedLabel::onFrame() {
    if (Text* t = textOf(*this, text)) t->setText("Mission " + level() + " is failed");
}
void MissionFailedLabel::describe(Schema<MissionFailedLabel>& s) {
    s.field("text", &MissionFailedLabel::text);
}

void DistanceBar::onFrame() {
    Ref<Slider>& slider = bar();
    // Checked ahead of the combined test: inside the || it would be skipped whenever the slider is
    // missing, and one of two missing references would go unchecked.
    const bool haveEnd = checkRef(&endPoint, static_cast<bool>(endPoint));
    if (!checkRef(&slider, static_cast<bool>(slider)) || !haveEnd) return;
    slider->setValue(distance(transform().position(), endPoint->transform().position()));
}

void PlayerDistanceBar::describe(Schema<PlayerDistanceBar>& s) {
    s.field("endpoint", &PlayerDistanceBar::endPoint).required()
        .field("pscrollerui", &PlayerDistanceBar::playerBar).required();
}

void SecondDistanceBar::describe(Schema<SecondDistanceBar>& s) {
    s.field("endpoint", &SecondDistanceBar::endPoint).required()
        .field("secondscrollerui", &SecondDistanceBar::secondBar).required();
}

}  // namespace glb
