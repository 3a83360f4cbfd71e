#include "platform/module.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/registry.h"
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
}

namespace {
std::string settingsFile(const AppConfig& config) {
    if (!config.settingsPath.empty()) return config.settingsPath;
    std::filesystem::path dir = config.contentDir.empty() ? std::filesystem::path(GLB_SOURCE_DIR) / "content"
                                                          : std::filesystem::path(config.contentDir);
    return (dir / "settings.json").string();
}
}  // namespace

// The deployment settings this layer reads (every key optional):
//   "ads":   {"appOpenId": "...", "simulation": {fill, latency, viewer, ... see platform/ads/sim_network.h}}
//   "lives": {"maxLives": 5, "minutesPerLife": 10}
std::unique_ptr<Subsystem> makePlatformSystem(const AppConfig& config) {
    auto system = std::make_unique<PlatformSystem>(config);
    const std::string path = settingsFile(config);
    std::ifstream in(path);
    if (!in) return system;
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        logError("platform: " + path + " is not a JSON object; ads and lives use their defaults");
        return system;
    }
    const nlohmann::json ads = settings.value("ads", nlohmann::json::object());
    if (ads.is_object()) {
        if (ads.contains("simulation")) system->ads().configure(ads["simulation"]);
        if (ads.contains("appOpenId")) {
            if (ads["appOpenId"].is_string()) system->ads().setAppOpenUnit(ads["appOpenId"].get<std::string>());
            else logError("platform: ads.appOpenId in " + path + " is not a text");
        }
    }
    const nlohmann::json lives = settings.value("lives", nlohmann::json::object());
    if (lives.is_object()) {
        LivesCounter::Defaults d = LivesCounter::defaults();
        if (lives.contains("maxLives")) {
            if (lives["maxLives"].is_number_integer() && lives["maxLives"].get<int>() >= 0)
                d.maxLives = lives["maxLives"].get<int>();
            else logError("platform: lives.maxLives in " + path + " is not a whole number >= 0");
        }
        if (lives.contains("minutesPerLife")) {
            if (lives["minutesPerLife"].is_number() && lives["minutesPerLife"].get<double>() > 0)
                d.minutesPerLife = lives["minutesPerLife"].get<float>();
            else logError("platform: lives.minutesPerLife in " + path + " is not a number > 0");
        }
        LivesCounter::setDefaults(d);
    }
    return system;
}

}  // namespace glb
