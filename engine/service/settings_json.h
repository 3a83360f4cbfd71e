// A settings section as parsed JSON, for layers whose settings are nested
// (lists of ad units, ...). Includes nlohmann/json: keep it out of headers.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace glb::settings {

// The section's object, or an empty object when there is none.
const nlohmann::json& section(std::string_view name);

}  // namespace glb::settings
