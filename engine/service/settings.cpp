#include "engine/service/settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/service/settings_json.h"

namespace glb::settings {
namespace {

using json = nlohmann::json;

json& current() {
    static json j = json::object();
    return j;
}

const json* find(std::string_view sectionName, std::string_view key) {
    const json& s = section(sectionName);
    auto it = s.find(std::string(key));
    return it == s.end() ? nullptr : &*it;
}

bool parse(std::string_view text, const std::string& label, json& out) {
    try {
        out = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // Only the position: the library's message quotes the text, and a user
        // settings file holds secrets.
        logError("settings " + label + " are broken (a JSON error at byte " + std::to_string(e.byte) +
                 "); defaults apply");
        return false;
    }
    if (!out.is_object()) {
        logError("settings " + label + " must be a JSON object; defaults apply");
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

bool load(const std::string& path) {
    current() = json::object();
    std::string text;
    if (!readFile(path, text)) {
        logError("cannot read the settings file " + path + "; defaults apply");
        return false;
    }
    json j;
    if (!parse(text, path, j)) return false;
    current() = std::move(j);
    return true;
}

bool merge(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return false;
    json j;
    if (!parse(text, path, j)) return false;
    current().merge_patch(j);
    return true;
}

bool loadText(std::string_view text) {
    current() = json::object();
    json j;
    if (!parse(text, "(text)", j)) return false;
    current() = std::move(j);
    return true;
}

const json& section(std::string_view name) {
    static const json empty = json::object();
    auto it = current().find(std::string(name));
    return it != current().end() && it->is_object() ? *it : empty;
}

bool has(std::string_view s, std::string_view key) { return find(s, key) != nullptr; }

int getInt(std::string_view s, std::string_view key, int def) {
    const json* v = find(s, key);
    return v && v->is_number_integer() ? v->get<int>() : def;
}

float getFloat(std::string_view s, std::string_view key, float def) {
    const json* v = find(s, key);
    return v && v->is_number() ? v->get<float>() : def;
}

bool getBool(std::string_view s, std::string_view key, bool def) {
    const json* v = find(s, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string getString(std::string_view s, std::string_view key, std::string_view def) {
    const json* v = find(s, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

}  // namespace glb::settings
