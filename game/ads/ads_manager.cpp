#include "game/ads/ads_manager.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "platform/ads/app_open.h"
#include "platform/lives/lives.h"
#include "platform/platform_system.h"

namespace glb {

namespace {
ads::AppOpenController& appOpen() { return platform::ads().appOpen(); }
}  // namespace

// -- the single instance ---------------------------------------------------

AdsManager& AdsManager::Instance() {
    if (hasSingleInstance<AdsManager>()) return singleInstance<AdsManager>();
    // None registered yet: adopt a manager of the loaded scenes.
    if (Engine* engine = Engine::current()) {
        for (Scene* scene : {&engine->persistentScene(), &engine->activeScene()}) {
            AdsManager* found = scene->findComponent<AdsManager>(true);
            if (found && !found->goingAway() && claimSingleInstance(*found)) {
                found->becomeLive();
                return *found;
            }
        }
    }
    return singleInstance<AdsManager>();  // the do-nothing stand-in
}

void AdsManager::onCreate() {
    if (claimSingleInstance(*this)) becomeLive();
    appOpen().loadAd();
}

void AdsManager::becomeLive() {
    if (live_) return;
    live_ = true;
    // The app-open ad's close holds the next one back like any other
    // full-screen ad: coming back from it is not a return to the game.
    Ref<AdsManager> self(this);
    appOpen().onClosed += [self] {
        if (AdsManager* m = self.get(); m && m->live_) m->appopenclosed();
    };
}

void AdsManager::onAppPause(bool paused) {
    if (!live_ || paused) return;
    if (!CanshowAdopen) appOpen().showAdIfAvailable();
}

void AdsManager::appopenclosed() {
    if (live_) holdAppOpen();
}

void AdsManager::holdAppOpen() {
    CanshowAdopen = true;
    schedule(&AdsManager::makeItBack, kAppOpenHoldSeconds);
}

void AdsManager::makeItBack() { CanshowAdopen = false; }

// -- banners -----------------------------------------------------------------

std::unique_ptr<ads::BannerView>& AdsManager::slot(Slot s) {
    switch (s) {
        case Slot::Medium: return bannerViewmedium;
        case Slot::BottomLeft: return bannerViewbottomLeft;
        case Slot::BottomRight: return bannerViewbottomRight;
        case Slot::BottomCentre: return bannerViewbottomCentre;
        case Slot::TopLeft: return bannerViewtopLeft;
        case Slot::TopRight: return bannerViewtopRight;
        case Slot::TopCentre: return bannerViewtopCentre;
        case Slot::Plain: break;
    }
    return bannerView;
}

const ads::BannerView* AdsManager::banner(Slot s) const {
    return const_cast<AdsManager*>(this)->slot(s).get();
}

void AdsManager::initBannerAt(Slot s, ads::BannerSize size, ads::AdPosition position) {
    if (!live_) return;
    auto& view = slot(s);
    view = platform::ads().createBanner(bannerIdfirst, size, position);  // the old one goes off screen
    view->load(createAdRequest());
}

void AdsManager::showSlot(Slot s) {
    if (!live_) return;
    if (auto& view = slot(s)) view->show();
}

void AdsManager::hideSlot(Slot s) {
    if (!live_) return;
    if (auto& view = slot(s)) view->hide();
}

using ads::AdPosition;
using ads::BannerSize;

void AdsManager::initBannerTopLeft() { initBannerAt(Slot::TopLeft, BannerSize::Standard, AdPosition::TopLeft); }
void AdsManager::initBannerTopRight() { initBannerAt(Slot::TopRight, BannerSize::Standard, AdPosition::TopRight); }
void AdsManager::initBannerTopCentre() { initBannerAt(Slot::TopCentre, BannerSize::Standard, AdPosition::Top); }
void AdsManager::initBannerBottomLeft() {
    initBannerAt(Slot::BottomLeft, BannerSize::Standard, AdPosition::BottomLeft);
}
void AdsManager::initBannerBottomRight() {
    initBannerAt(Slot::BottomRight, BannerSize::Standard, AdPosition::BottomRight);
}
void AdsManager::initBannerBottomCentre() {
    initBannerAt(Slot::BottomCentre, BannerSize::Standard, AdPosition::Bottom);
}
void AdsManager::initBannerMedium() {
    initBannerAt(Slot::Medium, BannerSize::MediumRectangle, AdPosition::BottomLeft);
}
void AdsManager::initBanner(std::string /*adUnitId*/) {}

void AdsManager::showBannerTopLeft() { showSlot(Slot::TopLeft); }
void AdsManager::showBannerTopRight() { showSlot(Slot::TopRight); }
void AdsManager::showBannerTopCenter() { showSlot(Slot::TopCentre); }
void AdsManager::showBannerBottomLeft() { showSlot(Slot::BottomLeft); }
void AdsManager::showBannerBottomRight() { showSlot(Slot::BottomRight); }
void AdsManager::showBannerBottomCenter() { showSlot(Slot::BottomCentre); }
void AdsManager::showBannerMediums() { showSlot(Slot::Medium); }
void AdsManager::showBanner() { showSlot(Slot::Plain); }

void AdsManager::hideBannertopLeft() { hideSlot(Slot::TopLeft); }
void AdsManager::hideBannertopRight() { hideSlot(Slot::TopRight); }
void AdsManager::hideBannertopCentre() { hideSlot(Slot::TopCentre); }
void AdsManager::hideBannerbottomLeft() { hideSlot(Slot::BottomLeft); }
void AdsManager::hideBannerbottomRight() { hideSlot(Slot::BottomRight); }
void AdsManager::hideBannerbottomCentre() { hideSlot(Slot::BottomCentre); }
void AdsManager::hideBannerMedium() { hideSlot(Slot::Medium); }
void AdsManager::hideBanner() {}

// -- interstitial ------------------------------------------------------------

void AdsManager::initInterstitial() {
    if (!live_) return;
    logInfo("Alpha test Inter   ");
    interstitial = platform::ads().createInterstitial(interId);  // drops the old one
    interLogging_ = false;
    interstitial->load(createAdRequest());
    interstitial->onClosed += [this] { interstitialClosed(); };
    interstitial->onLoaded += [this] {
        if (showInterstitialWhenLoaded) {
            showInterstitialWhenLoaded = false;
            interstitial->show();
        }
    };
}

void AdsManager::interstitialClosed() {
    // Replaces the object whose handler runs now; the network allows that.
    initInterstitial();
    holdAppOpen();
}

void AdsManager::ShowInterstitialAd() {
    if (!live_) return;
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    requestInterstitial();
    holdAppOpen();
}
void AdsManager::showInterstitial() { ShowInterstitialAd(); }
void AdsManager::showInterstitialAlt() { ShowInterstitialAd(); }
void AdsManager::HideInterstitial() { showInterstitialWhenLoaded = false; }

void AdsManager::requestInterstitial() {
    logInfo("Alpha test Inter  2 ");
    if (!interstitial) {
        initInterstitial();
        return;
    }
    // The logging handlers go on each object once: asking again for a load
    // must not log (or act) twice per event.
    if (!interLogging_) {
        interLogging_ = true;
        interstitial->onLoaded += [this] { HandleOnAdLoaded(); };
        interstitial->onFailedToLoad += [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
        interstitial->onOpening += [this] { HandleOnAdOpened(); };
        interstitial->onClosed += [this] { HandleOnAdClosed(); };
    }
    interstitial->load(createAdRequest());
}

void AdsManager::HandleOnAdLoaded() { logInfo("HandleAdLoaded event received"); }
void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    logInfo("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManager::HandleOnAdOpened() { logInfo("HandleAdOpened event received"); }
void AdsManager::HandleOnAdClosed() { logInfo("HandleAdClosed event received"); }

// -- rewarded video ----------------------------------------------------------

void AdsManager::initrewardedeVideo() {
    if (!live_) return;
    RewardedAd = platform::ads().createRewarded(rewardedId);  // drops the old one
    rewardedClosedLogging_ = false;
    RewardedAd->load(createAdRequest());
    RewardedAd->onClosed += [this] { rewardedClosed(); };
    RewardedAd->onLoaded += [this] { HandleRewardedAdLoaded(); };
    RewardedAd->onFailedToLoad += [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    RewardedAd->onOpening += [this] { HandleRewardedAdOpening(); };
    RewardedAd->onFailedToShow += [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    RewardedAd->onEarnedReward += [this](const ads::Reward& r) { HandleUserEarnedReward(r); };
}

void AdsManager::rewardedClosed() {
    initrewardedeVideo();
    holdAppOpen();
}

void AdsManager::rewardedvideoAD() {
    if (!live_) return;
    if (RewardedAd && RewardedAd->isLoaded()) {
        RewardedAd->show();
        return;
    }
    holdAppOpen();
    Requestrewarded();
}

void AdsManager::Requestrewarded() {
    logInfo("rewarded video 2");
    if (!RewardedAd) {
        initrewardedeVideo();
        return;
    }
    RewardedAd->load(createAdRequest());
    // The object's handlers (the reward among them) are on it already; adding
    // them again would pay one video twice.
    if (!rewardedClosedLogging_) {
        rewardedClosedLogging_ = true;
        RewardedAd->onClosed += [this] { HandleRewardedAdClosed(); };
    }
}

void AdsManager::HandleRewardedAdLoaded() { logInfo("HandleRewardedAdLoaded event received"); }
void AdsManager::HandleRewardedAdFailedToLoad(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToLoad event received with message: ");
}
void AdsManager::HandleRewardedAdOpening() {
    logInfo("HandleRewardedAdOpening event received");
    CanshowAdopen = true;
}
void AdsManager::HandleRewardedAdFailedToShow(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToShow event received with message: ");
}
void AdsManager::HandleRewardedAdClosed() { logInfo("HandleRewardedAdClosed event received"); }

// -- rewards -----------------------------------------------------------------

void AdsManager::HandleUserEarnedReward(const ads::Reward& /*reward*/) {
    if (prefs::get(keys::freecash) == 10) {
        prefs::set(keys::freecash, 0);
        prefs::set(keys::freecashCOUNTER, prefs::get(keys::freecashCOUNTER) - 1);
        prefs::set(keys::totalCash, prefs::get(keys::totalCash) + kFreeCash);
    } else if (prefs::get(keys::fortunwheeelcoins) == 10) {
        prefs::set(keys::fortunwheeelcoins, 0);
        LivesCounter::instance().giveLife();
    } else if (prefs::get(keys::freecash) == 20) {
        prefs::set(keys::freecash, 0);
        progress::skipFarming(GuiManagersStatics::lvlNumber);  // never lowers the slot
    }
    // Whatever was paid (or nothing), the player goes back to the main menu,
    // which opens at the level list.
    holdAppOpen();
    prefs::set(keys::completNext, 10);
    startRoutine(lvlLoad());
}

Routine AdsManager::lvlLoad() {
    for (int i = 0; i < kReturnFrames; ++i) co_await nextFrame();
    loadScene(scenes::MainMenu, LoadMode::Background);
}

void AdsManager::describe(Schema<AdsManager>& s) {
    s.field("interId", &AdsManager::interId)
        .field("rewardedId", &AdsManager::rewardedId)
        .field("bannerIdfirst", &AdsManager::bannerIdfirst)
        .op("initBannerTopLeft", &AdsManager::initBannerTopLeft)
        .op("initBannerTopRight", &AdsManager::initBannerTopRight)
        .op("initBannerTopCentre", &AdsManager::initBannerTopCentre)
        .op("initBannerBottomLeft", &AdsManager::initBannerBottomLeft)
        .op("initBannerBottomRight", &AdsManager::initBannerBottomRight)
        .op("initBannerBottomCentre", &AdsManager::initBannerBottomCentre)
        .op("initBannerMedium", &AdsManager::initBannerMedium)
        .op("initBanner", &AdsManager::initBanner)
        .op("showBannerTopLeft", &AdsManager::showBannerTopLeft)
        .op("showBannerTopRight", &AdsManager::showBannerTopRight)
        .op("showBannerTopCenter", &AdsManager::showBannerTopCenter)
        .op("showBannerBottomLeft", &AdsManager::showBannerBottomLeft)
        .op("showBannerBottomRight", &AdsManager::showBannerBottomRight)
        .op("showBannerBottomCenter", &AdsManager::showBannerBottomCenter)
        .op("showBannerMediums", &AdsManager::showBannerMediums)
        .op("showBanner", &AdsManager::showBanner)
        .op("hideBannertopLeft", &AdsManager::hideBannertopLeft)
        .op("hideBannertopRight", &AdsManager::hideBannertopRight)
        .op("hideBannertopCentre", &AdsManager::hideBannertopCentre)
        .op("hideBannerbottomLeft", &AdsManager::hideBannerbottomLeft)
        .op("hideBannerbottomRight", &AdsManager::hideBannerbottomRight)
        .op("hideBannerbottomCentre", &AdsManager::hideBannerbottomCentre)
        .op("hideBannerMedium", &AdsManager::hideBannerMedium)
        .op("hideBanner", &AdsManager::hideBanner)
        .op("initInterstitial", &AdsManager::initInterstitial)
        .op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .op("showInterstitial", &AdsManager::showInterstitial)
        .op("showInterstitialAlt", &AdsManager::showInterstitialAlt)
        .op("HideInterstitial", &AdsManager::HideInterstitial)
        .op("initrewardedeVideo", &AdsManager::initrewardedeVideo)
        .op("rewardedvideoAD", &AdsManager::rewardedvideoAD)
        .op("appopenclosed", &AdsManager::appopenclosed)
        .op("makeItBack", &AdsManager::makeItBack);
}

}  // namespace glb
