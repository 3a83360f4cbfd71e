// The scenes the races move between, by their exact names.
#pragma once

namespace glb::race::scenes {

inline constexpr const char* GameLiveMenu = "GameLiveMenu";  // the race menu: cycle and race choice
inline constexpr const char* GamePlay = "GamePlay";          // the race itself
inline constexpr const char* SecondMainMenu = "Main Menu";   // the race menu's "Home"
inline constexpr const char* MainMenu = "MainMenu";          // the garage picker's way back

}  // namespace glb::race::scenes
