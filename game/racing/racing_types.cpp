/*
 * Ties the racing behaviours to the strings by which scenes name them, all in the one global
 * registry. The strings differ from the C++ class names: RaceController is entered as "GamePlay"
 * and RaceMenu as "GameMenu". A class can therefore be renamed on its own, while a changed string
 * no longer matches scenes that use the old one.
 */
#include "game/racing/racing_types.h"

#include "engine/core/registry.h"
#include "game/racing/cycle_ride.h"
#include "game/racing/race_controller.h"
#include "game/racing/race_menu.h"

namespace glb {

void registerRacingTypes() {
    Registry& r = Registry::global();
    r.add<RaceController>("GamePlay");
    r.add<RaceRider>("Player");
    r.add<OpponentFinish>("OpponentsScript");
    r.add<SecondOpponentFinish>("Opponent2");
    r.add<Landmine>("landmines");
    r.add<MineSwitch>("landmineactivittt");
    r.add<PanelReveal>("racepanelreveal");
    r.add<RaceMenu>("GameMenu");
    r.add<OpponentAnimationSpeed>("animatiospeedd");
    r.add<SpotPlacer>("carpositions");
    r.add<CarSpotPlacer>("carpositionss");
    r.add<BarrierTrigger>("barriermover");
    r.add<BarrierArm>("barrierscript");
    r.add<TextureBlinker>("changetextureColor");
    r.add<GaragePicker>("CarSelectionManager");
    r.add<RaceLevelButtons>("racelevelbuttons");
    r.add<RaceCycleAds>("racecycleads");
    r.add<CycleRide>("CycleControl");
    r.add<RaceTrackSwitch>("racetracks");
}

}  // namespace glb
