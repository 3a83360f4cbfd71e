// Tests of the stored profile against real SQLite files in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/profile/profile.h"
#include "tests/engine/profile/profile_fixture.h"

namespace glb {
namespace {

namespace fs = std::filesystem;

using test::TempDir;
using test::readBytes;
using test::writeBytes;

// The fixed seed gives the same bytes on each run, so a failing damage case can be repeated. The
// cast keeps the low 8 bits of each number.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Files in the folder whose name starts with prefix.
std::vector<std::string> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the very start. So "p.db.damaged-"
        // does not pick up a name that begins "p.db.backup.damaged-", and the tests can count the
        // two apart.
        if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    // The folder is listed in no particular order, so a caller that looks at more than one entry
    // has to sort first.
    return out;
}

// A plain SQLite connection, to look at or tamper with a profile's file.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    // SQLite normally hands out a handle even when the open fails, and closing a null one does
    // nothing, so no check is needed here.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const char* sql) {
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
        // The message comes from SQLite's own allocator and must go back to it. On success it is
        // null, which sqlite3_free accepts.
        sqlite3_free(msg);
    }
    // Returns the first column of the first row. A bad statement, no row and a NULL value all give
    // an empty string, so a comparison with non-empty expected text fails in each of these cases.
    std::string text(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Finalizing ends the life of the column's text, which is why it was copied into out
        // before.
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------------------
// Kinds, defaults and has-key, both live and after a commit and a reopen.

struct KindCase {
    // Also serves as the file name in the reopen test, so it has to be unique among the cases and
    // free of slashes.
    const char* what;
    std::function<void(Profile&)> write;
    bool has;
    int asInt;  // what reads with the defaults below give
    float asFloat;
    std::string asString;
};

// These differ from the values the cases store and from the built-in 0 and "", so a read that fell
// back to its default can be told from one that found or converted a value.
constexpr int kIntDef = -1;
constexpr float kFloatDef = -1.5f;
constexpr const char* kStringDef = "dflt";

// Where a case writes the key twice, the last write decides the kind: after int 0 and then float
// 2.5 an int read gives -1, neither the old 0 nor a rounded 2. The last case writes only "Key" and
// "KEY", so "key" has to stay absent.
std::vector<KindCase> kindCases() {
    return {
        {"absent", [](Profile&) {}, false, kIntDef, kFloatDef, kStringDef},
        {"int", [](Profile& p) { p.setInt("key", 42); }, true, 42, kFloatDef, kStringDef},
        {"int min", [](Profile& p) { p.setInt("key", INT_MIN); }, true, INT_MIN, kFloatDef,
         kStringDef},
        {"float", [](Profile& p) { p.setFloat("key", 0.25f); }, true, kIntDef, 0.25f,
         kStringDef},
        {"text", [](Profile& p) { p.setString("key", "enabled"); }, true, kIntDef, kFloatDef,
         "enabled"},
        {"empty text is still a key", [](Profile& p) { p.setString("key", ""); }, true, kIntDef,
         kFloatDef, ""},
        {"int 0 then float", [](Profile& p) { p.setInt("key", 0); p.setFloat("key", 2.5f); },
         true, kIntDef, 2.5f, kStringDef},
        {"text then int", [](Profile& p) { p.setString("key", "done"); p.setInt("key", 10); },
         true, 10, kFloatDef, kStringDef},
        {"float then text", [](Profile& p) { p.setFloat("key", 3.f); p.setString("key", "no"); },
         true, kIntDef, kFloatDef, "no"},
        {"keys are case-sensitive", [](Profile& p) { p.setInt("Key", 5); p.setInt("KEY", 6); },
         false, kIntDef, kFloatDef, kStringDef},
    };
}

// Reads the key as all three kinds, since exactly one of them may find a stored value and the
// others must give their defaults. hasKey is checked on its own because a default alone does not
// tell an absent key from one of another kind.
void expectReads(const Profile& p, const KindCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(p.hasKey("key"), c.has);
    EXPECT_EQ(p.getInt("key", kIntDef), c.asInt);
    EXPECT_EQ(p.getFloat("key", kFloatDef), c.asFloat);
    EXPECT_EQ(p.getString("key", kStringDef), c.asString);
}

TEST(ProfileKinds, ReadsFollowTheStoredKind) {
    for (const auto& c : kindCases()) {
        // Nothing is committed here, so the reads have to see writes that are still pending.
        auto p = Profile::open(":memory:");
        c.write(*p);
        expectReads(*p, c);
    }
}

TEST(ProfileKinds, ReopenedFileGivesTheSameReads) {
    TempDir dir;
    for (const auto& c : kindCases()) {
        const std::string path = dir.file(std::string(c.what) + ".db");
        {
            // The inner scope destroys this profile before the second open, so the reads below
            // come from the file. The explicit commit keeps the case from leaning on the save at
            // close.
            auto p = Profile::open(path);
            ASSERT_TRUE(p->persistent());
            c.write(*p);
            ASSERT_TRUE(p->commit());
        }
        auto p = Profile::open(path);
        expectReads(*p, c);
    }
}

TEST(ProfileKinds, BuiltInDefaults) {
    auto p = Profile::open(":memory:");
    EXPECT_EQ(p->getInt("x"), 0);
    EXPECT_EQ(p->getFloat("x"), 0.f);
    EXPECT_EQ(p->getString("x"), "");
    // An int read of a text key gives the reader's default, as the race menu
    // sees "Sound"; a float read of an int key likewise.
    p->setString("Sound", "enabled");
    // With 0 stored, the float read without a default gives 0 whether it converts or falls back.
    // Only the read with default 7 shows that it falls back.
    p->setInt("throtlespeedNEW", 0);
    EXPECT_EQ(p->getInt("Sound"), 0);
    EXPECT_EQ(p->getFloat("throtlespeedNEW"), 0.f);
    EXPECT_EQ(p->getFloat("throtlespeedNEW", 7.f), 7.f);
}

TEST(ProfileKinds, FloatsComeBackBitForBit) {
    // Values that a detour through rounded text or a comparison by value would spoil: the smallest
    // denormal, a negative zero, a NaN payload, and 16777215, which is 2^24 - 1 and uses all 24
    // significant bits.
    const float values[] = {
        0.1f,
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc01234u),  // NaN with a payload
        16777215.f,
        1.0f / 3.0f,
    };
    TempDir dir;
    const std::string path = dir.file("floats.db");
    {
        auto p = Profile::open(path);
        for (std::size_t i = 0; i < std::size(values); ++i)
            p->setFloat("f" + std::to_string(i), values[i]);
        ASSERT_TRUE(p->commit());
    }
    auto p = Profile::open(path);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // Compared as bit patterns because == would reject equal NaNs and would let -0 pass for 0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(p->getFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(values[i]))
            << "value " << i;
    }
}

// ---------------------------------------------------------------------------
// Which writes count as changes.

TEST(ProfileChanges, OnlyRealChangesAreObservedAndPending) {
    auto p = Profile::open(":memory:");
    std::vector<std::string> seen;
    // Each observed write is recorded as key:kind:text, with kind 0 for int, 1 for float and 2 for
    // text, so "vol:1:0.5" is a float write. The views are copied into a string of the test's own.
    p->setWriteObserver([&](std::string_view key, Profile::Kind kind, std::string_view text) {
        seen.push_back(std::string(key) + ":" + std::to_string(static_cast<int>(kind)) + ":" +
                       std::string(text));
    });

    struct Step {
        std::function<void()> write;
        const char* observed;  // nullptr: the write is not a change
    };
    // The steps run in order on one profile, and each expectation depends on what the earlier ones
    // left. Going from 0 to -0 is a change although the two compare equal, and writing the same
    // NaN again is none although NaN differs from itself, so floats have to be compared by their
    // bits.
    const Step steps[] = {
        {[&] { p->setInt("cash", 10); }, "cash:0:10"},
        {[&] { p->setInt("cash", 10); }, nullptr},
        {[&] { p->setInt("cash", -300); }, "cash:0:-300"},
        {[&] { p->setFloat("vol", 1.f); }, "vol:1:1"},
        {[&] { p->setFloat("vol", 1.f); }, nullptr},
        {[&] { p->setFloat("vol", 0.5f); }, "vol:1:0.5"},
        {[&] { p->setFloat("zero", 0.f); }, "zero:1:0"},
        {[&] { p->setFloat("zero", -0.f); }, "zero:1:-0"},
        {[&] { p->setFloat("nan", std::nanf("")); }, "nan:1:nan"},
        {[&] { p->setFloat("nan", std::nanf("")); }, nullptr},
        {[&] { p->setString("pausedgame", "done"); }, "pausedgame:2:done"},
        {[&] { p->setString("pausedgame", "done"); }, nullptr},
        {[&] { p->setString("empty", ""); }, "empty:2:"},
        {[&] { p->setString("empty", ""); }, nullptr},
        // Same number, other kind: a change.
        {[&] { p->setFloat("cash", -300.f); }, "cash:1:-300"},
        {[&] { p->setInt("cash", 0); }, "cash:0:0"},
    };
    // Eleven of the sixteen steps are changes, but they touch only six keys: cash, vol, zero, nan,
    // pausedgame and empty. That is the pending count expected after the loop.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        seen.clear();
        steps[i].write();
        if (steps[i].observed) {
            ASSERT_EQ(seen.size(), 1u) << "step " << i;
            EXPECT_EQ(seen[0], steps[i].observed) << "step " << i;
        } else {
            // The message is built only when the expectation fails, that is, when seen has a first
            // element to print.
            EXPECT_TRUE(seen.empty()) << "step " << i << " observed " << seen[0];
        }
    }
    // A key changed several times is pending once.
    EXPECT_EQ(p->pendingCount(), 6u);
    EXPECT_TRUE(p->commit());
    EXPECT_EQ(p->pendingCount(), 0u);

    // Once committed, values still count as known: writing them again must neither reach the
    // observer nor become pending.
    seen.clear();
    p->setInt("cash", 0);
    p->setFloat("vol", 0.5f);
    p->setString("pausedgame", "done");
    EXPECT_EQ(p->pendingCount(), 0u);
    EXPECT_TRUE(seen.empty());
}

// ---------------------------------------------------------------------------
// One transaction per commit.

TEST(ProfileCommit, AFailedCommitLandsNothingAndIsRetried) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    auto key = [](int k) { return "k" + std::to_string(k); };
    {
        LogCapture log;
        auto p = Profile::open(path);
        // Puts 1 in all 20 rows as the baseline that the failed commit has to leave untouched.
        for (int k = 0; k < 20; ++k) p->setInt(key(k), 1);
        ASSERT_TRUE(p->commit());

        // The 15th row of the next commit is refused by the file itself.
        RawDb raw(path);
        // ABORT undoes only the refused statement and leaves the transaction open. Rows written
        // before k14 stay out of the file only if the commit rolls the whole transaction back.
        raw.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'k14' "
            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

        for (int k = 0; k < 20; ++k) p->setInt(key(k), 2);
        EXPECT_FALSE(p->commit());
        EXPECT_FALSE(p->commit());  // still failing: retried, not logged again
        EXPECT_EQ(log.count("could not save 20 changed keys to '" + path + "'"), 1);
        EXPECT_TRUE(log.contains("injected failure"));
        EXPECT_EQ(p->pendingCount(), 20u);
        // The profile goes on reading the new 2 from its own state while the second connection
        // still finds 1 in all 20 rows. A commit that landed in part would give a count below 20.
        EXPECT_EQ(p->getInt("k0"), 2);
        EXPECT_EQ(raw.text("SELECT count(*) FROM prefs WHERE ivalue = 1"), "20");

        // Writes made meanwhile ride along with the retry.
        p->setString("late", "yes");
        // With the trigger gone, one commit has to carry the 20 retained changes and the new key
        // together.
        raw.exec("DROP TRIGGER refuse");
        EXPECT_TRUE(p->commit());
        EXPECT_EQ(p->pendingCount(), 0u);
        EXPECT_TRUE(log.contains("saved to '" + path + "' again"));
    }
    auto p = Profile::open(path);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(p->getInt(key(k)), 2) << key(k);
    EXPECT_EQ(p->getString("late"), "yes");
}

TEST(ProfileCommit, PendingWritesAreSavedWhenTheProfileCloses) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    // The returned profile is a temporary that dies at the end of this statement, so it has closed
    // and saved before the next line opens the file. No commit is called.
    Profile::open(path)->setInt("totalCash", 300);
    EXPECT_EQ(Profile::open(path)->getInt("totalCash"), 300);
}

TEST(ProfileCommit, CheckpointFoldsTheLogIntoTheFile) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    auto p = Profile::open(path);
    for (int frame = 0; frame < 50; ++frame) {
        p->setInt("frame", frame);
        ASSERT_TRUE(p->commit());
    }
    // Commits are appended to the write-ahead log, so it must have grown by now. The size of 0
    // after the checkpoint asks for a log that is truncated, not merely copied into the main file.
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);
    p->checkpoint();
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    // Reads the main file through a second connection: frames run from 0 to 49, so the last one is
    // 49.
    RawDb raw(path);
    EXPECT_EQ(raw.text("SELECT ivalue FROM prefs WHERE key = 'frame'"), "49");
}

// ---------------------------------------------------------------------------
// Damaged files and folders that cannot be written.

// A profile file holding "cash" = 100 and enough keys to span several pages.
void makeProfile(const std::string& path, int cash) {
    auto p = Profile::open(path);
    p->setInt("cash", cash);
    // 300 values of 40 bytes are 12000 bytes of text alone, more than two pages of 4096 bytes, so
    // the damages below have a second page to hit.
    for (int k = 0; k < 300; ++k) p->setString("filler" + std::to_string(k), std::string(40, 'x'));
    ASSERT_TRUE(p->commit());
}

// apply rewrites the file directly, so it must run while no connection has the file open.
struct Damage {
    const char* what;
    std::function<void(const std::string& path)> apply;
};

std::vector<Damage> damages() {
    return {
        {"not a database", [](const std::string& p) { writeBytes(p, randomBytes(10000, 1)); }},
        {"header overwritten",
         [](const std::string& p) {
             // The first 100 bytes are SQLite's file header; the pages after it stay intact.
             std::string b = readBytes(p);
             b.replace(0, 100, randomBytes(100, 2));
             writeBytes(p, b);
         }},
        {"table page overwritten",
         [](const std::string& p) {
             // With 4096-byte pages this replaces the second page and leaves the header valid, so
             // the damage shows only once the content is looked at.
             std::string b = readBytes(p);
             b.replace(4096, 4096, std::string(4096, '\xa5'));
             writeBytes(p, b);
         }},
        {"cut short",
         [](const std::string& p) {
             // The extra 100 bytes make the cut fall inside a page: a file of 8 pages, 32768
             // bytes, keeps 16484, which is 4 pages and 100 bytes.
             std::string b = readBytes(p);
             writeBytes(p, b.substr(0, b.size() / 2 + 100));
         }},
    };
}

TEST(ProfileDamage, DamagedFileIsMovedAsideAndAFreshProfileStarts) {
    for (const auto& d : damages()) {
        SCOPED_TRACE(d.what);
        TempDir dir;
        const std::string path = dir.file("p.db");
        // The profile has been opened only once, when it was created, so there is no backup to
        // restore and the damaged file must give way to an empty profile.
        makeProfile(path, 100);
        d.apply(path);
        // Taken before the open, to show below that the file was moved aside byte for byte and not
        // altered first.
        const std::string damagedBytes = readBytes(path);

        LogCapture log;
        auto p = Profile::open(path);
        EXPECT_TRUE(p->persistent());
        EXPECT_FALSE(p->hasKey("cash"));
        EXPECT_TRUE(log.contains("'" + path + "' is damaged"));
        EXPECT_TRUE(log.contains("starting a fresh profile"));

        auto aside = filesStartingWith(dir.path(), "p.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), damagedBytes);

        // The fresh profile is a working one.
        p->setInt("cash", 5);
        ASSERT_TRUE(p->commit());
        // Closes the profile, so that the next open reads the value back from disk.
        p.reset();
        EXPECT_EQ(Profile::open(path)->getInt("cash"), 5);
    }
}

TEST(ProfileDamage, DamagedFileStartsFromThePreviousGoodCopy) {
    for (const auto& d : damages()) {
        SCOPED_TRACE(d.what);
        TempDir dir;
        const std::string path = dir.file("p.db");
        makeProfile(path, 100);
        // A backup that a killed run left half-written must not block the next.
        writeBytes(path + ".backup.tmp", "half");
        {
            auto p = Profile::open(path);  // backs up cash = 100
            p->setInt("cash", 250);
            p->setInt("newer", 1);
        }
        d.apply(path);

        LogCapture log;
        auto p = Profile::open(path);
        // The backup was taken during the previous open, before that run's writes. So 100 comes
        // back, while 250 and "newer", saved when that run closed, are gone with the damaged file.
        EXPECT_EQ(p->getInt("cash"), 100);
        EXPECT_FALSE(p->hasKey("newer"));
        EXPECT_TRUE(log.contains("'" + path + "' is damaged"));
        EXPECT_TRUE(log.contains("restored '" + path + "' from its backup"));
        EXPECT_EQ(filesStartingWith(dir.path(), "p.db.damaged-").size(), 1u);
        EXPECT_FALSE(fs::exists(path + ".backup.tmp"));
    }
}

TEST(ProfileDamage, DamagedFileTakesItsLogAside) {
    // A crash can leave a damaged file with a log beside it. The log belongs
    // to the damaged file: replayed onto the restored backup it would bring
    // back pages of the damaged one.
    TempDir dir;
    const std::string path = dir.file("p.db");
    makeProfile(path, 100);
    std::string log;
    {
        auto p = Profile::open(path);  // backs up cash = 100
        p->setInt("cash", 250);
        ASSERT_TRUE(p->commit());
        // Copied while the profile is still open, because SQLite folds the log into the file and
        // removes it when the last connection closes cleanly.
        log = readBytes(path + "-wal");
    }
    ASSERT_FALSE(log.empty());
    const std::string garbage = randomBytes(40000, 5);
    // Puts the file and its log side by side again, the state a crash would leave.
    writeBytes(path, garbage);
    writeBytes(path + "-wal", log);

    auto p = Profile::open(path);
    EXPECT_EQ(p->getInt("cash"), 100);
    auto aside = filesStartingWith(dir.path(), "p.db.damaged-");
    ASSERT_EQ(aside.size(), 2u);  // the file and its log
    // The checks below take the file first and its log second, an order the folder listing does
    // not promise.
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(readBytes(aside[0]), garbage);
    EXPECT_EQ(readBytes(aside[1]), log);
    // The profile is closed first, so the integrity check covers the file as it is left on disk.
    p.reset();
    RawDb raw(path);
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
}

TEST(ProfileDamage, DamagedBackupIsMovedAsideToo) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    makeProfile(path, 100);
    Profile::open(path);  // writes the backup
    writeBytes(path, randomBytes(5000, 3));
    writeBytes(path + ".backup", randomBytes(5000, 4));

    LogCapture log;
    auto p = Profile::open(path);
    EXPECT_FALSE(p->hasKey("cash"));
    EXPECT_TRUE(log.contains("backup '" + path + ".backup' is unusable too"));
    EXPECT_EQ(filesStartingWith(dir.path(), "p.db.damaged-").size(), 1u);
    EXPECT_EQ(filesStartingWith(dir.path(), "p.db.backup.damaged-").size(), 1u);
}

TEST(ProfileDamage, UnusablePlaceRunsInMemory) {
    TempDir dir;
    writeBytes(dir.file("plainfile"), "x");
    fs::create_directory(dir.file("folder"));
    // Each path fails for a different reason: a parent that is a plain file, missing parent
    // folders, and a target that is itself a folder.
    const std::string paths[] = {
        dir.file("plainfile") + "/p.db",  // a folder that cannot exist
        dir.file("no/such/folder/p.db"),
        dir.file("folder"),               // a folder where the file should be
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto p = Profile::open(path);
        EXPECT_FALSE(p->persistent());
        EXPECT_TRUE(log.contains("cannot use '" + path + "'"));
        EXPECT_TRUE(log.contains("nothing will be saved"));
        p->setInt("cash", 7);
        // In memory a commit still reports success, so callers need no separate path for a profile
        // that cannot be saved.
        EXPECT_TRUE(p->commit());
        EXPECT_EQ(p->getInt("cash"), 7);
    }
}

// ---------------------------------------------------------------------------
// The process-wide profile.

TEST(ProfileCurrent, FallsBackToMemoryWhenNoneIsSet) {
    // Clears whatever profile an earlier test in the same process may have set.
    Profile::setCurrent(nullptr);
    LogCapture log;
    Profile& a = Profile::current();
    a.setInt("shared", 3);
    Profile& b = Profile::current();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.getInt("shared"), 3);
    // At most one and not exactly one, because the message may already have been logged before
    // this capture began.
    EXPECT_LE(log.count("no profile set"), 1);

    {
        // setCurrent gets a plain pointer and mine stays the owner. The scope ends without a
        // setCurrent(nullptr), so destroying the profile has to unset it, and current() must then
        // return the same fallback as before.
        auto mine = Profile::open(":memory:");
        Profile::setCurrent(mine.get());
        EXPECT_EQ(&Profile::current(), mine.get());
    }
    // Destroying the current profile must not leave a dangling one.
    EXPECT_EQ(&Profile::current(), &a);
}

// ---------------------------------------------------------------------------
// Killing the writer at any moment loses nothing committed and tears nothing.

struct ChildRun {
    int lastReported = 0;  // last frame the child said it committed
    bool killed = false;
    // Stays -1 when a signal ended the child; 127 means the writer could not be started.
    int exitCode = -1;
};

// Starts the writer with its stdout on a pipe, collects the output until the time is up or the
// child closes the pipe, then kills and reaps it and takes the last complete line as the last
// frame reported.
ChildRun runAndKill(const std::string& path, std::chrono::milliseconds after) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // execl returns only on failure. _exit then leaves without running the exit handlers or
        // flushing the output buffers copied from the test process.
        execl(GLB_PROFILE_WRITER, GLB_PROFILE_WRITER, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held a write end, the pipe would never reach its end, and the draining loop
    // after the kill would block forever.
    close(fds[1]);

    std::string out;
    char buf[4096];
    auto readSome = [&] {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) out.append(buf, static_cast<std::size_t>(n));
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + after;
    bool eof = false;
    // Reading while waiting also keeps the pipe from filling up, which would stall the writer in
    // its print. A poll that times out or is interrupted just goes round again, and the deadline
    // ends the loop.
    while (!eof) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fds[0], POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) > 0) eof = readSome() <= 0;
    }
    // If the child has already exited, its pid stays reserved until waitpid, so the signal cannot
    // hit another process and the status still shows the exit.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // What the child wrote before it died is still in the pipe and has to be counted too.
    while (readSome() > 0) {
    }
    close(fds[0]);

    ChildRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    // Only whole lines count: the kill may cut the last one.
    std::size_t end = out.rfind('\n');
    if (end != std::string::npos) {
        // For "7\n8\n9" the last newline is at 3 and the one before it at 1, so begin is 2 and the
        // frame is 8; the cut-off 9 is ignored. With a single line there is no earlier newline and
        // begin is 0.
        std::size_t begin = out.rfind('\n', end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        if (end > begin) run.lastReported = std::stoi(out.substr(begin, end - begin));
    }
    return run;
}

TEST(ProfileDurability, KilledWriterLosesNoCommittedFrame) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    std::mt19937 rng(20240611);
    // All rounds share one file and the writer resumes from the frame stored there, so the frame
    // may never fall from one round to the next.
    int previous = 0;
    for (int round = 0; round < 10; ++round) {
        // Every third kill lands early: during the open, the check or the backup.
        const int maxMs = round % 3 == 0 ? 20 : 250;
        const auto after = std::chrono::milliseconds(std::uniform_int_distribution(0, maxMs)(rng));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(after.count()) + " ms");
        ChildRun run = runAndKill(path, after);
        // A writer that ended by itself proves nothing about kills. Its code tells why: 2 for a
        // failed commit, 3 for a profile that is not persistent.
        ASSERT_TRUE(run.killed) << "writer exited with " << run.exitCode;

        // An early kill can come before the file exists. Otherwise this connection looks at it,
        // log included, before Profile::open gets to touch it.
        if (fs::exists(path)) {
            RawDb raw(path);
            EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        }

        LogCapture log;
        auto p = Profile::open(path);
        EXPECT_FALSE(log.contains("damaged"));
        // frame0 is the reference for the other 19 keys. The writer sets all 20 in one commit, so
        // two different numbers would mean a torn one. Before the first commit it reads 0, as do
        // the absent floats.
        const int frame = p->getInt("frame0");
        for (int k = 0; k < 16; ++k) EXPECT_EQ(p->getInt("frame" + std::to_string(k)), frame);
        for (int k = 16; k < 18; ++k)
            EXPECT_EQ(p->getFloat("frame" + std::to_string(k)), static_cast<float>(frame));
        // At frame 0 the texts are absent and the default "" is expected. Later the default is
        // "?", which equals no number, so a missing key fails the check.
        for (int k = 18; k < 20; ++k)
            EXPECT_EQ(p->getString("frame" + std::to_string(k), frame == 0 ? "" : "?"),
                      frame == 0 ? "" : std::to_string(frame));
        // The writer prints after committing, so a kill between the two leaves the file ahead of
        // the report. It must never be behind.
        EXPECT_GE(frame, run.lastReported);
        EXPECT_GE(frame, previous);
        previous = frame;
    }
    // The rounds together must have exercised real work, not only early kills.
    EXPECT_GT(previous, 100);
}

}  // namespace
}  // namespace glb
