// The command line of `glebarrow`:
//
//   glebarrow [--headless] [--render window|offscreen|none] [--size 1280x720]
//             [--fixed-dt 0.0166667] [--frames N] [--seed N] [--profile PATH]
//             [--settings PATH] [--content DIR] [--scene NAME] [--script FILE]
//             [--trace FILE] [--screenshot FRAME:PATH]... [--check-content]
//             [--help] [--version]
//
// --headless runs without a window at a fixed frame time (1/60 s unless
// --fixed-dt says otherwise) and without GL unless --render offscreen is asked.
#pragma once

#include <string>

#include "engine/core/app_config.h"

namespace glb {

struct CommandLine {
    AppConfig config;
    bool checkContent = false;
    // Set when the program ends right away (--help, --version, a bad
    // argument): what to print, where, and the exit status (0, or 2 for bad arguments).
    bool exitNow = false;
    int exitCode = 0;
    std::string output;
    bool outputIsError = false;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace glb
