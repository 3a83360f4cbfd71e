#include "services/leaderboard/common/names.h"

#include <cstdint>
#include <optional>

namespace glb::leaderboard {

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that
// cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes the code point at `pos` and moves past it; nullopt (and one byte
// further) for a malformed, overlong or surrogate sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = sequenceLength(lead);
    if (len == 0 || pos + len > text.size()) {
        ++pos;
        return std::nullopt;
    }
    if (len == 1) {
        ++pos;
        return lead;
    }
    char32_t cp = lead & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        auto c = static_cast<unsigned char>(text[pos + i]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += len;
    return cp;
}

// Characters that would break a line, hide themselves or turn the text around
// on the list: C0 and C1 controls, DEL, zero-width and direction marks, the
// line and paragraph separators, direction embeddings and isolates, the BOM.
bool invisibleOrControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) nextCodePoint(text, pos);
    return count;
}

std::string cutToCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < maxCharacters; ++count) nextCodePoint(text, pos);
    return std::string(text.substr(0, pos));
}

const char* describe(NameProblem problem) {
    switch (problem) {
        case NameProblem::None:
            return "fine";
        case NameProblem::Empty:
            return "empty name";
        case NameProblem::TooLong:
            return "name longer than 15 characters";
        case NameProblem::NotUtf8:
            return "name is not UTF-8 text";
        case NameProblem::Control:
            return "name holds control or invisible characters";
    }
    return "bad name";
}

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

NameProblem checkName(std::string_view name) {
    if (name.empty()) return NameProblem::Empty;
    // A 15-letter name is at most 60 bytes; stop reading long input early.
    if (name.size() > kMaxNameCharacters * 4) return NameProblem::TooLong;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < name.size(); ++count) {
        auto cp = nextCodePoint(name, pos);
        if (!cp) return NameProblem::NotUtf8;
        if (invisibleOrControl(*cp)) return NameProblem::Control;
    }
    return count > kMaxNameCharacters ? NameProblem::TooLong : NameProblem::None;
}

}  // namespace glb::leaderboard
