#include "game/frontend/menu_start.h"

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"
#include "game/core/scenes.h"
#include "game/core/sound_player.h"
#include "game/frontend/menu_links.h"

namespace glb {

void Mainmenu::onCreate() {
    AdsManager& ads = AdsManager::Instance();
    ads.hideBannerbottomCentre();
    ads.showBannerMediums();
    ads.hideBannertopCentre();
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    ads.hideBannerbottomLeft();
    ads.showBannerBottomRight();
}

void Mainmenu::onFrame() {
    if (Input::backKeyDown()) setShown(quitpanel, !isShown(quitpanel));
}

void Mainmenu::OnPlay() {
    Bgsoundscript::Instance().clicksoundplay();
    loadScene(scenes::LevelsMenu, LoadMode::Immediate);
}

void Mainmenu::onyes() { menulinks::quitApp(); }

void Mainmenu::onno() {
    hide(quitpanel);
    Time::setTimeScale(1.f);
}

void Mainmenu::onrateus() {
    Bgsoundscript::Instance().clicksoundplay();
    menulinks::openStorePage(menulinks::StorePage::Rate);
}

void Mainmenu::describe(Schema<Mainmenu>& s) {
    s.field("quitpanel", &Mainmenu::quitpanel).required()
        .op("OnPlay", &Mainmenu::OnPlay)
        .op("onyes", &Mainmenu::onyes)
        .op("onno", &Mainmenu::onno)
        .op("onrateus", &Mainmenu::onrateus);
}

}  // namespace glb
