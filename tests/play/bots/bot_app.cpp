/*
 * Turns a bot's launch options into a configured game, then puts the game's systems and scene
 * source on an engine. Data runs from Launch into AppConfig, and from there the frame time and
 * seed are copied to the engine's own config. The content folder chosen in prepare is read again
 * by addGameSystems, so prepare has to succeed first. Bad input is reported on stderr and as
 * false.
 */
#include "tests/play/bots/bot_app.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "engine/content/content.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/service/settings.h"
#include "game/module.h"

namespace glb::botapp {

// Splits at the first 'x', and each side must be consumed whole: "1280x720" gives 1280 and 720,
// while "1280x720x2" fails on "720x2". On false, width may already be overwritten.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](std::string_view t, int& out) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && p == t.data() + t.size() && out > 0 && out <= 16384;
    };
    return number(std::string_view(text).substr(0, x), width) && number(std::string_view(text).substr(x + 1), height);
}

bool splitShots(const std::string& tool, const std::vector<std::string>& requests,
                std::vector<std::pair<std::string, std::string>>& shots) {
    for (const std::string& s : requests) {
        const auto colon = s.find(':');
        // Only the first colon splits, so a path may hold more of them. Requests before a bad one
        // stay in shots.
        if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) {
            std::fprintf(stderr, "%s: --shot takes WHEN:PATH\n", tool.c_str());
            return false;
        }
        shots.emplace_back(s.substr(0, colon), s.substr(colon + 1));
    }
    return true;
}

bool prepare(const Launch& launch, Game& game) {
    AppConfig& config = game.config;
    // Any other text, misspellings included, silently means None.
    config.render = launch.render == "window"      ? RenderBackend::Window
                    : launch.render == "offscreen" ? RenderBackend::Offscreen
                                                   : RenderBackend::None;
    // Offscreen counts as headless too, although it renders.
    config.headless = config.render != RenderBackend::Window;
    config.fixedDt = 1.0 / 60.0;
    config.profilePath = ":memory:";
    config.seed = launch.seed;
    config.contentDir = launch.content.empty() ? defaultContentDir() : launch.content;
    config.settingsPath = config.contentDir + "/settings.json";
    // A bad size returns before settings are loaded or types registered; a bad script returns
    // after both.
    if (!parseSize(launch.size, config.width, config.height)) {
        std::fprintf(stderr, "%s: --size takes WxH\n", launch.tool.c_str());
        return false;
    }
    settings::load(config.settingsPath);
    addExtraTypes(&registerGameTypes);
    configureModules(config);
    registerAllTypes();
    if (!launch.script.empty()) {
        std::string error;
        if (!(game.script = ScriptRunner::load(launch.script, error))) {
            std::fprintf(stderr, "%s: %s\n", launch.tool.c_str(), error.c_str());
            return false;
        }
    }
    Screen::setSize(config.width, config.height);
    game.engine.fixedDt = config.fixedDt;
    game.engine.seed = config.seed;
    return true;
}

void addGameSystems(Engine& engine, const AppConfig& config) {
    addModuleSystems(engine, config);
    engine.scenes().setBuild(readBuild(config.contentDir));
    engine.scenes().setSource(std::make_shared<FileSceneSource>(config.contentDir));
    engine.scenes().setThreadedLoads(false);
}

}  // namespace glb::botapp
