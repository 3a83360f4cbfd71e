// PlatformSystem: owns the device services of a run (the ad network, the web
// client, the device) and runs them in the frame. Everything they report is
// delivered on the main thread at the start of the frame (beginFrame), before
// UI dispatch: web responses, then ad events. What they show over the game
// (banners, a full-screen ad, the device's notices) is the overlay: a canvas
// kept across scenes above every other (platform/ads/ad_overlay.h), refreshed
// in beginFrame, so a full-screen ad takes every press of that frame.
//
// Game code reaches the services through platform::ads(), platform::web() and
// platform::device(); without a PlatformSystem in the engine they fall back to
// services that are never stepped (logged once), so calls are safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"
#include "platform/ads/ads.h"
#include "platform/device/device.h"
#include "platform/device/web.h"

namespace glb {

class DeviceOverlay;
class SceneObject;

class PlatformSystem : public Subsystem {
public:
    explicit PlatformSystem(const AppConfig& config);
    ~PlatformSystem() override;

    // The one of the current engine, or nullptr.
    static PlatformSystem* current();

    ads::AdNetwork& ads() { return *ads_; }
    WebClient& web() { return *web_; }
    Device& device() { return *device_; }

    void beginFrame() override;
    void shutdown() override;

    // What the services show over the game, in screen pixels (top-left origin, y down).
    std::vector<ads::OverlayBox> overlay() const;
    // The canvas that shows it (null before anything was shown, and in a
    // build without the UI layer).
    SceneObject* overlayRoot() const;

    // The "ads" script action and settings: simulation settings (see
    // platform/ads/sim_network.h) plus commands that put ads up without the
    // game's ads manager, for demos and bug reports:
    //   "banner": "top-left" | {"position": "bottom", "size": "medium", "unit": "id"} | a list of these
    //             (positions: top, bottom, top-left, top-right, bottom-left, bottom-right, centre)
    //   "show":   "interstitial" | "rewarded" | "appOpen"  (loads one and shows it when loaded)
    //   "close":  true  (the viewer presses the close button of the full-screen ad)
    // Returns "" or what was wrong (the rest of the line still applies).
    std::string applyAdsScript(const nlohmann::json& value);

    // Replaces a service (tests, another backend).
    void setAds(std::unique_ptr<ads::AdNetwork> a);
    void setDevice(std::unique_ptr<Device> d) { device_ = std::move(d); }

private:
    std::unique_ptr<ads::AdNetwork> ads_;
    std::unique_ptr<WebClient> web_;
    std::unique_ptr<Device> device_;
    // Ads made by script commands, kept for the run.
    std::vector<std::unique_ptr<ads::BannerView>> scriptBanners_;
    std::vector<std::unique_ptr<ads::FullScreenAd>> scriptFullScreen_;
    std::unique_ptr<DeviceOverlay> overlay_;
};

namespace platform {
ads::AdNetwork& ads();
WebClient& web();
Device& device();
}  // namespace platform

}  // namespace glb
