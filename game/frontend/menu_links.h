// The menus' ways out of the game: quitting, and the store pages behind the
// rating and more-games buttons. The addresses are deployment settings, in
// the "store" section of the settings file:
//
//   "store": { "otherGame": "https://...",   another game of the maker ("Rate", "ppolicy", onrateus)
//              "developer": "https://..." }  the maker's developer page ("more")
#pragma once

namespace glb::menulinks {

enum class StorePage { OtherGame, Developer };

// The setting that holds the page's address.
const char* settingKey(StorePage page);
// Opens the page on the device. An address that is missing or not a plain
// http(s) address is a logged error and opens nothing. Returns whether it opened.
bool openStorePage(StorePage page);
// Asks the device to quit the app.
void quitApp();

}  // namespace glb::menulinks
