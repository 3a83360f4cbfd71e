// The menus' ways out of the game: quitting, and the web pages behind the
// rating, privacy and more-games buttons. The addresses are deployment
// settings, in the "store" section of the settings file:
//
//   "store": { "rate": "https://...",       this game's store page ("Rate", onrateus)
//              "privacy": "https://...",    the privacy policy ("ppolicy")
//              "developer": "https://..." } the maker's page with its other games ("more")
//
// The cross-promotion cards take theirs from the "ads" section (promo...).
#pragma once

namespace glb::menulinks {

enum class StorePage { Rate, Privacy, Developer };

// The setting (in "store") that holds the page's address.
const char* settingKey(StorePage page);
// Opens the page on the device. An address that is missing or not a plain
// http(s) address is a logged error and opens nothing. Returns whether it opened.
bool openStorePage(StorePage page);
// Opens the address held by setting section.key, under the same rule; `who`
// names the caller in the log.
bool openAddress(const char* section, const char* key, const char* who);
// Asks the device to quit the app.
void quitApp();

}  // namespace glb::menulinks
