/*
 * Adds the "level" script action, which passes a checked number to LevelChoice::chooseLevel.
 */
#include "game/farming/farm_script.h"

#include <string>

#include "engine/service/script.h"
#include "game/core/shared.h"

namespace glb {

void registerFarmScriptActions() {
    registerScriptAction("level", [](const nlohmann::json& value, const nlohmann::json&, ScriptContext& ctx) {
        // The type test comes first because get<int>() throws on text; 0 and 2.5 are both refused.
        if (!value.is_number_integer() || value.get<int>() < 1) {
            ctx.fail("level: expected a level number of 1 or more, got " + value.dump());
            return;
        }
        LevelChoice::chooseLevel(value.get<int>());
    });
}

}  // namespace glb
