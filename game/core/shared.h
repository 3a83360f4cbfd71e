// The few values scenes share in memory. They live for the whole run, survive
// scene loads and are never stored. The hub's menu panels (GuiManagers,
// HubPanels here) derive from LevelChoice, so HubPanels::currentLevel and
// LevelChoice::currentLevel name the very same static everywhere.
#pragma once

namespace glb {

struct LevelChoice {
    // The current level, 1-based; 0 until a level is chosen in this run.
    // Written only by the level list (through chooseLevel).
    static inline int currentLevel = 0;
    // Whether the current level is flown with a big plane.
    static inline bool flownWithBigPlane = true;

    // Whether `level` is flown with a big plane: every level but 3, 4, 7, 9, 13 and 14.
    static bool bigPlaneLevel(int level);
    // Makes `level` the current level (currentLevel and flownWithBigPlane).
    static void chooseLevel(int level);

    // The level list the current level was chosen on. The return request
    // ("completNext" 10) opens that list again when the hub starts: the mode
    // level list (ShowroomCamera) after a farming or parking level, the flight
    // pages (HubPanels) after a flight mission. Set by the level buttons
    // (HubPanels::lvlSelection); the mode list until a level is chosen.
    enum class LevelList { Mode, Flight };
    static inline LevelList chosenFrom = LevelList::Mode;
};

struct RaceChoice {
    // The cycle chosen in the race menu, 1..4; 0 until one is chosen.
    static inline int chosenCycle = 0;
};

// The values of a fresh run (for tests and tools that start several runs in one process).
void resetSharedStatics();

}  // namespace glb
