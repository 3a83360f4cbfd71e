#include "game/farming/level_types.h"

#include "engine/core/registry.h"

namespace glb {

void registerFarmLevelTypes() {}

}  // namespace glb
