// How every bot starts the game: the same application set-up as the
// executable's, over a fresh in-memory profile and a fixed 1/60 s frame, so
// that a bot's run differs from a player's only in who presses the buttons.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/modules.h"
#include "engine/core/engine.h"
#include "engine/service/script.h"

namespace glb::botapp {

// The options every bot takes from its command line.
struct Launch {
    std::string tool;               // the bot's name, the start of each of its messages
    std::string render = "none";    // "none", "offscreen" or "window"
    std::string size = "1280x720";  // the screen, WxH
    std::string content;            // the content folder; empty: the game's own
    std::string script;             // a script to run alongside; empty: none
    uint64_t seed = 1;
};

// "WxH" with both sides whole numbers from 1 to 16384.
bool parseSize(const std::string& text, int& width, int& height);

// Splits "WHEN:PATH" screenshot requests; false (with a message) when one has
// no colon or an empty side.
bool splitShots(const std::string& tool, const std::vector<std::string>& requests,
                std::vector<std::pair<std::string, std::string>>& shots);

// The game, configured and with every type registered, ready for an engine:
// the config's render backend, screen size, profile (":memory:"), frame time
// and content folder are filled, the settings loaded, the screen sized, and
// the script (if any) loaded. False, with a message, on a bad size or script.
struct Game {
    AppConfig config;
    EngineConfig engine;
    std::unique_ptr<ScriptRunner> script;
};
bool prepare(const Launch& launch, Game& game);

// The application's own systems after the bot's, and the scenes from the
// content folder, loaded on the frame that asks for them.
void addGameSystems(Engine& engine, const AppConfig& config);

}  // namespace glb::botapp
