// The ads start-up and its two helpers:
//
//   adInitialize     in the first scene: hands the ads manager its ad-unit ids
//                    and creates the ads, once per run of the program
//   ResumeAdScript   loads the app-open ad and shows it whenever the game comes
//                    back to the foreground
//   testadscallingz  a test panel: interstitial, rewarded video, every banner
#pragma once

#include <string>

#include "engine/core/core.h"

namespace glb {

// adInitialize: hands the ads manager its ad-unit ids and creates the ads, once per run.
class AdStartup : public Behaviour {
public:
    // Ad-unit ids. Left empty in the scene, they come from the "ads" section
    // of the deployment settings ("interstitialId", "rewardedId", "bannerId").
    std::string interstitialId;
    std::string rewardedVideoId;
    std::string bannerId;

    // Seconds after the start-up at which only the top-centre banner stays up.
    static constexpr float kStartupBannerDelay = 0.5f;

    // True when the program starts, false once the start-up has run.
    static inline bool firstStartup = true;

    static void describe(Schema<AdStartup>& s);

    void onCreate() override;
    void showStartupBanner();
};

// ResumeAdScript: loads the app-open ad and shows it when the game comes back to the foreground.
class AppOpenAdOnResume : public Behaviour {
public:
    static void describe(Schema<AppOpenAdOnResume>& s);

    void onStart() override;
    void onAppPause(bool paused) override;
    void ignoreResume(bool /*paused*/) {}
};

// testadscallingz: a test panel that calls the interstitial, the rewarded video and every banner.
class AdTestPanel : public Behaviour {
public:
    static void describe(Schema<AdTestPanel>& s);

    void testInterstitial();
    void testRewardedVideo();
    void testBanners();
};

}  // namespace glb
