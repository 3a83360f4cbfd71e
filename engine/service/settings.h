// Deployment settings (content/settings.json, or --settings PATH): one JSON
// object with a section per service ("ads", "lives", "store", "leaderboard",
// "share"). A layer reads its own section with typed getters that fall back
// to the given default when the file, the section or the key is missing or
// holds another kind. Secrets never sit in the repository: a user settings
// file (in the user data folder) is merged over the deployment file.
#pragma once

#include <string>
#include <string_view>

namespace glb::settings {

// Replaces the current settings with the file's. A missing or broken file is
// a logged error and leaves empty settings (every getter gives its default).
bool load(const std::string& path);
// Merges a second file over the current settings (keys of the file win).
// A missing file is fine (returns false quietly); a broken one is logged.
bool merge(const std::string& path);
// Replaces the current settings with JSON text (tests).
bool loadText(std::string_view json);

bool has(std::string_view section, std::string_view key);
int getInt(std::string_view section, std::string_view key, int def = 0);
float getFloat(std::string_view section, std::string_view key, float def = 0.f);
bool getBool(std::string_view section, std::string_view key, bool def = false);
std::string getString(std::string_view section, std::string_view key, std::string_view def = "");

}  // namespace glb::settings
