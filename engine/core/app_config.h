// How the app was started: the command line, as every layer sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glb {

enum class RenderBackend { Window, Offscreen, None };

struct Screenshot {
    int64_t frame = 0;
    std::string path;
};

struct AppConfig {
    bool headless = false;
    RenderBackend render = RenderBackend::Window;
    int width = 1280;
    int height = 720;
    double fixedDt = 0;          // 0: real clock (window); headless runs default to 1/60
    int64_t frames = -1;         // stop after this many frames (-1: no limit)
    uint64_t seed = 1;
    std::string profilePath;     // "" = the user data folder
    std::string settingsPath;    // "" = settings.json of the content folder
    std::string contentDir;      // "" = looked up (engine/core/content_folder.h)
    std::string startScene;      // "" = build position 0
    std::string scriptPath;
    std::string tracePath;
    std::vector<Screenshot> screenshots;
};

}  // namespace glb
