// The audio layer as the app wires it in: its component types (AudioSource)
// and clip loader, and its subsystem, which keeps the mixer's volumes in step
// with the sources and the listener once a frame.
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

// Registers AudioSource and the "clip" asset loader.
void registerAudioTypes();

// In a window: SDL2_mixer (the device is opened once; failing to open it is a
// logged warning and the game plays silent). Headless, or with no device: the
// silent recorder only. Resets the listener and the record.
std::unique_ptr<Subsystem> makeAudioSystem(const AppConfig& config);

}  // namespace glb
