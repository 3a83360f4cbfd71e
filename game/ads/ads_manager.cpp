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

AdController& AdController::Instance() {
    if (hasSingleInstance<AdController>()) return singleInstance<AdController>();
    // None registered yet: adopt a manager of the loaded scenes.
    if (Engine* engine = Engine::current()) {
        for (Scene* scene : {&engine->persistentScene(), &engine->activeScene()}) {
            AdController* found = scene->findComponent<AdController>(true);
            if (found && !found->goingAway() && claimSingleInstance(*found)) {
                found->becomeLive();
                return *found;
            }
        }
    }
    return singleInstance<AdController>();  // the do-nothing stand-in
}

void AdController::onCreate() {
    if (claimSingleInstance(*this)) becomeLive();
    appOpen().loadAd();
}

void AdController::becomeLive() {
    if (live_) return;
    live_ = true;
    // The app-open ad's close holds the next one back like any other
    // full-screen ad: coming back from it is not a return to the game.
    Ref<AdController> self(this);
    appOpen().onClosed += [self] {
        if (AdController* m = self.get(); m && m->live_) m->appopenclosed();
    };
}

void AdController::onAppPause(bool paused) {
    if (!live_ || paused) return;
    if (!CanshowAdopen) appOpen().showAdIfAvailable();
}

void AdController::appopenclosed() {
    if (live_) holdAppOpen();
}

void AdController::holdAppOpen() {
    CanshowAdopen = true;
    schedule(&AdController::makeItBack, kAppOpenHoldSeconds);
}

void AdController::makeItBack() { CanshowAdopen = false; }

// -- banners -----------------------------------------------------------------

std::unique_ptr<ads::BannerView>& AdController::slot(Slot s) {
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

const ads::BannerView* AdController::banner(Slot s) const {
    return const_cast<AdController*>(this)->slot(s).get();
}

void AdController::initBannerAt(Slot s, ads::BannerSize size, ads::AdPosition position) {
    if (!live_) return;
    auto& view = slot(s);
    view = platform::ads().createBanner(bannerIdfirst, size, position);  // the old one goes off screen
    view->load(createAdRequest());
}

void AdController::showSlot(Slot s) {
    if (!live_) return;
    if (auto& view = slot(s)) view->show();
}

void AdController::hideSlot(Slot s) {
    if (!live_) return;
    if (auto& view = slot(s)) view->hide();
}

using ads::AdPosition;
using ads::BannerSize;

void AdController::initBannerTopLeft() { initBannerAt(Slot::TopLeft, BannerSize::Standard, AdPosition::TopLeft); }
void AdController::initBannerTopRight() { initBannerAt(Slot::TopRight, BannerSize::Standard, AdPosition::TopRight); }
void AdController::initBannerTopCentre() { initBannerAt(Slot::TopCentre, BannerSize::Standard, AdPosition::Top); }
void AdController::initBannerBottomLeft() {
    initBannerAt(Slot::BottomLeft, BannerSize::Standard, AdPosition::BottomLeft);
}
void AdController::initBannerBottomRight() {
    initBannerAt(Slot::BottomRight, BannerSize::Standard, AdPosition::BottomRight);
}
void AdController::initBannerBottomCentre() {
    initBannerAt(Slot::BottomCentre, BannerSize::Standard, AdPosition::Bottom);
}
void AdController::initBannerMedium() {
    initBannerAt(Slot::Medium, BannerSize::MediumRectangle, AdPosition::BottomLeft);
}
void AdController::initBanner(std::string /*adUnitId*/) {}

void AdController::showBannerTopLeft() { showSlot(Slot::TopLeft); }
void AdController::showBannerTopRight() { showSlot(Slot::TopRight); }
void AdController::showBannerTopCenter() { showSlot(Slot::TopCentre); }
void AdController::showBannerBottomLeft() { showSlot(Slot::BottomLeft); }
void AdController::showBannerBottomRight() { showSlot(Slot::BottomRight); }
void AdController::showBannerBottomCenter() { showSlot(Slot::BottomCentre); }
void AdController::showBannerMediums() { showSlot(Slot::Medium); }
void AdController::showBanner() { showSlot(Slot::Plain); }

void AdController::hideBannertopLeft() { hideSlot(Slot::TopLeft); }
void AdController::hideBannertopRight() { hideSlot(Slot::TopRight); }
void AdController::hideBannertopCentre() { hideSlot(Slot::TopCentre); }
void AdController::hideBannerbottomLeft() { hideSlot(Slot::BottomLeft); }
void AdController::hideBannerbottomRight() { hideSlot(Slot::BottomRight); }
void AdController::hideBannerbottomCentre() { hideSlot(Slot::BottomCentre); }
void AdController::hideBannerMedium() { hideSlot(Slot::Medium); }
void AdController::hideBanner() {}

// -- interstitial ------------------------------------------------------------

void AdController::initInterstitial() {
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

void AdController::interstitialClosed() {
    // Replaces the object whose handler runs now; the network allows that.
    initInterstitial();
    holdAppOpen();
}

void AdController::ShowInterstitialAd() {
    if (!live_) return;
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    requestInterstitial();
    holdAppOpen();
}
void AdController::showInterstitial() { ShowInterstitialAd(); }
void AdController::showInterstitialAlt() { ShowInterstitialAd(); }
void AdController::HideInterstitial() { showInterstitialWhenLoaded = false; }

void AdController::requestInterstitial() {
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

void AdController::HandleOnAdLoaded() { logInfo("HandleAdLoaded event received"); }
void AdController::HandleOnAdFailedToLoad(const std::string& message) {
    logInfo("HandleFailedToReceiveAd event received with message: " + message);
}
void AdController::HandleOnAdOpened() { logInfo("HandleAdOpened event received"); }
void AdController::HandleOnAdClosed() { logInfo("HandleAdClosed event received"); }

// -- rewarded video ----------------------------------------------------------

void AdController::initrewardedeVideo() {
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

void AdController::rewardedClosed() {
    initrewardedeVideo();
    holdAppOpen();
}

void AdController::rewardedvideoAD() {
    if (!live_) return;
    if (RewardedAd && RewardedAd->isLoaded()) {
        RewardedAd->show();
        return;
    }
    holdAppOpen();
    Requestrewarded();
}

void AdController::Requestrewarded() {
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

void AdController::HandleRewardedAdLoaded() { logInfo("HandleRewardedAdLoaded event received"); }
void AdController::HandleRewardedAdFailedToLoad(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToLoad event received with message: ");
}
void AdController::HandleRewardedAdOpening() {
    logInfo("HandleRewardedAdOpening event received");
    CanshowAdopen = true;
}
void AdController::HandleRewardedAdFailedToShow(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToShow event received with message: ");
}
void AdController::HandleRewardedAdClosed() { logInfo("HandleRewardedAdClosed event received"); }

// -- rewards -----------------------------------------------------------------

void AdController::HandleUserEarnedReward(const ads::Reward& /*reward*/) {
    if (prefs::get(keys::freecash) == 10) {
        prefs::set(keys::freecash, 0);
        prefs::set(keys::freecashCOUNTER, prefs::get(keys::freecashCOUNTER) - 1);
        prefs::set(keys::totalCash, prefs::get(keys::totalCash) + kFreeCash);
    } else if (prefs::get(keys::fortunwheeelcoins) == 10) {
        prefs::set(keys::fortunwheeelcoins, 0);
        LivesCounter::instance().giveLife();
    } else if (prefs::get(keys::freecash) == 20) {
        prefs::set(keys::freecash, 0);
        progress::skipFarming(LevelChoice::lvlNumber);  // never lowers the slot
    }
    // Whatever was paid (or nothing), the player goes back to the main menu,
    // which opens at the level list.
    holdAppOpen();
    prefs::set(keys::completNext, 10);
    startRoutine(lvlLoad());
}

Routine AdController::lvlLoad() {
    for (int i = 0; i < kReturnFrames; ++i) co_await nextFrame();
    loadScene(scenes::MainMenu, LoadMode::Background);
}

void AdController::describe(Schema<AdController>& s) {
    s.field("interId", &AdController::interId)
        .field("rewardedId", &AdController::rewardedId)
        .field("bannerIdfirst", &AdController::bannerIdfirst)
        .op("initBannerTopLeft", &AdController::initBannerTopLeft)
        .op("initBannerTopRight", &AdController::initBannerTopRight)
        .op("initBannerTopCentre", &AdController::initBannerTopCentre)
        .op("initBannerBottomLeft", &AdController::initBannerBottomLeft)
        .op("initBannerBottomRight", &AdController::initBannerBottomRight)
        .op("initBannerBottomCentre", &AdController::initBannerBottomCentre)
        .op("initBannerMedium", &AdController::initBannerMedium)
        .op("initBanner", &AdController::initBanner)
        .op("showBannerTopLeft", &AdController::showBannerTopLeft)
        .op("showBannerTopRight", &AdController::showBannerTopRight)
        .op("showBannerTopCenter", &AdController::showBannerTopCenter)
        .op("showBannerBottomLeft", &AdController::showBannerBottomLeft)
        .op("showBannerBottomRight", &AdController::showBannerBottomRight)
        .op("showBannerBottomCenter", &AdController::showBannerBottomCenter)
        .op("showBannerMediums", &AdController::showBannerMediums)
        .op("showBanner", &AdController::showBanner)
        .op("hideBannertopLeft", &AdController::hideBannertopLeft)
        .op("hideBannertopRight", &AdController::hideBannertopRight)
        .op("hideBannertopCentre", &AdController::hideBannertopCentre)
        .op("hideBannerbottomLeft", &AdController::hideBannerbottomLeft)
        .op("hideBannerbottomRight", &AdController::hideBannerbottomRight)
        .op("hideBannerbottomCentre", &AdController::hideBannerbottomCentre)
        .op("hideBannerMedium", &AdController::hideBannerMedium)
        .op("hideBanner", &AdController::hideBanner)
        .op("initInterstitial", &AdController::initInterstitial)
        .op("ShowInterstitialAd", &AdController::ShowInterstitialAd)
        .op("showInterstitial", &AdController::showInterstitial)
        .op("showInterstitialAlt", &AdController::showInterstitialAlt)
        .op("HideInterstitial", &AdController::HideInterstitial)
        .op("initrewardedeVideo", &AdController::initrewardedeVideo)
        .op("rewardedvideoAD", &AdController::rewardedvideoAD)
        .op("appopenclosed", &AdController::appopenclosed)
        .op("makeItBack", &AdController::makeItBack);
}

}  // namespace glb
