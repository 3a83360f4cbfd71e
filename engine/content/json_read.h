// JSON from outside the program (scene, prefab and build files, settings,
// scripts) parsed without trusting it. The text is scanned first: nesting
// deeper than kMaxJsonDepth and numbers that do not fit a double (1e400) are
// refused with the byte where they start, so no reader meets them; then the
// library parses, and every error it raises (syntax, range) becomes a message.
// Messages never quote the text: a user settings file holds secrets.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace glb {

// Far deeper than any file of the game (a scene's children nest in twos: a
// list, then an object), far shallower than what the readers' recursion and
// the stack could take.
constexpr int kMaxJsonDepth = 128;

// Parses text into out; comments (// and /* */) are allowed when asked. On
// failure returns false, leaves out as null, and error reads like
// "broken JSON at byte 12: syntax error while parsing value - invalid literal".
bool parseUntrustedJson(std::string_view text, nlohmann::json& out, std::string& error, bool allowComments = true);

// The library's message without its "[json.exception.type_error.302] "
// prefix, for type and range errors caught while reading a parsed document.
std::string jsonErrorText(const nlohmann::json::exception& e);

}  // namespace glb
