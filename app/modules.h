// The layers the app is made of. Each module may register component types
// (with the registry, once per process) and may offer a subsystem that takes
// part in the frame. The app registers every module's types, then adds their
// subsystems in this order.
#pragma once

#include <memory>
#include <span>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

struct AppModule {
    const char* name;
    void (*registerTypes)();                                       // may be null
    std::unique_ptr<Subsystem> (*makeSystem)(const AppConfig&);    // may be null
};

std::span<const AppModule> appModules();

// Registers every module's types and the layers' script actions (once; later
// calls do nothing).
void registerAllTypes();

// Adds the types of code outside the engine (the game), registered by
// registerAllTypes after every layer's, so that they may build on them. Call
// it before runMain.
void addExtraTypes(void (*registerTypes)());

// Tells the layers where content lives (before types are registered and
// scenes load): asset lookups of the renderer and the audio clips.
void configureModules(const AppConfig& config);

}  // namespace glb
