#include "game/flight/missions/missions_types.h"

namespace glb {

void registerFlightMissionTypes() {}

}  // namespace glb
