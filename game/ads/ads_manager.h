// AdsManager: the one way every screen shows ads. It lives from the first
// scene that holds it to the end of the run (a later copy removes itself) and
// is reached through AdsManager::Instance(); callers never keep it.
//
//   banners     six standard slots and a medium rectangle (bottom-left), all on
//               the ad unit `bannerIdfirst`; showing or hiding an empty slot
//               does nothing
//   full screen one interstitial and one rewarded video, each replaced by a
//               fresh, loading object after every close; asking for one that
//               is not loaded asks for a load instead and shows nothing
//   rewards     the screen that wants a reward arms a stored key first
//               ("freecash" 10 cash / 20 level skip, "fortunwheeelcoins" 10 a
//               life); the earned-reward event pays the first armed one, and
//               26 frames later "MainMenu" loads with "completNext" 10
//   app-open    shown when the game comes back to the foreground, unless a
//               full-screen ad closed (or was asked for) in the last 2 seconds
//               or a rewarded video is open
//
// Every event of the ad network arrives on the main thread.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "platform/ads/ads.h"

namespace glb {

// AdsManager: the ads manager described above.
class AdController : public Behaviour {
public:
    // Ad-unit ids, handed over by the start-up (adInitialize).
    std::string interstitialId;  // interstitial
    std::string rewardedId;     // rewarded video
    std::string bannerId;       // every banner, the medium rectangle included

    // Frames between an earned reward and the load of the main menu.
    static constexpr int kReturnFrames = 26;
    // Seconds after a full-screen ad before a return to the game may show the app-open ad.
    static constexpr float kAppOpenHoldSeconds = 2.f;
    // Cash paid by a free-cash video.
    static constexpr int kFreeCash = 300;

    // The registered manager; when none is registered yet, the first manager of
    // the loaded scenes is registered (and kept across loads); with none at all,
    // a do-nothing stand-in (logged once).
    static AdController& instance();
    static void describe(Schema<AdController>& s);

    void onCreate() override;
    void onAppPause(bool paused) override;

    // Banner slots: six standard banners and the medium rectangle; the plain
    // slot is never filled. Each slot's "initBanner...", "showBanner..." and
    // "hideBanner..." operations are a table in describe().
    enum class Slot { Plain, Medium, BottomLeft, BottomRight, BottomCentre, TopLeft, TopRight, TopCentre };
    // Creates a banner for `bannerIdfirst` in the slot and loads it (the plain
    // slot: nothing).
    void initBanner(Slot slot);
    void showBanner(Slot slot);
    void hideBanner(Slot slot);

    // Interstitial.
    void initInterstitial();
    // Shows the loaded interstitial, or requests one (the operations
    // "ShowInterstitialAd", "showInterstitial" and "showInterstitialAlt").
    void showInterstitial();
    void hideInterstitial();

    // Rewarded video (the caller arms its reward key first).
    void initRewardedVideo();
    void showRewardedVideo();

    // The app-open ad closed: hold the next one back for a moment.
    void appOpenClosed();

    // -- for tests and tools ---------------------------------------------------
    // The banner of a slot, or null while the slot is empty.
    const ads::BannerView* banner(Slot slot) const;
    const ads::InterstitialAd* currentInterstitial() const { return interstitial_.get(); }
    const ads::RewardedAd* currentRewarded() const { return rewarded_.get(); }
    // Whether a return to the foreground is held back from the app-open ad now.
    bool appOpenHeld() const { return appOpenHeld_; }
    // Whether this is the registered manager (not a stand-in or a leaving copy).
    bool live() const { return live_; }

private:
    void becomeLive();
    std::unique_ptr<ads::BannerView>& slot(Slot s) { return banners_[static_cast<std::size_t>(s)]; }

    ads::AdRequest createAdRequest() const { return {}; }
    void requestInterstitial();
    void requestRewarded();
    void releaseAppOpen();
    // Sets CanshowAdopen and schedules makeItBack.
    void holdAppOpen();
    Routine returnToMainMenu();

    // Ad network events.
    void interstitialClosed();
    void rewardedClosed();
    void onUserEarnedReward(const ads::Reward& reward);
    void logInterstitialLoaded();
    void logInterstitialFailedToLoad(const std::string& message);
    void logInterstitialOpened();
    void logInterstitialClosed();
    void logRewardedLoaded();
    void logRewardedFailedToLoad(const std::string& message);
    void logRewardedOpening();
    void logRewardedFailedToShow(const std::string& message);
    void logRewardedClosed();

    std::unique_ptr<ads::InterstitialAd> interstitial_;
    std::array<std::unique_ptr<ads::BannerView>, 8> banners_;  // by Slot
    bool showInterstitialWhenLoaded_ = false;
    bool appOpenHeld_ = false;
    std::unique_ptr<ads::RewardedAd> rewarded_;
    bool live_ = false;
    bool interLogging_ = false;           // the logging handlers are on `interstitial`
    bool rewardedClosedLogging_ = false;  // the closed log is on `RewardedAd`
};

}  // namespace glb
