#include "game/core/scenes.h"

#include <algorithm>

namespace glb::scenes {

const std::vector<std::string>& buildOrder() {
    static const std::vector<std::string> order{
        splash, nxt, MainMenu, level1, GameLiveMenu, GamePlay, SecondMainMenu, LevelsMenu,
        StartUp, Level1, Spray, Level2, Level3, Trolly, farm,
    };
    return order;
}

bool isPlayScene(const std::string& name) { return name == level1 || name == farm; }

std::vector<std::string> checkBuild(const std::vector<std::string>& build) {
    std::vector<std::string> problems;
    for (const std::string& name : buildOrder())
        if (std::find(build.begin(), build.end(), name) == build.end())
            problems.push_back("scene \"" + name + "\" is not in the build");
    const std::vector<std::string>& order = buildOrder();
    for (int pos : {kSplashPosition, kLoadingPosition, kSecondFarmPosition}) {
        const std::string& want = order[static_cast<std::size_t>(pos)];
        if (static_cast<std::size_t>(pos) >= build.size()) {
            problems.push_back("build position " + std::to_string(pos) + " is empty (it must be \"" + want + "\")");
        } else if (build[static_cast<std::size_t>(pos)] != want) {
            problems.push_back("build position " + std::to_string(pos) + " holds \"" +
                               build[static_cast<std::size_t>(pos)] + "\" (it must be \"" + want + "\")");
        }
    }
    return problems;
}

}  // namespace glb::scenes
