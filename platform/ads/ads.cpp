/*
 * Turns the game's calls on ad objects into calls on a backend, and the backend's events into
 * handler calls. An ad object enlists with the network when constructed and gets an id; from then
 * on its calls go through a shared link to the backend hooks under that id, and events come back
 * through AdNetwork::deliver, which finds the object by the same id. Cutting the link turns
 * objects that outlive the network into no-ops. The rest is shared vocabulary and geometry: the
 * names used in traces and layout strings, banner rectangles, and the draw list built from what
 * the backend reports on screen.
 */
#include "platform/ads/ads.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "platform/ads/app_open.h"

namespace glb::ads {

std::string_view formatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "appOpen";
    }
    return "?";
}

// These strings are also what the by-name bannerScreenRect matches against, so changing one
// changes which names it accepts. The middle position is spelled "centre".
std::string_view positionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top-left";
        case AdPosition::TopRight: return "top-right";
        case AdPosition::BottomLeft: return "bottom-left";
        case AdPosition::BottomRight: return "bottom-right";
        case AdPosition::Center: return "centre";
    }
    return "?";
}

Rect bannerScreenRect(BannerSize size, AdPosition position, int screenWidth, int screenHeight) {
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(screenHeight);
    // The scale follows the height alone and never drops below 1. On 1920x1080 it is 2.25, so a
    // standard banner is 720 x 112.5 and at Bottom sits at x 600, y 967.5.
    const float dp = std::max(1.f, H / 480.f);
    const float w = (size == BannerSize::Standard ? 320.f : 300.f) * dp;
    const float h = (size == BannerSize::Standard ? 50.f : 250.f) * dp;
    float x = 0, y = 0;
    switch (position) {
        case AdPosition::TopLeft: x = 0; y = 0; break;
        case AdPosition::Top: x = (W - w) * 0.5f; y = 0; break;
        case AdPosition::TopRight: x = W - w; y = 0; break;
        case AdPosition::BottomLeft: x = 0; y = H - h; break;
        case AdPosition::Bottom: x = (W - w) * 0.5f; y = H - h; break;
        case AdPosition::BottomRight: x = W - w; y = H - h; break;
        case AdPosition::Center: x = (W - w) * 0.5f; y = (H - h) * 0.5f; break;
    }
    return {x, y, w, h};
}

// Splits at the first colon and compares the position exactly, case included. On 960x480
// "medium:bottom-left" gives {0, 230, 300, 250}; "banner:" and "banner:center" give nothing.
std::optional<Rect> bannerScreenRect(std::string_view name, int screenWidth, int screenHeight) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view kind = name.substr(0, colon), where = name.substr(colon + 1);
    BannerSize size;
    if (kind == "banner") size = BannerSize::Standard;
    else if (kind == "medium") size = BannerSize::MediumRectangle;
    else return std::nullopt;
    for (AdPosition p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                         AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center})
        if (positionName(p) == where) return bannerScreenRect(size, p, screenWidth, screenHeight);
    return std::nullopt;
}

std::string_view eventName(AdEventType t) {
    switch (t) {
        case AdEventType::Loaded: return "loaded";
        case AdEventType::FailedToLoad: return "failedToLoad";
        case AdEventType::Opening: return "opening";
        case AdEventType::FailedToShow: return "failedToShow";
        case AdEventType::EarnedReward: return "earnedReward";
        case AdEventType::Closed: return "closed";
    }
    return "?";
}

// -- ad objects ---------------------------------------------------------------------

AdObject::AdObject(AdNetwork& network, AdFormat format, std::string unit)
    : link_(network.link_), format_(format), unit_(std::move(unit)) {
    // Runs before the derived class is constructed, so enlist may store the address but must not
    // call the object's virtual methods.
    id_ = network.enlist(*this);
}

// After detachAll the link holds null and nothing is released, so an object may safely be
// destroyed later than its network.
AdObject::~AdObject() {
    if (AdNetwork* n = network()) n->release(*this);
}

// Only starts the load; the outcome arrives later as a Loaded or FailedToLoad event.
void AdObject::load(const AdRequest&) {
    AdNetwork* n = network();
    if (!n) return;
    n->traceCall(*this, "load");
    n->backendLoad(id_);
}

bool AdObject::isLoaded() const {
    AdNetwork* n = network();
    return n && n->backendIsLoaded(id_);
}

void BannerView::show() {
    if (AdNetwork* n = network()) {
        n->traceCall(*this, "show");
        n->backendSetVisible(id(), true);
    }
}

void BannerView::hide() {
    if (AdNetwork* n = network()) {
        n->traceCall(*this, "hide");
        n->backendSetVisible(id(), false);
    }
}

// The object stays enlisted and its destructor calls backendDestroy again for the same id, so a
// backend has to accept a repeated destroy.
void BannerView::destroy() {
    if (AdNetwork* n = network()) {
        n->traceCall(*this, "destroy");
        n->backendDestroy(id());
    }
}

void BannerView::deliver(const AdEvent& e) {
    switch (e.type) {
        case AdEventType::Loaded: onLoaded.emit(); break;
        case AdEventType::FailedToLoad: onFailedToLoad.emit(e.message); break;
        // Banners have no signals for the remaining event types.
        default: break;
    }
}

void FullScreenAd::show() {
    if (AdNetwork* n = network()) {
        n->traceCall(*this, "show");
        n->backendShow(id());
    }
}

// Each case ends with its emit because a handler may have deleted this ad. The message belongs to
// the event, not the ad, so it stays valid for the handlers that follow.
void FullScreenAd::deliver(const AdEvent& e) {
    switch (e.type) {
        case AdEventType::Loaded: onLoaded.emit(); break;
        case AdEventType::FailedToLoad: onFailedToLoad.emit(e.message); break;
        case AdEventType::Opening: onOpening.emit(); break;
        case AdEventType::FailedToShow: onFailedToShow.emit(e.message); break;
        case AdEventType::Closed: onClosed.emit(); break;
        // RewardedAd handles this type before it gets here; the other full-screen formats have no
        // signal for it.
        case AdEventType::EarnedReward: break;
    }
}

void RewardedAd::deliver(const AdEvent& e) {
    if (e.type == AdEventType::EarnedReward) {
        onEarnedReward.emit(e.reward);
        return;
    }
    FullScreenAd::deliver(e);
}

// -- the network ----------------------------------------------------------------------

AdNetwork::AdNetwork() : link_(std::make_shared<detail::Link>()) { link_->network = this; }

// Does nothing more when the backend's destructor has already detached: the controller is gone,
// the link is cut and the table is empty.
AdNetwork::~AdNetwork() { detachAll(); }

void AdNetwork::detachAll() {
    // Must come before the link is cut: the controller's ad is destroyed here and still needs the
    // link to reach release and the backend. It also holds a reference to this network, so it
    // can't be left to outlive it.
    appOpen_.reset();
    // Ad objects still held somewhere turn into no-ops.
    link_->network = nullptr;
    // The table holds plain pointers; the ads themselves belong to whoever created them.
    objects_.clear();
}

// Made on first use and kept until detachAll, so a reference to it must not be held past that
// point.
AppOpenController& AdNetwork::appOpen() {
    if (!appOpen_) appOpen_ = std::make_unique<AppOpenController>(*this);
    return *appOpen_;
}

// Ids count up from 1 and are not reused, so a late event can't reach a newer object by mistake,
// and 0 stays free to mean no ad.
AdId AdNetwork::enlist(AdObject& ad) {
    AdId id = nextId_++;
    objects_[id] = &ad;
    return id;
}

void AdNetwork::release(AdObject& ad) {
    // Unlisted first, so deliver can no longer find an object that is being destroyed.
    objects_.erase(ad.id());
    backendDestroy(ad.id());
}

void AdNetwork::traceCall(const AdObject& ad, std::string_view op) {
    // Leaves early so that the field strings are not built when nobody is tracing.
    if (!trace::enabled()) return;
    trace::emit("ads", {{"op", std::string(op)},
                        {"format", std::string(formatName(ad.format()))},
                        {"unit", ad.adUnitId()},
                        {"id", static_cast<int64_t>(ad.id())}});
}

std::unique_ptr<BannerView> AdNetwork::createBanner(std::string adUnitId, BannerSize size,
                                                    AdPosition position) {
    // The constructor enlists the banner, so its id exists for the trace and for the backend
    // below. The unit has been moved into it by then, which is why both read it back from the
    // object.
    std::unique_ptr<BannerView> b(new BannerView(*this, std::move(adUnitId), size, position));
    if (trace::enabled())
        trace::emit("ads", {{"op", "create"},
                            {"format", "banner"},
                            {"unit", b->adUnitId()},
                            {"id", static_cast<int64_t>(b->id())},
                            {"size", size == BannerSize::Standard ? "standard" : "medium"},
                            {"position", std::string(positionName(position))}});
    backendCreate(b->id(), AdFormat::Banner, b->adUnitId(), size, position);
    return b;
}

std::unique_ptr<InterstitialAd> AdNetwork::createInterstitial(std::string adUnitId) {
    // The constructors are private to the network: this is their factory.
    std::unique_ptr<InterstitialAd> a(new InterstitialAd(*this, AdFormat::Interstitial, std::move(adUnitId)));
    traceCall(*a, "create");
    // Size and position matter only to banners; these values just fill the parameters.
    backendCreate(a->id(), AdFormat::Interstitial, a->adUnitId(), BannerSize::Standard, AdPosition::Center);
    return a;
}

std::unique_ptr<RewardedAd> AdNetwork::createRewarded(std::string adUnitId) {
    // The constructors are private to the network: this is their factory.
    std::unique_ptr<RewardedAd> a(new RewardedAd(*this, AdFormat::Rewarded, std::move(adUnitId)));
    traceCall(*a, "create");
    backendCreate(a->id(), AdFormat::Rewarded, a->adUnitId(), BannerSize::Standard, AdPosition::Center);
    return a;
}

std::unique_ptr<AppOpenAd> AdNetwork::createAppOpen(std::string adUnitId) {
    // The constructors are private to the network: this is their factory.
    std::unique_ptr<AppOpenAd> a(new AppOpenAd(*this, AdFormat::AppOpen, std::move(adUnitId)));
    traceCall(*a, "create");
    backendCreate(a->id(), AdFormat::AppOpen, a->adUnitId(), BannerSize::Standard, AdPosition::Center);
    return a;
}

// Looks the object up anew for each event, since a handler of an earlier one may have dropped it.
void AdNetwork::deliver(AdId id, const AdEvent& e) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return;  // the object was dropped: its events go with it
    AdObject* ad = it->second;
    // Traced before the handlers run, while the ad's format and unit can still be read.
    if (trace::enabled()) {
        TraceFields f{{"op", std::string(eventName(e.type))},
                      {"format", std::string(formatName(ad->format()))},
                      {"unit", ad->adUnitId()},
                      {"id", static_cast<int64_t>(id)}};
        if (!e.message.empty()) f.push_back({"message", e.message});
        if (e.type == AdEventType::EarnedReward) {
            f.push_back({"rewardType", e.reward.type});
            f.push_back({"amount", e.reward.amount});
        }
        trace::emit("ads", f);
    }
    // Must stay the last use of the ad: a handler may delete it, and may also create ads and so
    // change the table.
    ad->deliver(e);
}

// Boxes run back to front. Two passes put banners beneath a full-screen ad whatever order onScreen
// returns them in.
std::vector<OverlayBox> AdNetwork::drawList() const {
    std::vector<OverlayBox> out;
    std::vector<OnScreenAd> shown = onScreen();
    for (const OnScreenAd& a : shown) {
        if (a.format != AdFormat::Banner) continue;
        std::string label = std::string(a.size == BannerSize::Standard ? "Test banner " : "Test medium rectangle ") +
                            std::string(positionName(a.position));
        out.push_back({a.rect, Color{0.15f, 0.35f, 0.75f, 0.9f}, Color::white(), std::move(label), OverlayRole::Banner});
    }
    // Full-screen ads go on top of everything.
    for (const OnScreenAd& a : shown) {
        if (a.format == AdFormat::Banner) continue;
        std::string what = a.format == AdFormat::Rewarded       ? "Test rewarded video"
                           : a.format == AdFormat::AppOpen      ? "Test app-open ad"
                                                                : "Test interstitial";
        // Rounds up, so the countdown reads 1 until the time is used up: 4.2 s left shows 5,
        // exactly 5 shows 5, and 0 shows 0.
        int left = static_cast<int>(a.secondsLeft + 0.999f);
        out.push_back({a.rect, Color{0.05f, 0.05f, 0.08f, 0.92f}, Color::white(), what + "  (" + a.adUnitId + ")",
                       OverlayRole::FullScreen});
        // The caption is a tenth of the height and starts half a line below the centre: at height
        // 1080 it is 108 high with its top at 594.
        const float line = a.rect.height / 10.f;
        out.push_back({Rect{a.rect.x, a.rect.center().y + line * 0.5f, a.rect.width, line},
                       Color{0, 0, 0, 0}, Color{0.8f, 0.8f, 0.8f, 1.f}, "closes in " + std::to_string(left) + " s",
                       OverlayRole::Caption});
        // Added after the backdrop so it lies in front of it; otherwise the backdrop would take
        // the press meant for the button.
        out.push_back({a.closeButton, Color{0.8f, 0.8f, 0.8f, 1.f}, Color::black(), "X", OverlayRole::CloseButton});
    }
    return out;
}

}  // namespace glb::ads
