// The app-open ad component: keeps one app-open ad loaded and shows it when
// the game comes back to the foreground.
//
// It shows only an ad loaded less than 4 hours ago (by the wall clock, which
// tests inject), and only when no full-screen ad is on screen. After its ad
// closes or fails to show it loads a new one by itself; an expired ad is
// dropped and replaced.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ads/ads.h"
#include "platform/clock.h"

namespace glb::ads {

class AppOpenController {
public:
    static constexpr int64_t kExpirySeconds = 4 * 3600;

    explicit AppOpenController(AdNetwork& network);

    void setClock(WallClock clock) { clock_ = std::move(clock); }

    // Asks for an ad unless one is loading or a fresh one is ready.
    void loadAd();
    // Shows the ad when one is available and nothing is on screen; an absent
    // or expired ad is (re)loaded instead.
    void showAdIfAvailable();

    bool isAdAvailable() const;
    bool isShowingAd() const { return showing_; }
    bool isLoading() const { return loading_; }

    // Raised after the shown ad closed.
    AdSignal<> onClosed;

private:
    void finishShow();

    AdNetwork& network_;
    WallClock clock_ = systemSeconds;
    std::unique_ptr<AppOpenAd> ad_;
    int64_t loadedAt_ = 0;
    bool loading_ = false;
    bool showing_ = false;
};

}  // namespace glb::ads
