#include "platform/module.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/service/settings_json.h"
#include "engine/ui/safe_area.h"
#include "platform/ads/ads.h"
#include "platform/joystick/joystick.h"
#include "platform/lives/lives.h"
#include "platform/minimap/minimap.h"
#include "platform/platform_system.h"
#include "platform/spline/spline_follower.h"
#include "platform/wheel/prize_wheel.h"

namespace glb {

void registerPlatformTypes() {
    Registry& r = Registry::global();
    if (r.find("LivesCounter")) return;  // once per process
    r.add<LivesCounter>("LivesCounter");
    r.add<PrizeWheel>("PrizeWheel");
    r.add<Joystick>("Joystick");
    r.add<SplineFollower>("SplineFollower");
    r.add<MinimapMarker>("MinimapMarker");
    r.add<Minimap>("Minimap");
    // The layout keeps room for the ads a screen can show, where this layer puts them.
    SafeArea::setProvider([](std::string_view name, int w, int h) { return ads::bannerScreenRect(name, w, h); });
}

// The deployment settings this layer reads (every key optional), from the
// settings the app loaded and merged with the user's file (engine/service/settings.h):
//   "ads":   {"appOpenId": "...", "simulation": {fill, latency, viewer, ... see platform/ads/sim_network.h}}
//   "lives": {"maxLives": 5, "minutesPerLife": 10}
std::unique_ptr<Subsystem> makePlatformSystem(const AppConfig& config) {
    auto system = std::make_unique<PlatformSystem>(config);
    const nlohmann::json& ads = settings::section("ads");
    if (ads.contains("simulation")) system->ads().configure(ads["simulation"]);
    if (ads.contains("appOpenId")) {
        if (ads["appOpenId"].is_string()) system->ads().setAppOpenUnit(ads["appOpenId"].get<std::string>());
        else logError("platform: the setting ads.appOpenId is not a text");
    }
    const nlohmann::json& lives = settings::section("lives");
    LivesCounter::Defaults d = LivesCounter::defaults();
    if (lives.contains("maxLives")) {
        if (lives["maxLives"].is_number_integer() && lives["maxLives"].get<int>() >= 0)
            d.maxLives = lives["maxLives"].get<int>();
        else logError("platform: the setting lives.maxLives is not a whole number >= 0");
    }
    if (lives.contains("minutesPerLife")) {
        if (lives["minutesPerLife"].is_number() && lives["minutesPerLife"].get<double>() > 0)
            d.minutesPerLife = lives["minutesPerLife"].get<float>();
        else logError("platform: the setting lives.minutesPerLife is not a number > 0");
    }
    LivesCounter::setDefaults(d);
    return system;
}

}  // namespace glb
