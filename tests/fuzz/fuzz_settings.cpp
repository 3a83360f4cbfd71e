// libFuzzer target: the settings reader. The input is a settings file; every
// key of every section it holds is read through each typed getter, as the
// layers do, and the nested sections are walked as the ads layer reads them.
#include <cstdint>
#include <string>

#include "engine/service/settings.h"
#include "engine/service/settings_json.h"
#include "engine/core/core.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    glb::logging::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!glb::settings::loadText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    for (const char* name : {"ads", "lives", "store", "leaderboard", "share"}) {
        const nlohmann::json& section = glb::settings::section(name);
        for (auto it = section.begin(); it != section.end(); ++it) {
            const std::string& key = it.key();
            glb::settings::has(name, key);
            glb::settings::getInt(name, key, 1);
            glb::settings::getFloat(name, key, 1.f);
            glb::settings::getBool(name, key, true);
            glb::settings::getString(name, key, "d");
        }
    }
    return 0;
}
