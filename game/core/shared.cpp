/*
 * Sets the level and plane size together and restores the shared values.
 */
#include "game/core/shared.h"

namespace glb {

bool LevelChoice::bigPlaneLevel(int level) {
    switch (level) {
        case 3: case 4: case 7: case 9: case 13: case 14: return false;
        default: return true;
    }
}

void LevelChoice::chooseLevel(int level) {
    currentLevel = level;
    flownWithBigPlane = bigPlaneLevel(level);
}

void resetSharedStatics() {
    // These values repeat the initialisers in the header; change both together, or a reset differs
    // from a fresh start.
    LevelChoice::currentLevel = 0;
    LevelChoice::flownWithBigPlane = true;
    LevelChoice::chosenFrom = LevelChoice::LevelList::Mode;
    RaceChoice::chosenCycle = 0;
}

}  // namespace glb
