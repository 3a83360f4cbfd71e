// The app: builds the engine from the command line, registers the layers and
// adds their subsystems (modules.cpp), loads the build, opens the first scene
// and runs frames until the game quits, --frames is reached or the script has
// run through. Exit status: 0 on success, 1 when a script's expect or until
// failed (or --check-content found problems), 2 on bad arguments or content
// that cannot start, 3 when the run's progress could not be saved.
#pragma once

#include <memory>
#include <string>

#include "engine/core/app_config.h"

namespace glb {

class Engine;

class App {
public:
    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs the game; returns the exit status.
    int run();
    // --check-content: prints every problem; 0 when there is none, else 1.
    int checkContent();

    const AppConfig& config() const { return config_; }

private:
    AppConfig config_;
};

// The user's settings file (secrets, local overrides): settings.json beside
// the profile; "" when the profile is kept in memory.
std::string userSettingsPath(const AppConfig& config);
// Reads the deployment settings (config.settingsPath) and merges the user's
// file over them: the one read of the settings in a run, before any layer
// makes its subsystem (engine/service/settings.h).
void loadSettings(const AppConfig& config);

// The whole program: the command line, then run() or checkContent().
int runMain(int argc, const char* const* argv);

}  // namespace glb
