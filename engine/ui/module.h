// The UI layer as the app wires it: its component types and its subsystem
// (canvas layout, pointer dispatch, canvas drawing and the GUI pass).
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

// Adds Canvas, CanvasGroup, UiRect, Graphic, Image, Text, Selectable,
// Button, Toggle, Slider, Scrollbar, InputField and EventTrigger.
void registerUiTypes();

// The UI subsystem (engine/ui/ui_system.h). It draws when the render layer
// has GL and records the GUI pass either way.
std::unique_ptr<Subsystem> makeUiSystem(const AppConfig& config);

}  // namespace glb
