// The app: builds the engine from the command line, registers the layers and
// adds their subsystems (modules.cpp), loads the build, opens the first scene
// and runs frames until the game quits, --frames is reached or the script has
// run through. Exit status: 0 on success, 1 when a script's expect or until
// failed (or --check-content found problems), 2 on bad arguments or content
// that cannot start, 3 when the run's progress could not be saved.
#pragma once

#include <memory>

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

// The whole program: the command line, then run() or checkContent().
int runMain(int argc, const char* const* argv);

}  // namespace glb
