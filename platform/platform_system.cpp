/*
 * Steps the ad network, web client and device once per frame and turns what they want on screen
 * into one list of boxes for the overlay. applyAdsScript() drives the same ad network from JSON
 * commands and keeps the ads it makes in this object, because nothing else owns them. The
 * accessors in the platform namespace look up the current engine's system on each call and use a
 * static fallback when there is none.
 */
#include "platform/platform_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/gui.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/sim_network.h"

namespace glb {

PlatformSystem::PlatformSystem(const AppConfig& config)
    : ads_(std::make_unique<ads::SimulatedAdNetwork>(config.seed)),
      web_(std::make_unique<WebClient>()),
      device_(std::make_unique<DesktopDevice>()) {
    // Reads ads_ when called, so after setAds() the close goes to the new network.
    overlay_ = std::make_unique<DeviceOverlay>([this] { ads_->closeFullScreenAd(); });
}

PlatformSystem::~PlatformSystem() { shutdown(); }

PlatformSystem* PlatformSystem::current() {
    Engine* e = Engine::current();
    return e ? e->subsystem<PlatformSystem>() : nullptr;
}

void PlatformSystem::setAds(std::unique_ptr<ads::AdNetwork> a) {
    // The script ads came from the network being replaced, so they are released before the
    // assignment destroys it.
    scriptBanners_.clear();
    scriptFullScreen_.clear();
    ads_ = std::move(a);
}

void PlatformSystem::beginFrame() {
    // The services run before the overlay is built, so that what they change in this step shows in
    // the same frame.
    web_->deliver();
    ads_->update();
    device_->update(Time::unscaledDelta());
    overlay_->show(overlay());
    // A full-screen ad hides the immediate-mode GUI too, and takes its presses.
    Gui::setCovered(ads_->fullScreenAdShowing());
}

void PlatformSystem::shutdown() {
    // No worker outlives the run and no response arrives after it.
    if (web_) web_->shutdown();
    if (overlay_) overlay_->clear();
    // The flag is static and outlives this object; left set, it would keep the GUI covered after
    // the run.
    Gui::setCovered(false);
    scriptBanners_.clear();
    scriptFullScreen_.clear();
}

std::vector<ads::OverlayBox> PlatformSystem::overlay() const {
    std::vector<ads::OverlayBox> out = ads_->drawList();
    if (auto n = device_->notice()) {
        const float W = static_cast<float>(Screen::width());
        const float H = static_cast<float>(Screen::height());
        // On a 1000 by 700 screen the notice is 500 by 50 at x 250, y 575; below a height of 560
        // the 40 pixel minimum applies.
        const float w = W * 0.5f, h = std::max(40.f, H / 14.f);
        ads::OverlayBox box{Rect{(W - w) * 0.5f, H - h * 2.5f, w, h}, Color{0.1f, 0.1f, 0.1f, 0.85f},
                            Color::white(), n->text, ads::OverlayRole::Notice};
        // Under a full-screen ad, over the banners.
        auto at = std::find_if(out.begin(), out.end(),
                               [](const ads::OverlayBox& b) { return b.role != ads::OverlayRole::Banner; });
        // With nothing but banners in the list, or an empty list, this appends.
        out.insert(at, std::move(box));
    }
    return out;
}

SceneObject* PlatformSystem::overlayRoot() const { return overlay_->root(); }

namespace {

std::optional<ads::AdPosition> positionFromName(const std::string& n) {
    using P = ads::AdPosition;
    static const std::pair<const char*, P> kNames[] = {
        {"top", P::Top},           {"top-center", P::Top},         {"bottom", P::Bottom},
        {"bottom-center", P::Bottom}, {"top-left", P::TopLeft},    {"top-right", P::TopRight},
        {"bottom-left", P::BottomLeft}, {"bottom-right", P::BottomRight}, {"centre", P::Center},
        {"center", P::Center}};
    for (auto& [name, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

}  // namespace

// The parts run in a fixed order, whatever the order of the keys: settings, banner, show, close. A
// bad command is noted and the rest goes on, but a member of the wrong type makes the JSON library
// throw, which ends the call with the earlier parts already applied.
std::string PlatformSystem::applyAdsScript(const nlohmann::json& value) {
    if (!value.is_object()) return "ads: expected an object, got " + value.dump();
    std::string error;
    auto fail = [&](std::string e) {
        // Only the first error is kept for the caller.
        if (error.empty()) error = std::move(e);
    };
    nlohmann::json settings = nlohmann::json::object();
    // Every key that is not a command counts as a setting; they are applied first, before this
    // line's ads are created.
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "banner" && it.key() != "show" && it.key() != "close") settings[it.key()] = it.value();
    if (!settings.empty()) ads_->configure(settings);

    if (value.contains("banner")) {
        const nlohmann::json& b = value["banner"];
        std::vector<nlohmann::json> list = b.is_array() ? b.get<std::vector<nlohmann::json>>()
                                                        : std::vector<nlohmann::json>{b};
        for (const nlohmann::json& one : list) {
            std::string pos = "top", size = "standard", unit = "script-banner";
            if (one.is_string()) {
                pos = one.get<std::string>();
            } else if (one.is_object()) {
                // Missing members keep the defaults above: {"position": "bottom"} gives a standard
                // banner with the unit "script-banner".
                pos = one.value("position", pos);
                size = one.value("size", size);
                unit = one.value("unit", unit);
            } else {
                fail("ads: a banner is a position or an object, got " + one.dump());
                continue;
            }
            auto p = positionFromName(pos);
            // Names must match exactly, so "Top" is refused.
            if (!p || (size != "standard" && size != "medium")) {
                fail("ads: bad banner " + one.dump());
                continue;
            }
            auto banner = ads_->createBanner(unit, size == "medium" ? ads::BannerSize::MediumRectangle
                                                                    : ads::BannerSize::Standard,
                                             *p);
            banner->load();
            scriptBanners_.push_back(std::move(banner));
        }
    }
    if (value.contains("show")) {
        const nlohmann::json& s = value["show"];
        // A value that is not text becomes "", matches no kind and is reported below.
        std::string what = s.is_string() ? s.get<std::string>() : "";
        std::unique_ptr<ads::FullScreenAd> ad;
        if (what == "interstitial") ad = ads_->createInterstitial("script-interstitial");
        else if (what == "rewarded") ad = ads_->createRewarded("script-rewarded");
        else if (what == "appOpen") ad = ads_->createAppOpen("script-app-open");
        if (!ad) {
            fail("ads: \"show\" takes interstitial, rewarded or appOpen, got " + s.dump());
        } else {
            ads::FullScreenAd* raw = ad.get();
            // The handler is attached before load(), so a load that finishes at once is not
            // missed. The raw pointer stays good after the move below, which hands over ownership
            // but leaves the ad where it is.
            raw->onLoaded += [raw] { raw->show(); };
            raw->load();
            scriptFullScreen_.push_back(std::move(ad));
        }
    }
    if (value.contains("close")) {
        // Only the JSON value true passes; 1 and "true" are reported.
        if (value["close"] == true) ads_->closeFullScreenAd();
        else fail("ads: \"close\" takes true, got " + value["close"].dump());
    }
    return error;
}

namespace platform {

namespace {
PlatformSystem& fallback() {
    // Built on the first call that finds no system and kept until the process ends. No engine
    // knows it, so its beginFrame() is not run.
    static PlatformSystem p{AppConfig{}};
    static bool logged = false;
    if (!logged) {
        logged = true;
        logError("no platform subsystem in the engine: device services do nothing");
        p.web().shutdown();  // nothing would ever deliver its answers
    }
    return p;
}
PlatformSystem& system() {
    PlatformSystem* p = PlatformSystem::current();
    return p ? *p : fallback();
}
}  // namespace

ads::AdNetwork& ads() { return system().ads(); }
WebClient& web() { return system().web(); }
Device& device() { return system().device(); }

}  // namespace platform

}  // namespace glb
