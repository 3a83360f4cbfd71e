/*
 * Gives the ad manager its ids, creates the ads from them and, half a second later, settles which
 * banner stays up. The guard against a second run is a static flag, so a later AdStartup just
 * resets the time scale. The resume helper and the test panel keep no state of their own and pass
 * each call on to the platform's ads or to the registered manager.
 */
#include "game/ads/ads_startup.h"

#include "engine/service/settings.h"
#include "game/ads/ads_manager.h"
#include "game/core/prefs.h"
#include "platform/ads/app_open.h"
#include "platform/platform_system.h"

namespace glb {

namespace {
// The scene's value, else the deployment setting.
std::string adUnit(const std::string& fromScene, const char* settingKey) {
    if (!fromScene.empty()) return fromScene;
    std::string id = settings::getString("ads", settingKey);
    // A missing id is logged but still returned, so the start-up carries on with an empty one.
    if (id.empty()) logError(std::string("adInitialize: no ad-unit id for ads.") + settingKey);
    return id;
}
}  // namespace

void AdStartup::onCreate() {
    // Comes before the guard, so a later load of this scene also returns to normal speed.
    Time::setTimeScale(1.f);
    if (!firstStartup) return;
    firstStartup = false;

    AdController& ads = AdController::instance();
    // The ids must be in place before the init calls below, which create ads for them.
    ads.interstitialId = adUnit(interstitialId, "interstitialId");
    ads.rewardedId = adUnit(rewardedVideoId, "rewardedId");
    ads.bannerId = adUnit(bannerId, "bannerId");
    // The only three banner slots the game ever fills.
    ads.initBanner(AdController::Slot::Medium);
    ads.initBanner(AdController::Slot::TopCentre);
    ads.initBanner(AdController::Slot::TopLeft);
    ads.initInterstitial();
    ads.initRewardedVideo();
    firstrun::adsStartup();
    schedule(&AdStartup::showStartupBanner, kStartupBannerDelay);
}

void AdStartup::showStartupBanner() {
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopCentre);
    ads.hideBanner(AdController::Slot::Medium);
    ads.hideBanner(AdController::Slot::TopLeft);
}

void AdStartup::describe(Schema<AdStartup>& s) {
    s.field("InterstitialId", &AdStartup::interstitialId)
        .field("rewardedVideoId", &AdStartup::rewardedVideoId)
        .field("bannarid1", &AdStartup::bannerId)
        .op("showStartupBanner", &AdStartup::showStartupBanner);
}

void AppOpenAdOnResume::onStart() { platform::ads().appOpen().loadAd(); }

void AppOpenAdOnResume::onAppPause(bool paused) {
    if (!paused) platform::ads().appOpen().showAdIfAvailable();
}

void AppOpenAdOnResume::describe(Schema<AppOpenAdOnResume>& s) {
    // Bound to an empty method, so calling this operation shows nothing; the ad is shown from
    // onAppPause.
    s.op("onresumeads", &AppOpenAdOnResume::ignoreResume);
}

void AdTestPanel::testInterstitial() { AdController::instance().showInterstitial(); }
void AdTestPanel::testRewardedVideo() { AdController::instance().showRewardedVideo(); }
// With just the start-up's three slots filled, TopLeft, Medium and TopCentre appear and the other
// four calls do nothing.
void AdTestPanel::testBanners() {
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.showBanner(AdController::Slot::Medium);
    ads.showBanner(AdController::Slot::BottomRight);
    ads.showBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::BottomCentre);
    ads.showBanner(AdController::Slot::TopCentre);
}

void AdTestPanel::describe(Schema<AdTestPanel>& s) {
    s.op("interr", &AdTestPanel::testInterstitial)
        .op("rewarded", &AdTestPanel::testRewardedVideo)
        .op("banner", &AdTestPanel::testBanners);
}

}  // namespace glb
