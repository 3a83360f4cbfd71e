/*
 * Runs a level list whose accepted button presses lead through a loading panel and an ad to the
 * main menu. Creation applies the stored sound setting, hides the loading panel and arranges the
 * banners; each frame then reads the unlock keys again. A press starts a routine that counts
 * frames between its steps, and the loading_ flag keeps a second routine from starting.
 */
#include "game/frontend/levels_third.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scene_switches.h"
#include "game/core/scenes.h"
#include "game/frontend/settings_mute.h"

namespace glb {

void ThirdLevelList::onCreate() {
    const int sound = prefs::get(keys::soundd);
    // A stored value that is neither on nor off leaves the sound as it is.
    if (sound == flag::on) setSoundOn(true);
    else if (sound == flag::off) setSoundOn(false);
    hide(loadingPanel);
    openOverlays();
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.showBanner(AdController::Slot::BottomRight);
    ads.showBanner(AdController::Slot::BottomLeft);
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.hideBanner(AdController::Slot::TopCentre);
    ads.hideBanner(AdController::Slot::Medium);
}

void ThirdLevelList::onFrame() { openOverlays(); }

void ThirdLevelList::openOverlays() {
    const int unlocked = prefs::get(keys::Unlocked);
    const int level14 = prefs::get(keys::Level14);
    // The scene may list fewer overlays than the keys cover; entries past the nineteenth are left
    // alone.
    const int n = std::min(kOverlays, static_cast<int>(lockOverlays.size()));
    for (int i = 0; i < n; ++i) {
        // With Unlocked at 3, overlays 0, 1 and 2 are hidden. Overlay 12 ignores that key and
        // needs Level14 to be at least 13. Nothing here shows an overlay again.
        const bool open = i == kLevel14Overlay ? level14 > kLevel14Overlay : unlocked > i;
        if (open) hide(lockOverlays[i]);
    }
}

void ThirdLevelList::pressLevelButton(std::string btnname) {
    bool level = false;
    // Names are compared as text, so "7" is accepted while "07", "21" and an empty name are not.
    for (int n = 1; n <= kButtons && !level; ++n) level = btnname == std::to_string(n);
    // A second press while the loading panel is up would load twice.
    if (!level || loading_) return;
    loading_ = true;
    show(loadingPanel);
    startRoutine(loadMainMenu());
}

Routine ThirdLevelList::loadMainMenu() {
    co_await frames(loaderFrames::thirdListFirst);
    AdController::instance().showInterstitial();
    // This wait counts frames and does not look at how the ad went.
    co_await frames(loaderFrames::thirdListSecond);
    loadScene(scenes::MainMenu, LoadMode::Immediate);
}

void ThirdLevelList::backToMenu() {
    Time::setTimeScale(1.f);
    loadScene(scenes::MainMenu, LoadMode::Immediate);
}

void ThirdLevelList::describe(Schema<ThirdLevelList>& s) {
    s.field("LockedeBtn", &ThirdLevelList::lockOverlays)
        .field("loadinglevelsscren", &ThirdLevelList::loadingPanel).required()
        .op("ButtonClick", &ThirdLevelList::pressLevelButton)
        .op("bckbtnlvl", &ThirdLevelList::backToMenu);
}

}  // namespace glb
