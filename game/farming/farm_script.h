// The farming scene's script action, for playtests and screenshots that start
// the farm scene directly instead of choosing a level in the main menu:
//   {"level": N}   makes N the current level (GuiManagers.lvlNumber), as the
//                  level list does; pair it with the game mode in "profile"
//                  ({"modeselectionz": 1} farming, 2 parking) on line one.
// The level set-up reads both before its first frame, so the line must run
// at frame 0 (the first line, with no "at" or with "at": 0).
#pragma once

namespace glb {

void registerFarmScriptActions();

}  // namespace glb
