/*
 * Lists the scenes the game depends on and compares them with a build list. The name list and the
 * position list are separate requirements, and checkBuild tests both and gathers every mismatch
 * instead of stopping at the first.
 */
#include "game/core/scenes.h"

#include <algorithm>

namespace glb::scenes {

const std::vector<std::string>& loadedByName() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{
        splash, nxt, MainMenu, level1, GamePlay, SecondMainMenu, LevelsMenu,
        StartUp, Level1, Spray, Level2, Level3, Trolly, farm,
    };
    return names;
}

const std::vector<NumberedPosition>& numberedPositions() {
    static const std::vector<NumberedPosition> positions{
        {kSplashPosition, splash}, {kLoadingPosition, nxt}, {kSecondFarmPosition, StartUp}};
    return positions;
}

bool isPlayScene(const std::string& name) { return name == level1 || name == farm; }

std::vector<std::string> checkBuild(const std::vector<std::string>& build) {
    std::vector<std::string> problems;
    for (const std::string& name : loadedByName())
        if (std::find(build.begin(), build.end(), name) == build.end())
            problems.push_back("scene \"" + name + "\" is not in the build");
    for (const NumberedPosition& p : numberedPositions()) {
        const std::string want = p.scene;
        const auto pos = static_cast<std::size_t>(p.position);
        // The size test must come before build[pos]: a build of 8 scenes has positions 0..7, so
        // position 8 is reported as empty.
        if (pos >= build.size()) {
            problems.push_back("build position " + std::to_string(p.position) + " is empty (it must be \"" + want + "\")");
        } else if (build[pos] != want) {
            problems.push_back("build position " + std::to_string(p.position) + " holds \"" + build[pos] +
                               "\" (it must be \"" + want + "\")");
        }
    }
    return problems;
}

}  // namespace glb::scenes
