// The engine of a whole-game scene benchmark: every module the game runs, as
// a headless run at a fixed 1/60 s frame builds them, on a 1280x720 screen,
// over the content folder and its settings, with an in-memory profile and
// scene loads on the main thread (so a frame's cost is the frame's own).
#pragma once

#include <memory>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/service/settings.h"
#include "game/module.h"

namespace glb::bench {

inline std::unique_ptr<Engine> makeGameEngine(RenderBackend backend) {
    logging::setEcho(false);
    AppConfig config;
    config.render = backend;
    config.headless = true;
    config.fixedDt = 1.0 / 60.0;
    config.width = 1280;
    config.height = 720;
    config.profilePath = ":memory:";
    config.contentDir = defaultContentDir();
    config.settingsPath = config.contentDir + "/settings.json";
    settings::load(config.settingsPath);
    addExtraTypes(&registerGameTypes);
    configureModules(config);
    registerAllTypes();
    Screen::setSize(config.width, config.height);

    auto engine = std::make_unique<Engine>(EngineConfig{.fixedDt = config.fixedDt});
    addModuleSystems(*engine, config);
    engine->scenes().setBuild(readBuild(config.contentDir));
    engine->scenes().setSource(std::make_shared<FileSceneSource>(config.contentDir));
    engine->scenes().setThreadedLoads(false);
    return engine;
}

}  // namespace glb::bench
