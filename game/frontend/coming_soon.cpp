/*
 * Sets up the waiting screen once and then only listens for the way out. The seven banner flags
 * are read a single time, in onCreate, so changing one later moves no banner. The back key and the
 * "back" op both end in goBack, the one place that follows the link.
 */
#include "game/frontend/coming_soon.h"

#include "engine/input/input.h"
#include "game/ads/ads_manager.h"

namespace glb {

void ComingSoonScreen::onCreate() {
    Time::setTimeScale(1.f);
    AdController& ads = AdController::instance();
    // Each slot gets an explicit show or hide because the controller is shared between screens,
    // and a slot skipped here would keep its earlier state. With the default flags only TopCentre
    // is shown.
    topLeft ? ads.showBanner(AdController::Slot::TopLeft) : ads.hideBanner(AdController::Slot::TopLeft);
    topCentre ? ads.showBanner(AdController::Slot::TopCentre) : ads.hideBanner(AdController::Slot::TopCentre);
    topRight ? ads.showBanner(AdController::Slot::TopRight) : ads.hideBanner(AdController::Slot::TopRight);
    bottomLeft ? ads.showBanner(AdController::Slot::BottomLeft) : ads.hideBanner(AdController::Slot::BottomLeft);
    bottomCentre ? ads.showBanner(AdController::Slot::BottomCentre) : ads.hideBanner(AdController::Slot::BottomCentre);
    bottomRight ? ads.showBanner(AdController::Slot::BottomRight) : ads.hideBanner(AdController::Slot::BottomRight);
    medium ? ads.showBanner(AdController::Slot::Medium) : ads.hideBanner(AdController::Slot::Medium);
}

void ComingSoonScreen::onFrame() {
    if (Input::backKeyDown()) goBack();
}

void ComingSoonScreen::goBack() {
    // The link is followed only once checkRef has passed it.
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
        .op("back", &ComingSoonScreen::goBack);
}

}  // namespace glb
