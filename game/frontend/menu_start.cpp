#include "game/frontend/menu_start.h"

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"
#include "game/core/scenes.h"
#include "game/core/sound_player.h"
#include "game/frontend/menu_links.h"

namespace glb {

void QuitPanelStartMenu::onCreate() {
    AdController& ads = AdController::Instance();
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.showBanner(AdController::Slot::Medium);
    ads.hideBanner(AdController::Slot::TopCentre);
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::BottomRight);
}

void QuitPanelStartMenu::onFrame() {
    if (Input::backKeyDown()) setShown(quitpanel, !isShown(quitpanel));
}

void QuitPanelStartMenu::OnPlay() {
    SoundPlayer::instance().playClick();
    loadScene(scenes::LevelsMenu, LoadMode::Immediate);
}

void QuitPanelStartMenu::onyes() { menulinks::quitApp(); }

void QuitPanelStartMenu::onno() {
    hide(quitpanel);
    Time::setTimeScale(1.f);
}

void QuitPanelStartMenu::onrateus() {
    SoundPlayer::instance().playClick();
    menulinks::openStorePage(menulinks::StorePage::Rate);
}

void QuitPanelStartMenu::describe(Schema<QuitPanelStartMenu>& s) {
    s.field("quitpanel", &QuitPanelStartMenu::quitpanel).required()
        .op("OnPlay", &QuitPanelStartMenu::OnPlay)
        .op("onyes", &QuitPanelStartMenu::onyes)
        .op("onno", &QuitPanelStartMenu::onno)
        .op("onrateus", &QuitPanelStartMenu::onrateus);
}

}  // namespace glb
