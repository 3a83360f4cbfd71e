#include "game/core/core_types.h"

#include "engine/core/registry.h"
#include "game/core/scene_switches.h"
#if GLB_GAME_UI
#include "game/core/loading_screen.h"
#endif
#if GLB_GAME_AUDIO
#include "game/core/sound_player.h"
#endif

namespace glb {

void registerCoreTypes() {
    Registry& r = Registry::global();
    r.add<SplashToLoadingTimer>("SPLASHTEST");
    r.add<SplashToMenuTimer>("splashscene");
    r.add<StartToMenuTimer>("start");
    r.add<LoadingPositionTimer>("nextcalling");
    r.add<MainMenuLoadButton>("loading");
    r.add<RaceRestartButton>("GameManager");
    r.add<SceneLinkButton>("SceneLink");
#if GLB_GAME_UI
    r.add<LoadingProgress>("loadingbtn");
    r.add<LoadingBarFiller>("LoadingBarFill");
#endif
#if GLB_GAME_AUDIO
    r.add<SoundPlayer>("Bgsoundscript");
#endif
}

}  // namespace glb
