#include "game/racing/racing_types.h"

namespace glb {

void registerRacingTypes() {}

}  // namespace glb
