// The device services layer: registers its component types and makes the
// subsystem that runs the services in the frame.
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

// LivesCounter, PrizeWheel, Joystick, SplineFollower, Minimap, MinimapMarker.
void registerPlatformTypes();
// The PlatformSystem (platform/platform_system.h), configured from the "ads"
// and "lives" sections of the settings (engine/service/settings.h), which the
// app has read and merged with the user's file before it makes the subsystems.
std::unique_ptr<Subsystem> makePlatformSystem(const AppConfig& config);

}  // namespace glb
