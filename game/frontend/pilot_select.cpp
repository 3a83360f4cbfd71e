#include "game/frontend/pilot_select.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"

namespace glb {

void selectpilot::showOnly(const hub::ObjectList& list, int shown, const char* field) {
    for (int i = 0; i < kPortraits; ++i) hub::setShown(*this, list, i, i == shown, field);
}

void selectpilot::open() {
    hub::click();
    show(profilepanel);
}

void selectpilot::close() {
    hub::click();
    hide(profilepanel);
    if (GuiManagersStatics::lvlNumber > 1) AdsManager::Instance().ShowInterstitialAd();
}

void selectpilot::MALEfemalefun(int m) {
    hub::click();
    if (m < 0 || m >= kPortraits) {
        logError("content error: selectpilot on " + object().path() + " has no portrait " + std::to_string(m));
        return;
    }
    showOnly(MALEfemale, m, "MALEfemale");
    prefs::set(keys::profileselected, m);
}

void selectpilot::selectpeofile() {
    hub::click();
    showOnly(MALEfemaleprof, prefs::index(keys::profileselected, kPortraits), "MALEfemaleprof");
    hide(profilepanel);
}

void selectpilot::avatar(bool male) {
    hub::click();
    setShown(maledoton, male);
    setShown(maledotoff, !male);
    setShown(femaledoton, !male);
    setShown(femaledotoff, male);
    setShown(malep, male);
    setShown(femalep, !male);
    prefs::set(keys::gendercheck, male ? "male" : "female");
}

void selectpilot::maleavatar() { avatar(true); }
void selectpilot::femaleavatar() { avatar(false); }

void selectpilot::describe(Schema<selectpilot>& s) {
    s.field("MALEfemale", &selectpilot::MALEfemale)
        .field("MALEfemaleprof", &selectpilot::MALEfemaleprof)
        .field("profilepanel", &selectpilot::profilepanel)
        .field("maledoton", &selectpilot::maledoton)
        .field("maledotoff", &selectpilot::maledotoff)
        .field("femaledoton", &selectpilot::femaledoton)
        .field("femaledotoff", &selectpilot::femaledotoff)
        .field("malep", &selectpilot::malep)
        .field("femalep", &selectpilot::femalep);
    s.op("open", &selectpilot::open)
        .op("close", &selectpilot::close)
        .op("MALEfemalefun", &selectpilot::MALEfemalefun)
        .op("selectpeofile", &selectpilot::selectpeofile)
        .op("maleavatar", &selectpilot::maleavatar)
        .op("femaleavatar", &selectpilot::femaleavatar);
}

}  // namespace glb
