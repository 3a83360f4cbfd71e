// The leaderboard's wire format, shared by the game's panel and the service.
//
// Add request: GET <private address>/add-pipe/<name>/<score>, where the
// private address ends with the board's write code, the name is
// percent-encoded as one path segment (so "/", "|", spaces and letters of any
// script stay inside it) and the score is plain decimal digits.
//
// Answer (to an add and to the public read <public address>/pipe): the board,
// best first, one "name|score" line per entry, each ending with a line feed.
// A "|" inside a name is written as the broken bar U+00A6 so that the line
// still splits into exactly name and score; the public <public address>/json
// gives the names as stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glb::leaderboard {

inline constexpr std::string_view kAddSegment = "add-pipe";

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX (upper-case hex).
std::string encodePathSegment(std::string_view text);
// Strict reverse: nullopt for a "%" not followed by two hex digits.
std::optional<std::string> decodePathSegment(std::string_view text);

// "/add-pipe/<name>/<score>": an empty name becomes "vesk", a longer one is cut
// to 15 characters, a negative score is sent as 0.
std::string addRequestPath(std::string_view name, int64_t score);
// The private address (trailing "/" dropped) followed by addRequestPath.
std::string addRequestUrl(std::string_view privateAddress, std::string_view name, int64_t score);

struct BoardEntry {
    std::string name;
    int64_t score = 0;
    bool operator==(const BoardEntry&) const = default;
};

// One "name|score\n" line per entry, in the given order.
std::string formatBoard(const std::vector<BoardEntry>& entries);

// What the panel draws from one line: field 0 and field 1 as they came
// (cut to display lengths), further fields ignored.
struct BoardRow {
    std::string name;
    std::string score;
};

struct ParseLimits {
    std::size_t maxBodyBytes = 64 * 1024;  // the rest of a longer body is not read
    std::size_t maxRows = 100;
    std::size_t maxLineBytes = 256;  // longer lines are skipped whole
    std::size_t maxScoreCharacters = 12;
};

struct ParsedBoard {
    std::vector<BoardRow> rows;
    bool truncated = false;  // the body, or the rows, went past the limits
};

// Splits a body at line feeds (a carriage return before one is dropped) and each
// line at "|"; lines with fewer than two fields draw no row. Control bytes are
// dropped from the fields and names are cut to 15 characters, so any body
// (garbage, a binary file, megabytes of it) gives a small, drawable list.
ParsedBoard parseBoard(std::string_view body, const ParseLimits& limits = {});

}  // namespace glb::leaderboard
