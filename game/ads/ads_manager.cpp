/*
 * Runs the game's ads through platform::ads(): a banner per slot, an interstitial, a rewarded
 * video and the app-open ad offered when the player returns. One manager holds the single-instance
 * claim and becomes live, and creating or showing ads needs live_. When an interstitial or
 * rewarded video closes, a new one is created and starts loading, and appOpenHeld_ keeps the
 * app-open ad back for a while. An earned reward is paid by flags kept in prefs, after which the
 * player is sent to the main menu. Scenes and scripts reach all this through the operations
 * registered in describe.
 */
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

AdController& AdController::instance() {
    // The usual path once a manager has claimed the place; the search below is for calls that come
    // before that.
    if (hasSingleInstance<AdController>()) return singleInstance<AdController>();
    // None registered yet: adopt a manager of the loaded scenes.
    if (Engine* engine = Engine::current()) {
        // The persistent scene is searched first, so a manager there is preferred to one in the
        // active scene.
        for (Scene* scene : {&engine->persistentScene(), &engine->activeScene()}) {
            AdController* found = scene->findComponent<AdController>(true);
            // A manager on its way out is skipped, as the claim would soon be left without an
            // owner. The claim must succeed before becomeLive, or two managers could act at once.
            if (found && !found->goingAway() && claimSingleInstance(*found)) {
                found->becomeLive();
                return *found;
            }
        }
    }
    return singleInstance<AdController>();  // the do-nothing stand-in
}

void AdController::onCreate() {
    // A manager that fails to get the claim never becomes live here, and its ad calls return
    // early. The app-open ad is asked to load in both cases.
    if (claimSingleInstance(*this)) becomeLive();
    appOpen().loadAd();
}

void AdController::becomeLive() {
    // Both instance and onCreate can lead here. The guard makes sure the close handler below is
    // added once per manager.
    if (live_) return;
    live_ = true;
    // The app-open ad's close holds the next one back like any other
    // full-screen ad: coming back from it is not a return to the game.
    Ref<AdController> self(this);
    // The app-open controller belongs to the platform and not to this component, so the handler
    // keeps a Ref and checks it on each close instead of holding a bare this.
    appOpen().onClosed += [self] {
        if (AdController* m = self.get(); m && m->live_) m->appOpenClosed();
    };
}

void AdController::onAppPause(bool paused) {
    // Acts only on the way back into the game, when paused is false. A return while the hold is
    // on, such as from a full-screen ad, shows nothing.
    if (!live_ || paused) return;
    if (!appOpenHeld_) appOpen().showAdIfAvailable();
}

void AdController::appOpenClosed() {
    if (live_) holdAppOpen();
}

void AdController::holdAppOpen() {
    // Raised at once and lowered by releaseAppOpen after kAppOpenHoldSeconds. Each path that ends
    // a full-screen ad comes through here, so the hold lasts for some time after the close and not
    // just until it.
    appOpenHeld_ = true;
    schedule(&AdController::releaseAppOpen, kAppOpenHoldSeconds);
}

void AdController::releaseAppOpen() { appOpenHeld_ = false; }

// -- banners -----------------------------------------------------------------

namespace {
using ads::AdPosition;
using ads::BannerSize;
using Slot = AdController::Slot;

// Each banner slot: its size and place on screen, and the names of its three
// operations as scenes and scripts call them.
struct BannerSlot {
    // Ties a row to its place in banners_ and is what initBanner searches for.
    Slot slot;
    BannerSize size;
    AdPosition position;
    // The three names must stay exactly as the scenes and scripts spell them. Case and wording
    // differ from row to row, as in "initBannerTopCentre" and "showBannerTopCenter", so they can't
    // be built from a pattern.
    const char* init;
    const char* show;
    const char* hide;
};
// One row per slot that can be created. A slot without a row, such as Slot::Plain, gets no view
// from initBanner, so showing or hiding it does nothing. Medium and BottomLeft use the same corner
// of the screen.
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
    // Null until initBanner has filled the slot.
    return banners_[static_cast<std::size_t>(s)].get();
}

void AdController::initBanner(Slot s) {
    if (!live_) return;
    for (const BannerSlot& b : kBannerSlots) {
        if (b.slot != s) continue;
        auto& view = slot(s);
        // All slots use the same bannerId; only size and position come from the row.
        view = platform::ads().createBanner(bannerId, b.size, b.position);  // the old one goes off screen
        view->load(createAdRequest());
    }
}

void AdController::showBanner(Slot s) {
    if (!live_) return;
    // Showing a slot that was never initialised is ignored; it isn't created on demand.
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
    interstitial_ = platform::ads().createInterstitial(interstitialId);  // drops the old one
    // The new object carries no logging handlers yet, so the flag is reset with it and
    // requestInterstitial may add them again.
    interLogging_ = false;
    interstitial_->load(createAdRequest());
    interstitial_->onClosed += [this] { interstitialClosed(); };
    interstitial_->onLoaded += [this] {
        if (showInterstitialWhenLoaded_) {
            showInterstitialWhenLoaded_ = false;
            interstitial_->show();
        }
    };
}

void AdController::interstitialClosed() {
    // Replaces the object whose handler runs now; the network allows that.
    initInterstitial();
    holdAppOpen();
}

void AdController::showInterstitial() {
    if (!live_) return;
    // Only an ad that has finished loading is shown. Otherwise this call asks for a load and
    // returns, and the caller isn't told which of the two happened.
    if (interstitial_ && interstitial_->isLoaded()) {
        interstitial_->show();
        return;
    }
    requestInterstitial();
    // The hold is raised even though no ad was on screen. When an ad is shown, it comes from
    // interstitialClosed instead.
    holdAppOpen();
}
void AdController::hideInterstitial() { showInterstitialWhenLoaded_ = false; }

void AdController::requestInterstitial() {
    logInfo("Alpha test Inter  2 ");
    // With no object yet, initInterstitial both creates one and starts its load, so nothing more
    // is needed here.
    if (!interstitial_) {
        initInterstitial();
        return;
    }
    // The logging handlers go on each object once: asking again for a load
    // must not log (or act) twice per event.
    if (!interLogging_) {
        // The flag belongs to the current object: set here once the handlers are on, cleared in
        // initInterstitial when the object is replaced.
        interLogging_ = true;
        interstitial_->onLoaded += [this] { logInterstitialLoaded(); };
        interstitial_->onFailedToLoad += [this](const std::string& m) { logInterstitialFailedToLoad(m); };
        interstitial_->onOpening += [this] { logInterstitialOpened(); };
        interstitial_->onClosed += [this] { logInterstitialClosed(); };
    }
    interstitial_->load(createAdRequest());
}

void AdController::logInterstitialLoaded() { logInfo("HandleAdLoaded event received"); }
void AdController::logInterstitialFailedToLoad(const std::string& message) {
    logInfo("HandleFailedToReceiveAd event received with message: " + message);
}
void AdController::logInterstitialOpened() { logInfo("HandleAdOpened event received"); }
void AdController::logInterstitialClosed() { logInfo("HandleAdClosed event received"); }

// -- rewarded video ----------------------------------------------------------

void AdController::initRewardedVideo() {
    if (!live_) return;
    rewarded_ = platform::ads().createRewarded(rewardedId);  // drops the old one
    // Cleared because the fresh object doesn't have the extra close handler that requestRewarded
    // adds.
    rewardedClosedLogging_ = false;
    rewarded_->load(createAdRequest());
    rewarded_->onClosed += [this] { rewardedClosed(); };
    rewarded_->onLoaded += [this] { logRewardedLoaded(); };
    rewarded_->onFailedToLoad += [this](const std::string& m) { logRewardedFailedToLoad(m); };
    rewarded_->onOpening += [this] { logRewardedOpening(); };
    rewarded_->onFailedToShow += [this](const std::string& m) { logRewardedFailedToShow(m); };
    // Added once for each object, at creation. This is the only place that hooks up the payment,
    // so one earned reward leads to one call.
    rewarded_->onEarnedReward += [this](const ads::Reward& r) { onUserEarnedReward(r); };
}

void AdController::rewardedClosed() {
    // Creates and loads the next video right away, whether or not the player watched to the end;
    // payment is handled apart from this in onUserEarnedReward.
    initRewardedVideo();
    holdAppOpen();
}

void AdController::showRewardedVideo() {
    if (!live_) return;
    if (rewarded_ && rewarded_->isLoaded()) {
        rewarded_->show();
        return;
    }
    // No video is ready, so a load is requested and the app-open ad is held back as if one had
    // been shown. Nothing is paid on this path.
    holdAppOpen();
    requestRewarded();
}

void AdController::requestRewarded() {
    logInfo("rewarded video 2");
    if (!rewarded_) {
        initRewardedVideo();
        return;
    }
    // Loads again on the same object, which keeps the handlers from initRewardedVideo.
    rewarded_->load(createAdRequest());
    // The object's handlers (the reward among them) are on it already; adding
    // them again would pay one video twice.
    if (!rewardedClosedLogging_) {
        rewardedClosedLogging_ = true;
        rewarded_->onClosed += [this] { logRewardedClosed(); };
    }
}

void AdController::logRewardedLoaded() { logInfo("HandleRewardedAdLoaded event received"); }
void AdController::logRewardedFailedToLoad(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToLoad event received with message: ");
}
void AdController::logRewardedOpening() {
    logInfo("HandleRewardedAdOpening event received");
    // Held from the moment the video opens, with no release scheduled here, so a long video can't
    // outlast the hold. The timed release is set up by holdAppOpen once the reward is earned or
    // the video closes.
    appOpenHeld_ = true;
}
void AdController::logRewardedFailedToShow(const std::string& /*message*/) {
    logInfo("HandleRewardedAdFailedToShow event received with message: ");
}
void AdController::logRewardedClosed() { logInfo("HandleRewardedAdClosed event received"); }

// -- rewards -----------------------------------------------------------------

void AdController::onUserEarnedReward(const ads::Reward& /*reward*/) {
    // The saved flags decide what is paid, not the amount the ad network reports. At most one
    // branch runs and the order sets the priority: cash, then a life, then the level skip. A flag
    // further down that is also set stays set for a later video.
    if (prefs::get(keys::freecash) == flag::rewardCash) {
        // The flag is cleared as part of paying, so the next video doesn't pay for the same
        // request. If freecashCOUNTER was 3 it becomes 2, and totalCash grows by kFreeCash.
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
    // Stored in prefs before the scene change, since the main menu has to find it when it opens.
    prefs::set(keys::completNext, flag::raised);
    startRoutine(returnToMainMenu());
}

Routine AdController::returnToMainMenu() {
    // Lets kReturnFrames frames go by before the load, so the ad's callback isn't the one to
    // replace the scene.
    for (int i = 0; i < kReturnFrames; ++i) co_await nextFrame();
    loadScene(scenes::MainMenu, LoadMode::Background);
}

void AdController::describe(Schema<AdController>& s) {
    // The names in quotes are what scene data uses and differ from the member names; renaming a
    // member is harmless, but changing a string breaks the scenes that use it.
    s.field("interId", &AdController::interstitialId)
        .field("rewardedId", &AdController::rewardedId)
        .field("bannerIdfirst", &AdController::bannerId)
        .op("initInterstitial", &AdController::initInterstitial)
        .op("ShowInterstitialAd", &AdController::showInterstitial)
        .op("showInterstitial", &AdController::showInterstitial)
        .op("showInterstitialAlt", &AdController::showInterstitial)
        .op("HideInterstitial", &AdController::hideInterstitial)
        .op("initrewardedeVideo", &AdController::initRewardedVideo)
        .op("rewardedvideoAD", &AdController::showRewardedVideo)
        .op("appopenclosed", &AdController::appOpenClosed)
        .op("makeItBack", &AdController::releaseAppOpen);
    for (const BannerSlot& b : kBannerSlots) {
        // Copied into a local so that each operation captures its own slot by value and doesn't
        // refer to the loop variable after the loop has ended.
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
