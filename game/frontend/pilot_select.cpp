/*
 * Handles the pilot panel: picks are written to the prefs at once, and the objects on screen are
 * switched to match. Picking a portrait and confirming it are separate steps joined only by the
 * stored index, which confirmPortrait reads back.
 */
#include "game/frontend/pilot_select.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"

namespace glb {

// Sets all ten entries on each call, so the portrait shown before is hidden without having to
// remember it.
void PilotPicker::showOnly(const hub::ObjectList& list, int shown, const char* field) {
    for (int i = 0; i < kPortraits; ++i) hub::setShown(*this, list, i, i == shown, field);
}

void PilotPicker::openPanel() {
    hub::click();
    show(profilePanel);
}

void PilotPicker::closePanel() {
    hub::click();
    hide(profilePanel);
    if (LevelChoice::currentLevel > 1) AdController::instance().showInterstitial();
}

void PilotPicker::pickPortrait(int m) {
    hub::click();
    // Refused before anything is shown or stored, so this method writes only 0..9.
    if (m < 0 || m >= kPortraits) {
        logError("content error: selectpilot on " + object().path() + " has no portrait " + std::to_string(m));
        return;
    }
    showOnly(portraitChoices, m, "MALEfemale");
    // Stored before it is confirmed: closing the panel now keeps the new index but leaves the
    // profile button on its old portrait.
    prefs::set(keys::profileselected, m);
}

void PilotPicker::confirmPortrait() {
    hub::click();
    // Uses the stored index, so confirming without a new pick shows the earlier choice again.
    showOnly(profilePortraits, prefs::index(keys::profileselected, kPortraits), "MALEfemaleprof");
    hide(profilePanel);
}

// Each on/off pair gets opposite values, so exactly one side is lit. For male: maleDotOn,
// femaleDotOff and maleAvatar show, and the other three hide.
void PilotPicker::avatar(bool male) {
    hub::click();
    setShown(maleDotOn, male);
    setShown(maleDotOff, !male);
    setShown(femaleDotOn, !male);
    setShown(femaleDotOff, male);
    setShown(maleAvatar, male);
    setShown(femaleAvatar, !male);
    prefs::set(keys::gendercheck, male ? "male" : "female");
}

void PilotPicker::chooseMaleAvatar() { avatar(true); }
void PilotPicker::chooseFemaleAvatar() { avatar(false); }

void PilotPicker::describe(Schema<PilotPicker>& s) {
    s.field("MALEfemale", &PilotPicker::portraitChoices)
        .field("MALEfemaleprof", &PilotPicker::profilePortraits)
        .field("profilepanel", &PilotPicker::profilePanel)
        .field("maledoton", &PilotPicker::maleDotOn)
        .field("maledotoff", &PilotPicker::maleDotOff)
        .field("femaledoton", &PilotPicker::femaleDotOn)
        .field("femaledotoff", &PilotPicker::femaleDotOff)
        .field("malep", &PilotPicker::maleAvatar)
        .field("femalep", &PilotPicker::femaleAvatar);
    s.op("open", &PilotPicker::openPanel)
        .op("close", &PilotPicker::closePanel)
        .op("MALEfemalefun", &PilotPicker::pickPortrait)
        .op("selectpeofile", &PilotPicker::confirmPortrait)
        .op("maleavatar", &PilotPicker::chooseMaleAvatar)
        .op("femaleavatar", &PilotPicker::chooseFemaleAvatar);
}

}  // namespace glb
