// The ad network as the game sees it: banner views, interstitials, rewarded
// videos and app-open ads, each an object made by the network, loaded with an
// ad request and answering with events.
//
// AdNetwork is the seam to a real network: the calls go to its backend hooks
// (the simulation in sim_network.h here, the device's SDK on Android), and
// every event it reports is handed to the ad object's handlers on the main
// thread, from the platform subsystem's frame hook, never inside the call that
// caused it. Every call and event is traced as an `ads` event.
//
//   auto inter = ads.createInterstitial(interId);
//   inter->onClosed += [this] { initInterstitial(); };   // may replace `inter`
//   inter->load();
//   ... later: if (inter->isLoaded()) inter->show();
//
// An ad object may be dropped (even from inside one of its own handlers); its
// pending events are then discarded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace glb::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
enum class BannerSize { Standard, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

std::string_view formatName(AdFormat f);
std::string_view positionName(AdPosition p);

// Where a banner of that size sits at that position on a screen of W x H
// pixels (top-left origin, y down): the one place every side (the network, the
// overlay, the layout's reserved room) takes a banner's rectangle from. Sizes
// are in density-independent units at a phone-like density for the height.
Rect bannerScreenRect(BannerSize size, AdPosition position, int screenWidth, int screenHeight);
// The same by name, "banner:<position>" or "medium:<position>" with the
// position as positionName writes it ("medium:bottom-left"); empty when the
// name is not one of these.
std::optional<Rect> bannerScreenRect(std::string_view name, int screenWidth, int screenHeight);

// An ad request: the game asks for nothing in particular (no keywords, no targeting).
struct AdRequest {};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdEventType { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };
std::string_view eventName(AdEventType t);

struct AdEvent {
    AdEventType type = AdEventType::Loaded;
    std::string message;  // FailedToLoad, FailedToShow
    Reward reward;        // EarnedReward
};

// A list of handlers. Emitting works on a copy, so a handler may drop the ad
// object that owns the signal.
template <class... A>
class AdSignal {
public:
    using Fn = std::function<void(A...)>;
    void add(Fn f) { fns_.push_back(std::move(f)); }
    AdSignal& operator+=(Fn f) {
        add(std::move(f));
        return *this;
    }
    void clear() { fns_.clear(); }
    std::size_t size() const { return fns_.size(); }
    void emit(A... a) const {
        auto copy = fns_;
        for (auto& f : copy) f(a...);
    }

private:
    std::vector<Fn> fns_;
};

using AdId = uint64_t;
class AdNetwork;

namespace detail {
struct Link {
    AdNetwork* network = nullptr;  // cleared when the network goes away
};
}  // namespace detail

// What every ad object shares: its id, ad unit, load and loaded state.
class AdObject {
public:
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdId id() const { return id_; }
    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return unit_; }

    void load(const AdRequest& request = {});
    bool isLoaded() const;

protected:
    AdObject(AdNetwork& network, AdFormat format, std::string unit);
    AdNetwork* network() const { return link_->network; }

private:
    friend class AdNetwork;
    // Runs the handlers of one event. Must not touch *this after the handlers ran.
    virtual void deliver(const AdEvent& e) = 0;

    std::shared_ptr<detail::Link> link_;
    AdId id_;
    AdFormat format_;
    std::string unit_;
};

class BannerView : public AdObject {
public:
    BannerSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // A loaded banner is on screen unless hidden; hiding before the load
    // completes keeps it hidden once loaded.
    void show();
    void hide();
    // Takes it off the screen for good (dropping the object does the same).
    void destroy();

    AdSignal<> onLoaded;
    AdSignal<const std::string&> onFailedToLoad;

private:
    friend class AdNetwork;
    BannerView(AdNetwork& n, std::string unit, BannerSize size, AdPosition pos)
        : AdObject(n, AdFormat::Banner, std::move(unit)), size_(size), position_(pos) {}
    void deliver(const AdEvent& e) override;

    BannerSize size_;
    AdPosition position_;
};

// Interstitial and app-open ads: full screen, closed by the viewer.
class FullScreenAd : public AdObject {
public:
    // Shows the loaded ad; one show per load.
    void show();

    AdSignal<> onLoaded;
    AdSignal<const std::string&> onFailedToLoad;
    AdSignal<> onOpening;
    AdSignal<const std::string&> onFailedToShow;
    // Once after each shown ad.
    AdSignal<> onClosed;

protected:
    friend class AdNetwork;
    using AdObject::AdObject;
    void deliver(const AdEvent& e) override;
};

class InterstitialAd : public FullScreenAd {
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
public:
    // Before onClosed, when the viewer watched to the end.
    AdSignal<const Reward&> onEarnedReward;

private:
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
    void deliver(const AdEvent& e) override;
};

// What is on the screen, in screen pixels (y down), for drawing and tests.
struct OnScreenAd {
    AdId id = 0;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdPosition position = AdPosition::Top;  // banners
    BannerSize size = BannerSize::Standard;  // banners
    Rect rect;                               // the banner, or the whole screen
    Rect closeButton;                        // full-screen ads
    float secondsLeft = 0;                   // full-screen ads: the countdown
};

// A flat draw list (filled boxes with a label), in screen pixels (top-left
// origin, y down), back to front: what the overlay puts on screen.
enum class OverlayRole {
    Banner,       // lets presses through to the game
    FullScreen,   // takes every press
    CloseButton,  // closes the full-screen ad
    Notice,       // a message from the device (lets presses through)
    Caption,      // a text over the full-screen ad (no box of its own)
};

struct OverlayBox {
    Rect rect;
    Color fill;
    Color textColor;
    std::string label;
    OverlayRole role = OverlayRole::Banner;
};

class AppOpenController;

class AdNetwork {
public:
    AdNetwork();
    virtual ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    std::unique_ptr<BannerView> createBanner(std::string adUnitId, BannerSize size, AdPosition position);
    std::unique_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
    std::unique_ptr<RewardedAd> createRewarded(std::string adUnitId);
    std::unique_ptr<AppOpenAd> createAppOpen(std::string adUnitId);

    // The app-open ad component: one for the run.
    AppOpenController& appOpen();

    // Once a frame, on the main thread: advance and deliver events.
    virtual void update() = 0;
    // Settings (the "ads" section of the settings, or a script line).
    virtual void configure(const nlohmann::json& settings) = 0;

    virtual bool fullScreenAdShowing() const = 0;
    virtual std::vector<OnScreenAd> onScreen() const = 0;
    // The close button of the full-screen ad (the viewer closes it now).
    virtual void closeFullScreenAd() = 0;
    // Banners, then the full-screen ad with its close button.
    std::vector<OverlayBox> drawList() const;

    // The ad-unit id of the app-open ad (a deployment setting).
    void setAppOpenUnit(std::string unit) { appOpenUnit_ = std::move(unit); }
    const std::string& appOpenUnit() const { return appOpenUnit_; }

protected:
    // The backend: the network's side of each call.
    virtual void backendCreate(AdId id, AdFormat format, const std::string& unit, BannerSize size,
                               AdPosition position) = 0;
    virtual void backendLoad(AdId id) = 0;
    virtual bool backendIsLoaded(AdId id) const = 0;
    virtual void backendShow(AdId id) = 0;
    virtual void backendSetVisible(AdId id, bool visible) = 0;
    virtual void backendDestroy(AdId id) = 0;

    // Traces the event and runs the ad object's handlers (main thread only).
    void deliver(AdId id, const AdEvent& e);
    // Drops the app-open ad and turns ad objects still held into no-ops. A
    // backend calls it first thing in its destructor, while its hooks still work.
    void detachAll();

private:
    friend class AdObject;
    friend class BannerView;
    friend class FullScreenAd;
    AdId enlist(AdObject& ad);
    void release(AdObject& ad);
    void traceCall(const AdObject& ad, std::string_view op);

    std::shared_ptr<detail::Link> link_;
    AdId nextId_ = 1;
    std::unordered_map<AdId, AdObject*> objects_;
    std::unique_ptr<AppOpenController> appOpen_;
    std::string appOpenUnit_ = "app-open";
};

}  // namespace glb::ads
