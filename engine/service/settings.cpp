/*
 * Keeps one process-wide JSON object of settings and reads typed values out of it. load and
 * loadText empty that object first and fill it after a successful parse, while merge patches it in
 * place and leaves it as it was when the second file cannot be used. Since load discards what was
 * merged before, the base file has to be loaded first and the overrides merged after it. The
 * getters look a value up on each call through find and section, so a change shows at the next
 * read.
 */
#include "engine/service/settings.h"

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/content/json_read.h"
#include "engine/core/log.h"
#include "engine/service/settings_json.h"

namespace glb::settings {
namespace {

using json = nlohmann::json;

// Built on first use as an empty object, so the getters give their defaults even before a load.
json& current() {
    static json j = json::object();
    return j;
}

// The files the current settings came from, for messages.
std::string& sources() {
    static std::string s;
    return s;
}

// A key holding a value its reader cannot take is reported once (getters may
// run every frame), with the files and the place in them.
void wrongValue(std::string_view section, std::string_view key, const json& v, const char* expected) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::string place = std::string(section) + "." + std::string(key);
    {
        // The lock ends with this block, before the logging, so a log sink that itself reads a
        // wrong setting cannot deadlock here.
        std::lock_guard lock(mutex);
        if (!reported.insert(place).second) return;
    }
    // The kind only, never the value: a user settings file holds secrets.
    logWarning("settings " + sources() + ": " + place + " must be " + expected + ", found " + v.type_name() +
               (v.is_number() ? " out of range" : "") + "; the default applies");
}

// The pointer goes into the current settings: use it at once and do not keep it across a load or
// merge.
const json* find(std::string_view sectionName, std::string_view key) {
    const json& s = section(sectionName);
    auto it = s.find(std::string(key));
    return it == s.end() ? nullptr : &*it;
}

bool parse(std::string_view text, const std::string& label, json& out) {
    // The message gives the position, never the text: a user settings file holds secrets.
    std::string error;
    if (!parseUntrustedJson(text, out, error)) {
        logError("settings " + label + " are broken (" + error + "); defaults apply");
        return false;
    }
    if (!out.is_object()) {
        logError("settings " + label + " must be a JSON object; defaults apply");
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& text) {
    std::error_code ec;
    // On Linux a directory can be opened as a stream and would then pass for an empty file.
    if (std::filesystem::is_directory(path, ec)) return false;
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
    sources() = path;
    return true;
}

bool merge(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return false;
    json j;
    if (!parse(text, path, j)) return false;
    // A merge patch goes into nested objects key by key, replaces arrays whole and removes a key
    // whose new value is null. {"ads":{"a":1,"b":2}} patched with {"ads":{"b":null}} leaves
    // {"ads":{"a":1}}. A patch that is no object would replace everything, which parse has ruled
    // out.
    current().merge_patch(j);
    sources() += (sources().empty() ? "" : " + ") + path;
    return true;
}

bool loadText(std::string_view text) {
    current() = json::object();
    json j;
    if (!parse(text, "(text)", j)) return false;
    current() = std::move(j);
    sources() = "(text)";
    return true;
}

const json& section(std::string_view name) {
    static const json empty = json::object();
    auto it = current().find(std::string(name));
    return it != current().end() && it->is_object() ? *it : empty;
}

bool has(std::string_view s, std::string_view key) { return find(s, key) != nullptr; }

// A value that does not fit the type (an int beyond 32 bits, a float beyond
// 3.4e38) gives the default, like a value of another kind.
int getInt(std::string_view s, std::string_view key, int def) {
    const json* v = find(s, key);
    if (!v) return def;
    // The parser stores non-negative whole numbers as unsigned, hence two range checks. 2147483648
    // takes the first, exceeds 2147483647 and gives def; 2.0 is stored as a float and is refused.
    const bool fits = v->is_number_unsigned()
                          ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : v->is_number_integer() && v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                v->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        wrongValue(s, key, *v, "a whole number");
        return def;
    }
    return static_cast<int>(v->get<std::int64_t>());
}

float getFloat(std::string_view s, std::string_view key, float def) {
    const json* v = find(s, key);
    if (!v) return def;
    // Whole numbers are accepted too. 1e39 fits the stored double but not a float, and the
    // isfinite test below turns it away.
    const float f = v->is_number() ? v->get<float>() : def;
    if (!v->is_number() || !std::isfinite(f)) {
        wrongValue(s, key, *v, "a number");
        return def;
    }
    return f;
}

bool getBool(std::string_view s, std::string_view key, bool def) {
    const json* v = find(s, key);
    if (!v) return def;
    if (!v->is_boolean()) {
        wrongValue(s, key, *v, "true or false");
        return def;
    }
    return v->get<bool>();
}

std::string getString(std::string_view s, std::string_view key, std::string_view def) {
    const json* v = find(s, key);
    if (!v) return std::string(def);
    if (!v->is_string()) {
        wrongValue(s, key, *v, "a string");
        return std::string(def);
    }
    return v->get<std::string>();
}

}  // namespace glb::settings
