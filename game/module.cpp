#include "game/module.h"

#include "game/core/core_types.h"

namespace glb {

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreTypes();
}

}  // namespace glb
