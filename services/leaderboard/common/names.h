// Player names on the leaderboard: counting and cutting UTF-8 text by
// characters (never by bytes, so a letter is never split) and the rule for
// which names the service keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glb::leaderboard {

// Longest name, in characters (code points). The game's input field stops at
// the same length.
inline constexpr std::size_t kMaxNameCharacters = 15;
// The name the game sends when the player typed nothing.
inline constexpr std::string_view kDefaultName = "vesk";

// Number of characters in `text`; each byte of a malformed sequence counts as one.
std::size_t characterCount(std::string_view text);
// The first `maxCharacters` characters of `text`, never ending inside a
// multi-byte letter.
std::string cutToCharacters(std::string_view text, std::size_t maxCharacters);

enum class NameProblem {
    None,
    Empty,    // nothing left once the outer spaces are gone
    TooLong,  // over kMaxNameCharacters characters
    NotUtf8,  // malformed, overlong or surrogate sequences
    Control,  // line breaks, tabs and other control or invisible format characters
};
const char* describe(NameProblem problem);

// Outer ASCII spaces removed; the name is otherwise kept byte for byte.
std::string_view trimSpaces(std::string_view text);
// Checks a name as the service receives it (already trimmed).
NameProblem checkName(std::string_view name);

}  // namespace glb::leaderboard
