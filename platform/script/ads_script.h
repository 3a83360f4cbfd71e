// The script action "ads": changes the ad simulation during a run and can put
// ads up without the game's ads manager,
//   {"at": 420, "ads": {"fill": "never"}}
//   {"ads": {"fill": 0.5, "latency": 30, "viewer": "watch"}}
//   {"ads": {"banner": ["top-left", {"position": "bottom", "size": "medium"}], "show": "interstitial"}}
// (settings keys: platform/ads/sim_network.h; commands: PlatformSystem::applyAdsScript).
#pragma once

namespace glb {

void registerPlatformScriptActions();

}  // namespace glb
