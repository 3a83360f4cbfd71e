// The ad network stand-in: an ad network simulated in frames, for the desktop
// and headless runs.
//
// Settings (the "simulation" object of the "ads" section of the deployment
// settings, or a script line `{"ads": {...}}`; every key optional):
//   fill         "always" | "never" | a probability 0..1 that a load is filled   ("always")
//   latency      frames from a load to its loaded / failed event (0 counts as 1)   (10)
//   viewer       "watch": watches each full-screen ad to its end (a rewarded video
//                pays its reward before it closes); "close": closes it early,
//                no reward                                                         ("watch")
//   watchFrames  frames a full-screen ad stays on screen when watched              (300)
//   closeFrames  frames before a viewer who closes early closes it                 (60)
//   rewardType, rewardAmount   the reward of a watched video                       ("coins", 1)
//   appOpenId    ad-unit id of the app-open ad                                     ("app-open")
//
// A load made after frame F's update is answered in the update of frame F + latency.
// Showing is answered by `opening` in the next update; a shown ad is used up.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ads/ads.h"

namespace glb::ads {

enum class Viewer { Watch, Close };

struct SimSettings {
    float fill = 1.f;  // probability that a load is filled
    int latency = 10;
    Viewer viewer = Viewer::Watch;
    int watchFrames = 300;
    int closeFrames = 60;
    std::string rewardType = "coins";
    double rewardAmount = 1;
};

class SimulatedAdNetwork : public AdNetwork {
public:
    explicit SimulatedAdNetwork(uint64_t seed = 1);
    ~SimulatedAdNetwork() override;

    void update() override;
    // Bad values are logged and leave the setting as it was.
    void configure(const nlohmann::json& settings) override;
    const SimSettings& settings() const { return settings_; }

    bool fullScreenAdShowing() const override { return showing_.id != 0; }
    std::vector<OnScreenAd> onScreen() const override;
    void closeFullScreenAd() override;

protected:
    void backendCreate(AdId id, AdFormat format, const std::string& unit, BannerSize size,
                       AdPosition position) override;
    void backendLoad(AdId id) override;
    bool backendIsLoaded(AdId id) const override;
    void backendShow(AdId id) override;
    void backendSetVisible(AdId id, bool visible) override;
    void backendDestroy(AdId id) override;

private:
    enum class LoadState { None, Loading, Loaded };
    struct Ad {
        AdFormat format = AdFormat::Banner;
        std::string unit;
        BannerSize size = BannerSize::Standard;
        AdPosition position = AdPosition::Top;
        LoadState state = LoadState::None;
        uint64_t loadSerial = 0;  // tells a stale answer from the current load
        bool visible = true;      // banners: shown unless hidden
    };
    struct Pending {
        AdId id;
        int framesLeft;
        AdEvent event;
        uint64_t loadSerial;  // 0: not a load answer
    };
    struct Showing {
        AdId id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        int frames = 0;  // frames on screen so far
    };

    void closeShowing(bool rewarded);
    Rect bannerRect(const Ad& ad) const;

    SimSettings settings_;
    std::mt19937_64 rng_;
    std::unordered_map<AdId, Ad> ads_;
    std::vector<Pending> pending_;
    Showing showing_;
    uint64_t nextSerial_ = 1;
};

}  // namespace glb::ads
