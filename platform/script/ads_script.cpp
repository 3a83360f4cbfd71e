/*
 * Connects the "ads" script action to the engine's PlatformSystem: the value goes to
 * applyAdsScript(), and a missing subsystem, a returned message or a JSON exception fails the
 * script line.
 */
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
        // A wrongly typed value ({"banner": {"position": 3}}) fails the line, never the run.
        try {
            if (std::string err = p->applyAdsScript(value); !err.empty()) ctx.fail(err);
        } catch (const nlohmann::json::exception& e) {
            // Whatever was applied before the exception stays in force.
            ctx.fail(std::string("ads: a value of the wrong type: ") + e.what());
        }
    });
}

}  // namespace glb
