// libFuzzer target: the script runner. The input is a script (JSON Lines);
// one that loads runs for a few frames in an engine with every layer's types
// and script actions registered. A bad line must end in a refused load or a
// failed run, never a crash.
#include <cstdint>
#include <string>

#include "app/modules.h"
#include "engine/service/script.h"
#include "engine/core/core.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    glb::logging::setEcho(false);
    glb::AppConfig config;
    config.contentDir = std::string(GLB_SOURCE_DIR) + "/content";
    glb::configureModules(config);
    glb::registerAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto runner = glb::ScriptRunner::parse(std::string_view(reinterpret_cast<const char*>(data), size), error,
                                           "fuzz.jsonl");
    if (!runner) return 0;
    glb::Engine engine;
    glb::ScriptRunner& r = engine.addSubsystem(std::move(runner));
    for (int frame = 0; frame < 4 && !r.failed() && !r.finished(); ++frame) engine.runFrame();
    return 0;
}
