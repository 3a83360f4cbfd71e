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
    r.add<SPLASHTEST>("SPLASHTEST");
    r.add<splashscene>("splashscene");
    r.add<start>("start");
    r.add<nextcalling>("nextcalling");
    r.add<loading>("loading");
    r.add<GameManager>("GameManager");
    r.add<SceneLink>("SceneLink");
#if GLB_GAME_UI
    r.add<loadingbtn>("loadingbtn");
    r.add<LoadingBarFill>("LoadingBarFill");
#endif
#if GLB_GAME_AUDIO
    r.add<Bgsoundscript>("Bgsoundscript");
#endif
}

}  // namespace glb
