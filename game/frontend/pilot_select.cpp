#include "game/frontend/pilot_select.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"

namespace glb {

void PilotPicker::showOnly(const hub::ObjectList& list, int shown, const char* field) {
    for (int i = 0; i < kPortraits; ++i) hub::setShown(*this, list, i, i == shown, field);
}

void PilotPicker::open() {
    hub::click();
    show(profilepanel);
}

void PilotPicker::close() {
    hub::click();
    hide(profilepanel);
    if (LevelChoice::currentLevel > 1) AdController::Instance().ShowInterstitialAd();
}

void PilotPicker::MALEfemalefun(int m) {
    hub::click();
    if (m < 0 || m >= kPortraits) {
        logError("content error: selectpilot on " + object().path() + " has no portrait " + std::to_string(m));
        return;
    }
    showOnly(MALEfemale, m, "MALEfemale");
    prefs::set(keys::profileselected, m);
}

void PilotPicker::selectpeofile() {
    hub::click();
    showOnly(MALEfemaleprof, prefs::index(keys::profileselected, kPortraits), "MALEfemaleprof");
    hide(profilepanel);
}

void PilotPicker::avatar(bool male) {
    hub::click();
    setShown(maledoton, male);
    setShown(maledotoff, !male);
    setShown(femaledoton, !male);
    setShown(femaledotoff, male);
    setShown(malep, male);
    setShown(femalep, !male);
    prefs::set(keys::gendercheck, male ? "male" : "female");
}

void PilotPicker::maleavatar() { avatar(true); }
void PilotPicker::femaleavatar() { avatar(false); }

void PilotPicker::describe(Schema<PilotPicker>& s) {
    s.field("MALEfemale", &PilotPicker::MALEfemale)
        .field("MALEfemaleprof", &PilotPicker::MALEfemaleprof)
        .field("profilepanel", &PilotPicker::profilepanel)
        .field("maledoton", &PilotPicker::maledoton)
        .field("maledotoff", &PilotPicker::maledotoff)
        .field("femaledoton", &PilotPicker::femaledoton)
        .field("femaledotoff", &PilotPicker::femaledotoff)
        .field("malep", &PilotPicker::malep)
        .field("femalep", &PilotPicker::femalep);
    s.op("open", &PilotPicker::open)
        .op("close", &PilotPicker::close)
        .op("MALEfemalefun", &PilotPicker::MALEfemalefun)
        .op("selectpeofile", &PilotPicker::selectpeofile)
        .op("maleavatar", &PilotPicker::maleavatar)
        .op("femaleavatar", &PilotPicker::femaleavatar);
}

}  // namespace glb
