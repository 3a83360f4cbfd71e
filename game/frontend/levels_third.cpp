#include "game/frontend/levels_third.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scene_switches.h"
#include "game/core/scenes.h"

namespace glb {

void Levelsslection::onCreate() {
    const int sound = prefs::get(keys::soundd);
    if (sound == 10) AudioListener::setVolume(1.f);
    else if (sound == 20) AudioListener::setVolume(0.f);
    hide(loadinglevelsscren);
    openOverlays();
    AdsManager& ads = AdsManager::Instance();
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    ads.showBannerBottomRight();
    ads.showBannerBottomLeft();
    ads.hideBannerbottomCentre();
    ads.hideBannertopCentre();
    ads.hideBannerMedium();
}

void Levelsslection::onFrame() { openOverlays(); }

void Levelsslection::openOverlays() {
    const int unlocked = prefs::get(keys::Unlocked);
    const int level14 = prefs::get(keys::Level14);
    const int n = std::min(kOverlays, static_cast<int>(LockedeBtn.size()));
    for (int i = 0; i < n; ++i) {
        const bool open = i == kLevel14Overlay ? level14 > kLevel14Overlay : unlocked > i;
        if (open) hide(LockedeBtn[i]);
    }
}

void Levelsslection::ButtonClick(std::string btnname) {
    bool level = false;
    for (int n = 1; n <= kButtons && !level; ++n) level = btnname == std::to_string(n);
    // A second press while the loading panel is up would load twice.
    if (!level || loading_) return;
    loading_ = true;
    show(loadinglevelsscren);
    startRoutine(loadMainMenu());
}

Routine Levelsslection::loadMainMenu() {
    co_await frames(loaderFrames::levelsslectionFirst);
    AdsManager::Instance().ShowInterstitialAd();
    co_await frames(loaderFrames::levelsslectionSecond);
    loadScene(scenes::MainMenu, LoadMode::Immediate);
}

void Levelsslection::bckbtnlvl() {
    Time::setTimeScale(1.f);
    loadScene(scenes::MainMenu, LoadMode::Immediate);
}

void Levelsslection::describe(Schema<Levelsslection>& s) {
    s.field("LockedeBtn", &Levelsslection::LockedeBtn)
        .field("loadinglevelsscren", &Levelsslection::loadinglevelsscren).required()
        .op("ButtonClick", &Levelsslection::ButtonClick)
        .op("bckbtnlvl", &Levelsslection::bckbtnlvl);
}

}  // namespace glb
