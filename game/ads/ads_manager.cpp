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
    if (!appOpenHeld_) appOpen().showAdIfAvailable();
}

void AdController::appopenclosed() {
    if (live_) holdAppOpen();
}

void AdController::holdAppOpen() {
    appOpenHeld_ = true;
    schedule(&AdController::makeItBack, kAppOpenHoldSeconds);
}

void AdController::makeItBack() { appOpenHeld_ = false; }

// -- banners -----------------------------------------------------------------

namespace {
using ads::AdPosition;
using ads::BannerSize;
using Slot = AdController::Slot;

// Each banner slot: its size and place on screen, and the names of its three
// operations as scenes and scripts call them.
struct BannerSlot {
    Slot slot;
    BannerSize size;
    AdPosition position;
    const char* init;
    const char* show;
    const char* hide;
};
constexpr BannerSlot kBannerSlots[] = {
    {Slot::TopLeft, BannerSize::Standard, AdPosition::TopLeft, "initBannerTopLeft", "showBannerTopLeft",
     "hideBannertopLeft"},
    {Slot::TopRight, BannerSize::Standard, AdPosition::TopRight, "initBannerTopRight", "showBannerTopRight",
     "hideBannertopRight"},
    {Slot::TopCentre, BannerSize::Standard, AdPosition::Top, "initBannerTopCentre", "showBannerTopCenter",
     "hideBannertopCentre"},
    {Slot::BottomLeft, BannerSize::Standard, AdPosition::BottomLeft, "initBannerBottomLeft", "showBannerBottomLeft",
     "hideBannerbottomLeft"},
    {Slot::BottomRight, BannerSize::Standard, AdPosition::BottomRight, "initBannerBottomRight",
     "showBannerBottomRight", "hideBannerbottomRight"},
    {Slot::BottomCentre, BannerSize::Standard, AdPosition::Bottom, "initBannerBottomCentre",
     "showBannerBottomCenter", "hideBannerbottomCentre"},
    {Slot::Medium, BannerSize::MediumRectangle, AdPosition::BottomLeft, "initBannerMedium", "showBannerMediums",
     "hideBannerMedium"},
};
}  // namespace

const ads::BannerView* AdController::banner(Slot s) const {
    return banners_[static_cast<std::size_t>(s)].get();
}

void AdController::initBanner(Slot s) {
    if (!live_) return;
    for (const BannerSlot& b : kBannerSlots) {
        if (b.slot != s) continue;
        auto& view = slot(s);
        view = platform::ads().createBanner(bannerIdfirst, b.size, b.position);  // the old one goes off screen
        view->load(createAdRequest());
    }
}

void AdController::showBanner(Slot s) {
    if (!live_) return;
    if (auto& view = slot(s)) view->show();
}

void AdController::hideBanner(Slot s) {
    if (!live_) return;
    if (auto& view = slot(s)) view->hide();
}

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
    requestRewarded();
}

void AdController::requestRewarded() {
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
    appOpenHeld_ = true;
}
void AdController::HandleRewardedAdFailedToShow(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToShow event received with message: ");
}
void AdController::HandleRewardedAdClosed() { logInfo("HandleRewardedAdClosed event received"); }

// -- rewards -----------------------------------------------------------------

void AdController::HandleUserEarnedReward(const ads::Reward& /*reward*/) {
    if (prefs::get(keys::freecash) == flag::rewardCash) {
        prefs::set(keys::freecash, 0);
        prefs::set(keys::freecashCOUNTER, prefs::get(keys::freecashCOUNTER) - 1);
        prefs::set(keys::totalCash, prefs::get(keys::totalCash) + kFreeCash);
    } else if (prefs::get(keys::fortunwheeelcoins) == flag::raised) {
        prefs::set(keys::fortunwheeelcoins, 0);
        LivesCounter::instance().giveLife();
    } else if (prefs::get(keys::freecash) == flag::rewardSkipLevel) {
        prefs::set(keys::freecash, 0);
        progress::skipFarming(LevelChoice::currentLevel);  // never lowers the slot
    }
    // Whatever was paid (or nothing), the player goes back to the main menu,
    // which opens at the level list.
    holdAppOpen();
    prefs::set(keys::completNext, flag::raised);
    startRoutine(returnToMainMenu());
}

Routine AdController::returnToMainMenu() {
    for (int i = 0; i < kReturnFrames; ++i) co_await nextFrame();
    loadScene(scenes::MainMenu, LoadMode::Background);
}

void AdController::describe(Schema<AdController>& s) {
    s.field("interId", &AdController::interId)
        .field("rewardedId", &AdController::rewardedId)
        .field("bannerIdfirst", &AdController::bannerIdfirst)
        .op("initInterstitial", &AdController::initInterstitial)
        .op("ShowInterstitialAd", &AdController::ShowInterstitialAd)
        .op("showInterstitial", &AdController::showInterstitial)
        .op("showInterstitialAlt", &AdController::showInterstitialAlt)
        .op("HideInterstitial", &AdController::HideInterstitial)
        .op("initrewardedeVideo", &AdController::initrewardedeVideo)
        .op("rewardedvideoAD", &AdController::rewardedvideoAD)
        .op("appopenclosed", &AdController::appopenclosed)
        .op("makeItBack", &AdController::makeItBack);
    for (const BannerSlot& b : kBannerSlots) {
        const Slot slot = b.slot;
        s.op(b.init, [slot](AdController& a) { a.initBanner(slot); })
            .op(b.show, [slot](AdController& a) { a.showBanner(slot); })
            .op(b.hide, [slot](AdController& a) { a.hideBanner(slot); });
    }
    // The plain slot: the scenes call these, and none of them does anything.
    s.op("initBanner", [](AdController&, const std::string& /*adUnitId*/) {})
        .op("showBanner", [](AdController& a) { a.showBanner(Slot::Plain); })
        .op("hideBanner", [](AdController& a) { a.hideBanner(Slot::Plain); });
}

}  // namespace glb
