#include "game/farming/drive_types.h"

#include "engine/core/registry.h"

namespace glb {

void registerFarmDriveTypes() {}

}  // namespace glb
