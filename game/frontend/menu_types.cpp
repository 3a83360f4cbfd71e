/*
 * Adds the menu component classes to the global Registry, each under a string name that differs
 * from its C++ class name. A name and its class must stay paired here, as the string is what a
 * lookup goes by.
 */
#include "game/frontend/menu_types.h"

#include "engine/core/registry.h"
#include "game/frontend/coming_soon.h"
#include "game/frontend/levels_lists.h"
#include "game/frontend/levels_texts.h"
#include "game/frontend/levels_third.h"
#include "game/frontend/menu_hub.h"
#include "game/frontend/menu_start.h"
#include "game/frontend/settings_mute.h"
#include "game/frontend/settings_panels.h"

namespace glb {

void registerMenuTypes() {
    Registry& r = Registry::global();
    // "GuiManagers" stands for the whole set because it is the first one added: if it is found,
    // the entire list is skipped. Keep this test in step with the first add.
    if (r.find("GuiManagers")) return;  // once per process
    r.add<HubPanels>("GuiManagers");
    r.add<QuitPanelStartMenu>("Mainmenu");
    r.add<LevelButtonPulse>("maxirotation");
    r.add<FlightPageSwiper>("PageSwiper");
    r.add<LevelPageScroller>("NEXTBACKSCROL");
    r.add<MissionNumberLabel>("LEVELNUM");
    r.add<LevelNumberLabel>("levelselectedtext");
    r.add<MissionFailedLabel>("levelselectedtextFAILED");
    r.add<PlayerDistanceBar>("playerscroller");
    r.add<SecondDistanceBar>("secondscroller");
    r.add<ThirdLevelList>("Levelsslection");
    r.add<MenuSettingsPanel>("soundmanagermain");
    r.add<GameplaySettingsPanel>("soundmanager");
    r.add<SoundToggleButtons>("soundsbtn");
    r.add<MuteToggleButtons>("mutesounds");
    r.add<MuteToggle>("mutescript");
    r.add<ComingSoonScreen>("ComingSoon");
}

}  // namespace glb
