/*
 * Builds the request that adds a score, and writes and reads the text form of the board. Names are
 * cut to length first and percent-encoded afterwards. formatBoard and parseBoard are the two ends
 * of the same line format, but parseBoard accepts arbitrary bytes: it limits what it reads, skips
 * lines it cannot use and returns display strings, not numbers.
 */
#include "services/leaderboard/common/protocol.h"

#include "services/leaderboard/common/names.h"

namespace glb::leaderboard {

namespace {

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kBrokenBar = "\xC2\xA6";

// A field as the panel shows it: no control bytes, at most `maxCharacters`.
std::string displayField(std::string_view field, std::size_t maxCharacters) {
    std::string clean;
    clean.reserve(field.size());
    // The cast keeps the bytes of multi-byte letters, which would be negative, and so below 0x20,
    // where char is signed. Control bytes go before the cut, so they do not use up the character
    // limit.
    for (char c : field)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
    return cutToCharacters(clean, maxCharacters);
}

}  // namespace

std::string encodePathSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // An unsigned value is needed for the shift below: a negative char would index outside
        // kHex. The two bytes C3 A9, for example, become %C3%A9.
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out.push_back(ch);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

std::optional<std::string> decodePathSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "a%41" passes with i = 1, as 3 < 4, while "a%4" is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::string addRequestPath(std::string_view name, int64_t score) {
    // Cutting before encoding means that the limit counts letters and that no %XX group is split.
    // The name "a|b" with score 120 gives /add-pipe/a%7Cb/120.
    std::string sent = name.empty() ? std::string(kDefaultName) : cutToCharacters(name, kMaxNameCharacters);
    return "/" + std::string(kAddSegment) + "/" + encodePathSegment(sent) + "/" +
           std::to_string(score < 0 ? 0 : score);
}

std::string addRequestUrl(std::string_view privateAddress, std::string_view name, int64_t score) {
    while (!privateAddress.empty() && privateAddress.back() == '/') privateAddress.remove_suffix(1);
    return std::string(privateAddress) + addRequestPath(name, score);
}

std::string formatBoard(const std::vector<BoardEntry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        for (char c : e.name) {
            if (c == '|')
                out += kBrokenBar;
            else
                out.push_back(c);
        }
        out += '|';
        out += std::to_string(e.score);
        out += '\n';
    }
    return out;
}

ParsedBoard parseBoard(std::string_view body, const ParseLimits& limits) {
    ParsedBoard board;
    if (body.size() > limits.maxBodyBytes) {
        body = body.substr(0, limits.maxBodyBytes);
        board.truncated = true;
    }
    while (!body.empty()) {
        std::size_t end = body.find('\n');
        bool complete = end != std::string_view::npos;
        std::string_view line = body.substr(0, end);
        // The rest of the body is moved on before the line is examined, so each `continue` below
        // still makes progress and the loop ends.
        body.remove_prefix(complete ? end + 1 : body.size());
        // A line cut off by the body limit is not shown half.
        if (!complete && board.truncated) break;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > limits.maxLineBytes) continue;
        std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) continue;
        std::string_view rest = line.substr(bar + 1);
        // Takes the text up to a second bar, or all of it if there is none: "Ann|120|x" gives the
        // score "120".
        std::string_view score = rest.substr(0, rest.find('|'));
        // Checked once a further usable line is found, so a board of exactly maxRows rows is not
        // marked as truncated, and skipped lines do not count towards the limit.
        if (board.rows.size() == limits.maxRows) {
            board.truncated = true;
            break;
        }
        board.rows.push_back({displayField(line.substr(0, bar), kMaxNameCharacters),
                              displayField(score, limits.maxScoreCharacters)});
    }
    return board;
}

}  // namespace glb::leaderboard
