/*
 * Ties the front end's component classes to the string names the registry knows them by. A single
 * call to registerFrontendTypes adds them all to the global registry, the leaderboard's through a
 * function of their own. The strings often differ from the class names, so renaming a class leaves
 * its string as it is.
 */
#include "game/frontend/frontend_types.h"

#include "engine/core/registry.h"
#include "game/frontend/coming_soon.h"
#include "game/frontend/crosspromo_panels.h"
#include "game/frontend/hub_camera.h"
#include "game/frontend/leaderboard_panel.h"
#include "game/frontend/levels_lists.h"
#include "game/frontend/levels_texts.h"
#include "game/frontend/levels_third.h"
#include "game/frontend/livery_textures.h"
#include "game/frontend/menu_hub.h"
#include "game/frontend/menu_start.h"
#include "game/frontend/pilot_select.h"
#include "game/frontend/plane_selection.h"
#include "game/frontend/rewards_screens.h"
#include "game/frontend/second_menu.h"
#include "game/frontend/settings_mute.h"
#include "game/frontend/settings_panels.h"
#include "game/frontend/showroom_stats.h"

namespace glb {

void registerFrontendTypes() {
    Registry& r = Registry::global();
    r.add<ShowroomCamera>("CameraClass");
    r.add<PlanePanel>("planeselection");
    r.add<PilotPicker>("selectpilot");
    // These five livery names differ only in their final digit, so each must stay with its own
    // class.
    r.add<ShowroomLivery>("changetexture");
    r.add<SharedMaterialLivery>("changetexture1");
    r.add<FourMaterialLivery>("changetexture2");
    r.add<TwoMaterialLivery>("changetexture3");
    r.add<SixMaterialLivery>("changetexture4");
    r.add<PlaneStatBars>("speedcontroller");
    r.add<HubPanels>("GuiManagers");
    r.add<QuitPanelStartMenu>("Mainmenu");
    // ShowroomCamera::highlightNextLevel looks this component up by the same string,
    // kHighlightType in hub_camera.cpp. Change both together, or the next level goes unmarked and
    // a content error is logged.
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
    r.add<SecondMenuDialogs>("mainmenuScript");
    r.add<SecondMenuLevelList>("lvlslct");
    r.add<SecondMenuLevelUnlocker>("LevelSelection");
    r.add<TaskFinishGate>("TaskGate");
    r.add<PrizeWheelView>("switchcamera");
    r.add<PrizeWheelPayouts>("TestEvent");
    r.add<LifeVideoOffer>("rewardedspin");
    r.add<LifeVideoPanel>("Consume_Add_Life");
    r.add<CashLabel>("totalCash");
    r.add<CashNumberLabel>("totalCashEND");
    r.add<CashTotalLabel>("totalbonus");
    r.add<LifeAlertFade>("LIFEALERT");
    // Both promotion classes describe an "adspromo" list and ops "one" to "five", so swapping
    // these two names would still match those entries, but not the strip's "scrolval".
    r.add<PromoCardStrip>("ADSAlternate");
    r.add<PromoRotator>("ADSAlternatenew");
    registerLeaderboardTypes();
}

}  // namespace glb
