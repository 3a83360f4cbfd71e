#include "game/frontend/coming_soon.h"

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"

namespace glb {

void ComingSoon::onCreate() {
    Time::setTimeScale(1.f);
    AdsManager& ads = AdsManager::Instance();
    topLeft ? ads.showBannerTopLeft() : ads.hideBannertopLeft();
    topCentre ? ads.showBannerTopCenter() : ads.hideBannertopCentre();
    topRight ? ads.showBannerTopRight() : ads.hideBannertopRight();
    bottomLeft ? ads.showBannerBottomLeft() : ads.hideBannerbottomLeft();
    bottomCentre ? ads.showBannerBottomCenter() : ads.hideBannerbottomCentre();
    bottomRight ? ads.showBannerBottomRight() : ads.hideBannerbottomRight();
    medium ? ads.showBannerMediums() : ads.hideBannerMedium();
}

void ComingSoon::onFrame() {
    if (Input::backKeyDown()) back();
}

void ComingSoon::back() {
    if (checkRef(&backLink, static_cast<bool>(backLink))) backLink->go();
}

void ComingSoon::describe(Schema<ComingSoon>& s) {
    s.field("backLink", &ComingSoon::backLink).required()
        .field("topLeft", &ComingSoon::topLeft)
        .field("topCentre", &ComingSoon::topCentre)
        .field("topRight", &ComingSoon::topRight)
        .field("bottomLeft", &ComingSoon::bottomLeft)
        .field("bottomCentre", &ComingSoon::bottomCentre)
        .field("bottomRight", &ComingSoon::bottomRight)
        .field("medium", &ComingSoon::medium)
        .op("back", &ComingSoon::back);
}

}  // namespace glb
