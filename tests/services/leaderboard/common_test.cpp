// The wire format the panel and the service share: add paths, names cut by
// characters, and the bounded reading of whatever a service answers.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "services/leaderboard/common/names.h"
#include "services/leaderboard/common/protocol.h"

namespace glb::leaderboard {
namespace {

// The count is of copies, not bytes: repeat("é", 20) is 40 bytes long but 20 characters, which
// lets the cases below tell a limit in characters from one in bytes. Zero or a negative n gives an
// empty string.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Splits on "/" without decoding, so "/add-pipe/x/0" gives "add-pipe", "x" and "0". The search
// starts at 1 to skip the leading slash, so the path must not be empty: substr would throw.
std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (true) {
        std::size_t slash = path.find('/', start);
        // With no slash left, the length comes from npos and is far too large; substr clamps it to
        // the end of the string.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

TEST(LeaderboardAddPath, BuildsThreeEscapedSegments) {
    struct Case {
        std::string typed;
        int64_t score;
        std::string path;
        std::string nameSent;
    };
    // An empty name is sent as "vesk" and a score of -3 as 0. A typed "%2F" must become "%252F",
    // or decoding would turn it into a slash the player never typed.
    const std::vector<Case> cases = {
        {"", 7, "/add-pipe/vesk/7", "vesk"},
        {"Anna", 0, "/add-pipe/Anna/0", "Anna"},
        {"a/b|c d", 5, "/add-pipe/a%2Fb%7Cc%20d/5", "a/b|c d"},
        {"%2F?#", 1, "/add-pipe/%252F%3F%23/1", "%2F?#"},
        {"x", -3, "/add-pipe/x/0", "x"},
        {"ABCDEFGHIJKLMNOPQRST", 9, "/add-pipe/ABCDEFGHIJKLMNO/9", "ABCDEFGHIJKLMNO"},
        // Twenty two-byte letters: fifteen whole letters, not fifteen bytes.
        {repeat("é", 20), 2, "/add-pipe/" + repeat("%C3%A9", 15) + "/2", repeat("é", 15)},
        // Fourteen letters then a four-byte one that just fits, then more.
        {repeat("a", 14) + "\xF0\x9F\x9A\x9C" + "zz", 3, "/add-pipe/" + repeat("a", 14) + "%F0%9F%9A%9C/3",
         repeat("a", 14) + "\xF0\x9F\x9A\x9C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string path = addRequestPath(c.typed, c.score);
        EXPECT_EQ(path, c.path);
        auto parts = segments(path);
        // A slash left unescaped in the name would make a fourth segment. The assert also stops
        // the test before parts[1] is read out of range.
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[0], "add-pipe");
        EXPECT_EQ(decodePathSegment(parts[1]), c.nameSent);
    }
    // A base address with or without its closing slash must give the same single slash before
    // "add-pipe".
    EXPECT_EQ(addRequestUrl("http://h:1/CODE/", "n", 4), "http://h:1/CODE/add-pipe/n/4");
    EXPECT_EQ(addRequestUrl("http://h:1/CODE", "n", 4), "http://h:1/CODE/add-pipe/n/4");
}

TEST(LeaderboardAddPath, EveryByteSurvivesTheSegmentEncoding) {
    std::string all;
    // The counter is an int because a char could not reach 256 to end the loop. The zero byte is
    // included.
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    std::string encoded = encodePathSegment(all);
    // Nothing but unreserved characters and escapes: no "/", "|", "?", "#" or space.
    EXPECT_EQ(
        encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
        std::string::npos);
    EXPECT_EQ(decodePathSegment(encoded), all);
    // No digits, one digit, a digit that is not hex, and an escape begun inside another: each
    // refuses the whole segment rather than passing the text through.
    for (const char* bad : {"%", "%4", "ab%G0", "%%41"})
        EXPECT_EQ(decodePathSegment(bad), std::nullopt) << bad;
}

TEST(LeaderboardNames, CutsAndCountsByCharacters) {
    EXPECT_EQ(characterCount("Żółw"), 4u);
    EXPECT_EQ(characterCount("\xFF\xFE"), 2u);  // malformed bytes count one each
    EXPECT_EQ(cutToCharacters("日本語", 2), "日本");
    EXPECT_EQ(cutToCharacters("ab", 5), "ab");
    // A truncated sequence at the end is kept byte by byte, never over-read.
    EXPECT_EQ(cutToCharacters("a\xE6\x97", 2), "a\xE6");
}

TEST(LeaderboardNames, ServiceRule) {
    struct Case {
        std::string name;
        NameProblem problem;
    };
    // Fifteen "ж" are 30 bytes and still pass, while sixteen are too long. Control also covers
    // invisible characters beyond ASCII. The "rtl" literal is split because the "e" of "evil"
    // would otherwise be read as another hex digit of \xAE.
    const std::vector<Case> cases = {
        {"vesk", NameProblem::None},
        {"a/b|c d", NameProblem::None},
        {"Ærøskøbing Ω", NameProblem::None},
        {repeat("ж", 15), NameProblem::None},
        {"", NameProblem::Empty},
        {repeat("ж", 16), NameProblem::TooLong},
        {repeat("x", 200), NameProblem::TooLong},
        {"a\nb", NameProblem::Control},
        {"tab\tbed", NameProblem::Control},
        {"del\x7F", NameProblem::Control},
        {"rtl\xE2\x80\xAE"
         "evil",
         NameProblem::Control},  // right-to-left override
        {"zero\xE2\x80\x8Bwidth", NameProblem::Control},
        {"bad\xFF", NameProblem::NotUtf8},
        {"over\xC0\xAF", NameProblem::NotUtf8},      // overlong "/"
        {"surr\xED\xA0\x80", NameProblem::NotUtf8},  // a surrogate half
        {"cut\xE6\x97", NameProblem::NotUtf8},
    };
    for (const auto& c : cases) EXPECT_EQ(checkName(c.name), c.problem) << c.name;
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
}

TEST(LeaderboardBoardText, FormatsAndReadsBack) {
    std::vector<BoardEntry> entries = {{"Top", 120}, {"a|b", 50}, {"Zoë", 50}};
    std::string text = formatBoard(entries);
    // A "|" inside a name would read as the field separator, so it goes out as the broken bar, C2
    // A6. Reading back keeps that bar; the original is not restored.
    EXPECT_EQ(text,
              "Top|120\na\xC2\xA6"
              "b|50\nZoë|50\n");
    ParsedBoard board = parseBoard(text);
    ASSERT_EQ(board.rows.size(), 3u);
    EXPECT_EQ(board.rows[1].name,
              "a\xC2\xA6"
              "b");
    EXPECT_EQ(board.rows[1].score, "50");
    EXPECT_FALSE(board.truncated);
}

TEST(LeaderboardBoardText, LinesThatDrawNoRow) {
    // Fields past the second are dropped, and a line without "|" gives no row. The last line
    // counts even without a line feed.
    ParsedBoard board = parseBoard("one|1|extra|fields\r\nlonely\n\n|\nlast|9");
    ASSERT_EQ(board.rows.size(), 3u);
    EXPECT_EQ(board.rows[0].name, "one");
    EXPECT_EQ(board.rows[0].score, "1");
    EXPECT_EQ(board.rows[1].name, "");  // "|" has two (empty) fields
    EXPECT_EQ(board.rows[2].name, "last");
    EXPECT_TRUE(parseBoard("").rows.empty());
    // Over-long fields are cut to what the panel can show; over-long lines are skipped.
    board = parseBoard(repeat("n", 40) + "|" + repeat("9", 40) + "\n" + repeat("x", 300) + "|1\n");
    // The first line, 81 bytes, is kept with its fields cut to 15 and 12; the second, 302 bytes,
    // gives no row.
    ASSERT_EQ(board.rows.size(), 1u);
    EXPECT_EQ(board.rows[0].name, repeat("n", 15));
    EXPECT_EQ(board.rows[0].score, repeat("9", 12));
}

TEST(LeaderboardBoardText, GarbageAndHugeBodiesStaySmall) {
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 rng(19);
    std::string garbage(200000, '\0');
    for (auto& c : garbage) c = static_cast<char>(rng() % 5 == 0 ? '|' : rng() % 7 == 0 ? '\n' : rng());
    ParsedBoard board = parseBoard(garbage);
    EXPECT_LE(board.rows.size(), 100u);
    EXPECT_TRUE(board.truncated);
    for (const auto& r : board.rows) {
        EXPECT_LE(characterCount(r.name), 15u);
        // Where char is signed, bytes from 0x80 up would compare as negative and fail, hence the
        // cast.
        for (char c : r.name + r.score) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    }

    // Ten megabytes of well-formed lines: the first rows only, quickly.
    std::string big;
    while (big.size() < 10 * 1024 * 1024) big += "player|123456\n";
    // Only the parsing is timed. A hundred rows of 14 bytes take up 1400 bytes, so the parser has
    // no need to walk the other ten megabytes.
    auto t0 = std::chrono::steady_clock::now();
    board = parseBoard(big);
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(board.rows.size(), 100u);
    EXPECT_TRUE(board.truncated);
    EXPECT_LT(ms, 20.0);

    // Ten megabytes without a line feed draw nothing.
    board = parseBoard(std::string(10 * 1024 * 1024, 'a') + "|1");
    EXPECT_TRUE(board.rows.empty());
    // No rows does not mean an empty board: the flag still tells that part of the body went
    // unread.
    EXPECT_TRUE(board.truncated);
}

}  // namespace
}  // namespace glb::leaderboard
