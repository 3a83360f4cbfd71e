#include "game/frontend/menu_links.h"

#include <algorithm>
#include <string>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "platform/platform_system.h"

namespace glb::menulinks {

const char* settingKey(StorePage page) {
    switch (page) {
        case StorePage::OtherGame: return "otherGame";
        case StorePage::Developer: return "developer";
    }
    return "";
}

bool openStorePage(StorePage page) {
    const char* key = settingKey(page);
    const std::string url = settings::getString("store", key);
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    if (!web || !clean) {
        logError(std::string("store page: setting store.") + key + " is not an http(s) address; nothing opened");
        return false;
    }
    platform::device().openUrl(url);
    return true;
}

void quitApp() { platform::device().quit(); }

}  // namespace glb::menulinks
