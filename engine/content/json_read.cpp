/*
 * Turns JSON text into a parsed value or a one-line error, without throwing on bad input. The text
 * is first scanned for nesting depth and number range, then given to the nlohmann parser, whose
 * exceptions are caught and reworded. The scan judges nothing else: broken strings, comments and
 * brackets pass through it, and the parser names them.
 */
#include "engine/content/json_read.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace glb {
namespace {

using json = nlohmann::json;

bool isNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Walks the text once, outside strings and comments: nesting depth and the
// range of every number. "" when both are fine, else the problem.
std::string prescan(std::string_view t, bool comments) {
    int depth = 0;
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (c == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string, and brackets inside strings are not counted.
            for (++i; i < n && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
            continue;
        }
        if (comments && c == '/' && i + 1 < n && t[i + 1] == '/') {
            while (i < n && t[i] != '\n') ++i;
            continue;
        }
        if (comments && c == '/' && i + 1 < n && t[i + 1] == '*') {
            auto end = t.find("*/", i + 2);
            if (end == std::string_view::npos) return {};  // the parser reports it
            i = end + 1;
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(i + 1);
        } else if (c == ']' || c == '}') {
            // May drop below zero on a stray bracket; the parser reports that.
            --depth;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            // The token is taken greedily, so 1-2 is one token; strtod reads what it can and the
            // parser judges the syntax. 1e400 becomes infinite and is refused. i is left on the
            // token's last character for the loop to step past.
            std::size_t end = i;
            while (end < n && isNumberChar(t[end])) ++end;
            const std::string token(t.substr(i, end - i));
            const double v = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(v)) return "a number out of range at byte " + std::to_string(i + 1);
            i = end - 1;
        }
    }
    return {};
}

}  // namespace

std::string jsonErrorText(const json::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}

bool parseUntrustedJson(std::string_view text, json& out, std::string& error, bool allowComments) {
    // Set first so that a refusal by the scan leaves null too.
    out = nullptr;
    if (std::string problem = prescan(text, allowComments); !problem.empty()) {
        error = "broken JSON: " + problem;
        return false;
    }
    try {
        out = json::parse(text, nullptr, true, allowComments);
    } catch (const json::parse_error& e) {
        std::string what = jsonErrorText(e);
        // "...; last read: '<text>'" would quote the file.
        if (auto quote = what.find("; last read:"); quote != std::string::npos) what.erase(quote);
        error = "broken JSON at byte " + std::to_string(e.byte) + ": " + what;
        out = nullptr;
        return false;
    } catch (const json::exception& e) {
        // Range errors the scan cannot see; their text may hold a number of the file, never more.
        error = "broken JSON: " + jsonErrorText(e);
        out = nullptr;
        return false;
    }
    return true;
}

}  // namespace glb
