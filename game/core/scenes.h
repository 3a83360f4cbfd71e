// The scenes the game loads and compares, by their exact (case-sensitive)
// names, and the build positions it loads by number. The build order itself
// is content (content/build.json); the engine's scene manager holds it at run
// time.
#pragma once

#include <string>
#include <vector>

namespace glb::scenes {

inline constexpr const char* splash = "splash";          // position 0: the first scene at launch
inline constexpr const char* nxt = "nxt";                // position 1: the loading screen
inline constexpr const char* MainMenu = "MainMenu";      // the hub: showroom, modes, level lists
inline constexpr const char* level1 = "level1";          // flight missions
inline constexpr const char* GamePlay = "GamePlay";      // the race
inline constexpr const char* SecondMainMenu = "Main Menu";   // menu of the second farm template
inline constexpr const char* LevelsMenu = "LevelsMenu";  // third level list
inline constexpr const char* StartUp = "Start Up";       // position 8; the levels of the second farm template:
inline constexpr const char* Level1 = "Level 1";
inline constexpr const char* Spray = "Spray";
inline constexpr const char* Level2 = "Level 2";
inline constexpr const char* Level3 = "Level 3";
inline constexpr const char* Trolly = "Trolly";
inline constexpr const char* farm = "farm";              // farming and parking levels
// Compared by the livery components; nothing loads them.
inline constexpr const char* CarSelection = "CarSelection";
inline constexpr const char* Levels = "Levels";
inline constexpr const char* GameFinal = "GameFinal";

// Positions that are loaded by number.
inline constexpr int kSplashPosition = 0;
inline constexpr int kLoadingPosition = 1;
inline constexpr int kSecondFarmPosition = 8;

// The scenes the game loads by name (each must be in the build).
const std::vector<std::string>& loadedByName();
// The scene each numbered position must hold: 0 "splash", 1 "nxt", 8 "Start Up".
struct NumberedPosition {
    int position;
    const char* scene;
};
const std::vector<NumberedPosition>& numberedPositions();

// Whether a scene is one where a level is played (the sound player's gameplay
// layer, the settings panel's level rule): "level1" or "farm".
bool isPlayScene(const std::string& name);

// What is wrong with a build list: a scene of loadedByName() that is missing,
// or one of the numbered positions holding another scene. Empty when it is fine.
std::vector<std::string> checkBuild(const std::vector<std::string>& build);

}  // namespace glb::scenes
