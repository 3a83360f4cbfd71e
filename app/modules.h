// The layers the app is made of. Each module may register component types
// (with the registry, once per process), may add its script actions to the
// script runner (engine/service/script.h) and may offer a subsystem that takes
// part in the frame. The app registers every module's types, then the game's,
// then every module's script actions, and adds their subsystems in this order.
#pragma once

#include <memory>
#include <span>

#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/subsystem.h"

namespace glb {

struct AppModule {
    const char* name;
    void (*registerTypes)();                                       // may be null
    void (*registerScriptActions)();                               // may be null
    std::unique_ptr<Subsystem> (*makeSystem)(const AppConfig&);    // may be null
};

std::span<const AppModule> appModules();

// Adds every module's subsystem to `engine`, in the modules' order, after
// whatever the caller has added already (a script runner, a bot).
void addModuleSystems(Engine& engine, const AppConfig& config);

// Registers every module's types, the game's (addExtraTypes) and the layers'
// script actions (once; later calls do nothing).
void registerAllTypes();

// Adds the types of code outside the engine (the game), registered by
// registerAllTypes after every layer's, so that they may build on them. Call
// it before runMain.
void addExtraTypes(void (*registerTypes)());

// Makes config.contentDir the content folder of the run (engine/core/
// content_folder.h; "" keeps the one found) and wires what the layers share:
// the renderer's and the audio clips' asset lookups, the physics debug view
// and colliding particles. Before types are registered and scenes load.
void configureModules(const AppConfig& config);

}  // namespace glb
