// Private to the audio layer: opens SDL2_mixer on the default device.
#pragma once

#include <memory>

#include "engine/audio/backend.h"

namespace glb {

// nullptr (and a logged warning) when there is no device to open.
std::unique_ptr<AudioBackend> openMixerBackend();

}  // namespace glb
