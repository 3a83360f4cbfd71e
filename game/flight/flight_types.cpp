#include "game/flight/flight_types.h"

namespace glb {

void registerFlightTypes() {}

}  // namespace glb
