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
    if (id.empty()) logError(std::string("adInitialize: no ad-unit id for ads.") + settingKey);
    return id;
}
}  // namespace

void adInitialize::onCreate() {
    Time::setTimeScale(1.f);
    if (!initializeOnce) return;
    initializeOnce = false;

    AdsManager& ads = AdsManager::Instance();
    ads.interId = adUnit(InterstitialId, "interstitialId");
    ads.rewardedId = adUnit(rewardedVideoId, "rewardedId");
    ads.bannerIdfirst = adUnit(bannarid1, "bannerId");
    // The only three banner slots the game ever fills.
    ads.initBannerMedium();
    ads.initBannerTopCentre();
    ads.initBannerTopLeft();
    ads.initInterstitial();
    ads.initrewardedeVideo();
    firstrun::adsStartup();
    schedule(&adInitialize::showStartupBanner, kStartupBannerDelay);
}

void adInitialize::showStartupBanner() {
    AdsManager& ads = AdsManager::Instance();
    ads.showBannerTopCenter();
    ads.hideBannerMedium();
    ads.hideBannertopLeft();
}

void adInitialize::describe(Schema<adInitialize>& s) {
    s.field("InterstitialId", &adInitialize::InterstitialId)
        .field("rewardedVideoId", &adInitialize::rewardedVideoId)
        .field("bannarid1", &adInitialize::bannarid1)
        .op("showStartupBanner", &adInitialize::showStartupBanner);
}

void ResumeAdScript::onStart() { platform::ads().appOpen().loadAd(); }

void ResumeAdScript::onAppPause(bool paused) {
    if (!paused) platform::ads().appOpen().showAdIfAvailable();
}

void ResumeAdScript::describe(Schema<ResumeAdScript>& s) { s.op("onresumeads", &ResumeAdScript::onresumeads); }

void testadscallingz::interr() { AdsManager::Instance().ShowInterstitialAd(); }
void testadscallingz::rewarded() { AdsManager::Instance().rewardedvideoAD(); }
void testadscallingz::banner() {
    AdsManager& ads = AdsManager::Instance();
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    ads.showBannerMediums();
    ads.showBannerBottomRight();
    ads.showBannerBottomLeft();
    ads.showBannerBottomCenter();
    ads.showBannerTopCenter();
}

void testadscallingz::describe(Schema<testadscallingz>& s) {
    s.op("interr", &testadscallingz::interr)
        .op("rewarded", &testadscallingz::rewarded)
        .op("banner", &testadscallingz::banner);
}

}  // namespace glb
