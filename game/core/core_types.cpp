/*
 * Ties the type names of the core components to their classes in the global registry. Similar
 * names lead to different classes: "loading" is MainMenuLoadButton, "loadingbtn" is
 * LoadingProgress and "LoadingBarFill" is LoadingBarFiller.
 */
#include "game/core/core_types.h"

#include "engine/core/registry.h"
#include "game/core/scene_switches.h"
#include "game/core/loading_screen.h"
#include "game/core/sound_player.h"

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
    r.add<LoadingProgress>("loadingbtn");
    r.add<LoadingBarFiller>("LoadingBarFill");
    r.add<SoundPlayer>("Bgsoundscript");
}

}  // namespace glb
