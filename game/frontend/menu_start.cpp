/*
 * Runs the start menu: it arranges the ad banners once on creation, then waits for the back key
 * and the buttons. The describe table binds the button names to the methods, which pass the work
 * on to the scene loader and the menu links.
 */
#include "game/frontend/menu_start.h"

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"
#include "game/core/scenes.h"
#include "game/core/sound_player.h"
#include "game/frontend/menu_links.h"

namespace glb {

void QuitPanelStartMenu::onCreate() {
    AdController& ads = AdController::instance();
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.showBanner(AdController::Slot::Medium);
    ads.hideBanner(AdController::Slot::TopCentre);
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::BottomRight);
}

void QuitPanelStartMenu::onFrame() {
    // Toggles from the panel's present state, not from a remembered flag, so the back key still
    // works correctly after "onno" has hidden the panel.
    if (Input::backKeyDown()) setShown(quitPanel, !isShown(quitPanel));
}

void QuitPanelStartMenu::play() {
    SoundPlayer::instance().playClick();
    loadScene(scenes::LevelsMenu, LoadMode::Immediate);
}

void QuitPanelStartMenu::confirmQuit() { menulinks::quitApp(); }

void QuitPanelStartMenu::cancelQuit() {
    hide(quitPanel);
    // Scale 1 is normal speed. No method here slows the clock, so this undoes a scale set
    // elsewhere.
    Time::setTimeScale(1.f);
}

void QuitPanelStartMenu::openRatePage() {
    SoundPlayer::instance().playClick();
    menulinks::openStorePage(menulinks::StorePage::Rate);
}

void QuitPanelStartMenu::describe(Schema<QuitPanelStartMenu>& s) {
    s.field("quitpanel", &QuitPanelStartMenu::quitPanel).required()
        .op("OnPlay", &QuitPanelStartMenu::play)
        .op("onyes", &QuitPanelStartMenu::confirmQuit)
        .op("onno", &QuitPanelStartMenu::cancelQuit)
        .op("onrateus", &QuitPanelStartMenu::openRatePage);
}

}  // namespace glb
