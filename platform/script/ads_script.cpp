#include "platform/script/ads_script.h"

#include "engine/core/engine.h"
#include "engine/service/script.h"
#include "platform/platform_system.h"

namespace glb {

void registerPlatformScriptActions() {
    registerScriptAction("ads", [](const nlohmann::json& value, const nlohmann::json&, ScriptContext& ctx) {
        PlatformSystem* p = ctx.engine().subsystem<PlatformSystem>();
        if (!p) {
            ctx.fail("ads: the run has no platform subsystem");
            return;
        }
        if (std::string err = p->applyAdsScript(value); !err.empty()) ctx.fail(err);
    });
}

}  // namespace glb
