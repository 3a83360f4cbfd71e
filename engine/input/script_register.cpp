// Wires the input layer's script actions into the script runner.
#include "engine/input/script_actions.h"
#include "engine/service/script.h"

namespace glb {

void registerInputScriptActions() {
    registerScriptAction("key", [](const nlohmann::json& value, const nlohmann::json&, ScriptContext& ctx) {
        if (std::string err = applyKeyAction(value); !err.empty()) ctx.fail(err);
    });
    registerScriptAction("tilt", [](const nlohmann::json& value, const nlohmann::json&, ScriptContext& ctx) {
        if (std::string err = applyTiltAction(value); !err.empty()) ctx.fail(err);
    });
}

}  // namespace glb
