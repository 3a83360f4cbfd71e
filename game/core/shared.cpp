#include "game/core/shared.h"

namespace glb {

bool GuiManagersStatics::bigPlaneLevel(int level) {
    switch (level) {
        case 3: case 4: case 7: case 9: case 13: case 14: return false;
        default: return true;
    }
}

void GuiManagersStatics::chooseLevel(int level) {
    lvlNumber = level;
    planeselected = bigPlaneLevel(level);
}

void resetSharedStatics() {
    GuiManagersStatics::lvlNumber = 0;
    GuiManagersStatics::planeselected = true;
    GuiManagersStatics::chosenFrom = GuiManagersStatics::LevelList::Mode;
    GameMenuStatics::Cycle = 0;
}

}  // namespace glb
