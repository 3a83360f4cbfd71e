/*
 * Hands web addresses from the settings file, and the request to quit, to the device.
 * openStorePage turns a page into its key in the "store" section and goes through openAddress, so
 * store pages pass the same address check as other callers.
 */
#include "game/frontend/menu_links.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/service/settings.h"
#include "platform/platform_system.h"

namespace glb::menulinks {

const char* settingKey(StorePage page) {
    switch (page) {
        case StorePage::Rate: return "rate";
        case StorePage::Privacy: return "privacy";
        case StorePage::Developer: return "developer";
    }
    return "";
}

bool openAddress(const char* section, const char* key, const char* who) {
    // The address comes from a file: only a plain http(s) address with no
    // blanks or control characters goes to the device.
    const std::string url = settings::getString(section, key);
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // Taking the bytes as unsigned lets UTF-8 bytes above 0x7f pass; as negative chars they would
    // count as control characters.
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    if (!web || !clean) {
        logError(std::string(who) + ": setting " + section + "." + key + " is not an http(s) address; nothing opened");
        return false;
    }
    platform::device().openUrl(url);
    return true;
}

bool openStorePage(StorePage page) { return openAddress("store", settingKey(page), "store page"); }

void quitApp() { platform::device().quit(); }

}  // namespace glb::menulinks
