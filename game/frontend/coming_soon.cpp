#include "game/frontend/coming_soon.h"

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"

namespace glb {

void ComingSoonScreen::onCreate() {
    Time::setTimeScale(1.f);
    AdController& ads = AdController::Instance();
    topLeft ? ads.showBannerTopLeft() : ads.hideBannertopLeft();
    topCentre ? ads.showBannerTopCenter() : ads.hideBannertopCentre();
    topRight ? ads.showBannerTopRight() : ads.hideBannertopRight();
    bottomLeft ? ads.showBannerBottomLeft() : ads.hideBannerbottomLeft();
    bottomCentre ? ads.showBannerBottomCenter() : ads.hideBannerbottomCentre();
    bottomRight ? ads.showBannerBottomRight() : ads.hideBannerbottomRight();
    medium ? ads.showBannerMediums() : ads.hideBannerMedium();
}

void ComingSoonScreen::onFrame() {
    if (Input::backKeyDown()) back();
}

void ComingSoonScreen::back() {
    if (checkRef(&backLink, static_cast<bool>(backLink))) backLink->go();
}

void ComingSoonScreen::describe(Schema<ComingSoonScreen>& s) {
    s.field("backLink", &ComingSoonScreen::backLink).required()
        .field("topLeft", &ComingSoonScreen::topLeft)
        .field("topCentre", &ComingSoonScreen::topCentre)
        .field("topRight", &ComingSoonScreen::topRight)
        .field("bottomLeft", &ComingSoonScreen::bottomLeft)
        .field("bottomCentre", &ComingSoonScreen::bottomCentre)
        .field("bottomRight", &ComingSoonScreen::bottomRight)
        .field("medium", &ComingSoonScreen::medium)
        .op("back", &ComingSoonScreen::back);
}

}  // namespace glb
