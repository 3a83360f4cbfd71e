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
    if (r.find("GuiManagers")) return;  // once per process
    r.add<GuiManagers>("GuiManagers");
    r.add<Mainmenu>("Mainmenu");
    r.add<maxirotation>("maxirotation");
    r.add<PageSwiper>("PageSwiper");
    r.add<NEXTBACKSCROL>("NEXTBACKSCROL");
    r.add<LEVELNUM>("LEVELNUM");
    r.add<levelselectedtext>("levelselectedtext");
    r.add<levelselectedtextFAILED>("levelselectedtextFAILED");
    r.add<playerscroller>("playerscroller");
    r.add<secondscroller>("secondscroller");
    r.add<Levelsslection>("Levelsslection");
    r.add<soundmanagermain>("soundmanagermain");
    r.add<soundmanager>("soundmanager");
    r.add<soundsbtn>("soundsbtn");
    r.add<mutesounds>("mutesounds");
    r.add<mutescript>("mutescript");
    r.add<ComingSoon>("ComingSoon");
}

}  // namespace glb
