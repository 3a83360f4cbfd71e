// The profile against a hostile disk, with real SQLite: a file locked by
// another process, a full disk (a real small tmpfs when this machine lets the
// test mount one, and an I/O error injected through a SQLite VFS shim), a
// zero-byte file and another program's database. Only damage may move a file;
// everything else leaves the good file and its backup as they were and says
// that progress will not be saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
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

// Every file of the folder with the size and a hash of its bytes, to show
// that nothing was touched ("p.db 8192 1234..., p.db.backup ...").
std::string snapshot(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && !e.path().string().ends_with("-shm")) {
            const std::string bytes = readBytes(e.path().string());
            out.push_back(e.path().filename().string() + " " + std::to_string(bytes.size()) + " " +
                          std::to_string(std::hash<std::string>{}(bytes)));
        }
    std::sort(out.begin(), out.end());
    std::string text;
    for (auto& line : out) text += line + "\n";
    return text;
}

// The bytes' size and hash, to compare files without printing them.
std::string digest(const std::string& path) {
    const std::string bytes = readBytes(path);
    return std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>{}(bytes));
}

// A profile with cash = 100 and a backup of it (the second open makes it).
void makeProfileWithBackup(const std::string& path, int cash = 100) {
    {
        auto p = Profile::open(path);
        p->setInt("cash", cash);
        for (int k = 0; k < 50; ++k) p->setString("filler" + std::to_string(k), std::string(40, 'x'));
        ASSERT_TRUE(p->commit());
    }
    Profile::open(path);
    ASSERT_TRUE(fs::exists(path + ".backup"));
}

// ---------------------------------------------------------------------------
// Another process holding the file.

class Locker {
public:
    Locker(const std::string& path, const char* mode) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            execl(GLB_PROFILE_LOCKER, GLB_PROFILE_LOCKER, path.c_str(), mode, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        std::string said;
        char buf[64];
        pollfd pfd{out[0], POLLIN, 0};
        while (said.find("locked\n") == std::string::npos && poll(&pfd, 1, 5000) > 0) {
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        locked_ = said.find("locked\n") != std::string::npos;
    }
    ~Locker() { release(); }
    bool locked() const { return locked_; }
    // Lets go of the lock and waits for the process to end.
    void release() {
        if (pid_ <= 0) return;
        close(toChild_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    bool locked_ = false;
};

TEST(ProfileHazard, AFileLockedByAnotherProcessIsNeverMovedOrReplaced) {
    struct Case {
        const char* mode;
        bool opensOnDisk;  // a write lock lets the game read; only its saves wait
    };
    for (const Case c : {Case{"exclusive", false}, Case{"write", true}}) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        const std::string path = dir.file("p.db");
        makeProfileWithBackup(path);
        const std::string backup = digest(path + ".backup");
        Locker locker(path, c.mode);
        ASSERT_TRUE(locker.locked());
        const auto before = snapshot(dir.path());

        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        auto p = Profile::open(path);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_LT(waited, std::chrono::seconds(5)) << "the wait has a bound";
        EXPECT_EQ(p->getInt("cash"), c.opensOnDisk ? 100 : 0);
        EXPECT_EQ(p->persistent(), c.opensOnDisk);
        EXPECT_FALSE(log.contains("damaged"));
        EXPECT_FALSE(log.contains("restored"));
        if (!c.opensOnDisk) {
            EXPECT_TRUE(log.contains("in use by another program"));
            EXPECT_TRUE(log.contains("nothing will be saved"));
            EXPECT_TRUE(p->progressLost());
        }

        // A save while the other process writes fails at once, is logged at
        // once with its reason, and the frame does not wait for it.
        p->setInt("cash", 150);
        const auto commitStart = std::chrono::steady_clock::now();
        const bool saved = p->commit();
        EXPECT_LT(std::chrono::steady_clock::now() - commitStart, std::chrono::milliseconds(500));
        if (c.opensOnDisk) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(log.contains("could not save 1 changed keys"));
            EXPECT_TRUE(log.contains("locked"));
            EXPECT_TRUE(p->progressLost());
        }
        EXPECT_EQ(snapshot(dir.path()), before) << "nothing on disk changed while it was locked";
        EXPECT_EQ(digest(path + ".backup"), backup);

        locker.release();
        if (c.opensOnDisk) {
            // The lock is gone: the next save lands and the recovery is logged.
            EXPECT_TRUE(p->commit());
            EXPECT_TRUE(log.contains("saved to '" + path + "' again"));
            EXPECT_FALSE(p->progressLost());
        }
        p.reset();
        EXPECT_EQ(Profile::open(path)->getInt("cash"), c.opensOnDisk ? 150 : 100);
        for (auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    }
}

// ---------------------------------------------------------------------------
// Files that are not a game's profile.

TEST(ProfileHazard, AZeroByteFileGivesWayToTheBackupAndNeverReplacesIt) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    makeProfileWithBackup(path);
    const std::string backup = digest(path + ".backup");
    writeBytes(path, "");
    std::error_code ec;
    fs::remove(path + "-wal", ec);

    LogCapture log;
    auto p = Profile::open(path);
    EXPECT_TRUE(p->persistent());
    EXPECT_EQ(p->getInt("cash"), 100);
    EXPECT_TRUE(log.contains("restored '" + path + "' from its backup"));
    EXPECT_EQ(digest(path + ".backup"), backup);

    // A zero-byte file with no backup beside it is a fresh profile, and the
    // backup is only made once it holds keys.
    TempDir fresh;
    const std::string other = fresh.file("p.db");
    writeBytes(other, "");
    Profile::open(other);
    EXPECT_FALSE(fs::exists(other + ".backup"));
    Profile::open(other)->setInt("cash", 3);
    Profile::open(other);
    EXPECT_TRUE(fs::exists(other + ".backup"));
}

TEST(ProfileHazard, AnotherProgramsDatabaseIsLeftAloneAndReported) {
    struct Case {
        const char* what;
        const char* sql;
    };
    for (const Case c : {Case{"other tables", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                              "INSERT INTO notes(body) VALUES('keep me');"},
                         Case{"a prefs table of another shape", "CREATE TABLE prefs(name TEXT, value TEXT);"
                                                                "INSERT INTO prefs VALUES('a', 'b');"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("p.db");
        makeProfileWithBackup(path);
        fs::remove(path);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const auto before = snapshot(dir.path());

        LogCapture log;
        auto p = Profile::open(path);
        EXPECT_FALSE(p->persistent());
        EXPECT_TRUE(p->progressLost());
        EXPECT_TRUE(log.contains("is not a Glebarrow profile"));
        EXPECT_TRUE(log.contains("left as it is"));
        p->setInt("cash", 1);
        p.reset();
        EXPECT_EQ(snapshot(dir.path()), before) << "neither the file nor the backup changed";
    }
}

// ---------------------------------------------------------------------------
// A full disk, injected: every write through SQLite fails with "database or
// disk is full" while the switch is on.

std::atomic<bool> g_diskFull{false};
sqlite3_vfs* g_realVfs = nullptr;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int shimClose(sqlite3_file* f) { return realOf(f)->pMethods ? realOf(f)->pMethods->xClose(realOf(f)) : SQLITE_OK; }
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (g_diskFull) return SQLITE_FULL;
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); }
int shimSync(sqlite3_file* f, int fl) {
    if (g_diskFull) return SQLITE_IOERR_FSYNC;
    return realOf(f)->pMethods->xSync(realOf(f), fl);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int shimLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int shimUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int shimCheckLock(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int shimControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int shimSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int shimShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), pg, sz, ext, p);
}
int shimShmLock(sqlite3_file* f, int o, int n, int fl) { return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl); }
void shimShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shimShmUnmap(sqlite3_file* f, int del) { return realOf(f)->pMethods->xShmUnmap(realOf(f), del); }

const sqlite3_io_methods kShimMethods = {
    2,           shimClose,   shimRead,      shimWrite,   shimTruncate, shimSync,       shimFileSize,
    shimLock,    shimUnlock,  shimCheckLock, shimControl, shimSector,   shimDevice,     shimShmMap,
    shimShmLock, shimShmBarrier, shimShmUnmap, nullptr,   nullptr};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    int rc = g_realVfs->xOpen(g_realVfs, name, shim->real, flags, outFlags);
    if (rc == SQLITE_OK) shim->base.pMethods = &kShimMethods;
    return rc;
}

// Installs the shim as the default VFS for the life of the object.
class FullDiskShim {
public:
    FullDiskShim() {
        g_realVfs = sqlite3_vfs_find(nullptr);
        vfs_ = *g_realVfs;
        vfs_.zName = "glb-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_realVfs->szOsFile;
        vfs_.xOpen = shimOpen;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskShim() {
        g_diskFull = false;
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(g_realVfs, 1);
    }

private:
    sqlite3_vfs vfs_{};
};

TEST(ProfileHazard, AFullDiskFailsSavesLoudlyAndTouchesNothing) {
    TempDir dir;
    const std::string path = dir.file("p.db");
    FullDiskShim shim;
    makeProfileWithBackup(path);
    const std::string backup = digest(path + ".backup");

    LogCapture log;
    {
        auto p = Profile::open(path);
        ASSERT_TRUE(p->persistent());
        g_diskFull = true;
        p->setInt("cash", 175);
        EXPECT_FALSE(p->commit());
        EXPECT_EQ(log.count("could not save 1 changed keys"), 1) << "logged at once";
        EXPECT_TRUE(log.contains("full"));
        EXPECT_FALSE(p->commit());
        EXPECT_EQ(log.count("could not save"), 1) << "the same reason is not logged every frame";
        EXPECT_TRUE(p->progressLost());
        EXPECT_EQ(p->getInt("cash"), 175);
        g_diskFull = false;
        EXPECT_TRUE(p->commit());
        EXPECT_TRUE(log.contains("saved to '" + path + "' again after 2 failed attempts"));
        EXPECT_FALSE(p->progressLost());
    }
    EXPECT_EQ(Profile::open(path)->getInt("cash"), 175);

    // Opening on a full disk: the good file is read, the backup keeps its old
    // bytes when the fresh copy cannot be written, and nothing is moved.
    const std::string lastBackup = digest(path + ".backup");
    g_diskFull = true;
    {
        LogCapture openLog;
        auto p = Profile::open(path);
        EXPECT_EQ(p->getInt("cash"), 175);
        EXPECT_FALSE(openLog.contains("damaged"));
        EXPECT_FALSE(openLog.contains("restored"));
    }
    g_diskFull = false;
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    EXPECT_EQ(digest(path + ".backup"), lastBackup);
    EXPECT_NE(lastBackup, backup) << "the backup followed the saved progress while there was room";
}

// ---------------------------------------------------------------------------
// A real full disk: a 512 KiB tmpfs, filled up. Needs the right to mount.

class SmallDisk {
public:
    SmallDisk() : mountPoint_(dir_.file("disk")) {
        fs::create_directory(mountPoint_);
        mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string file(const std::string& name) const { return mountPoint_ + "/" + name; }
    // Writes a filler until the disk refuses more.
    void fill() {
        std::ofstream out(file("filler"), std::ios::binary | std::ios::app);
        std::string chunk(4096, 'f');
        while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
        }
    }
    void makeRoom() { fs::remove(file("filler")); }

private:
    TempDir dir_;
    std::string mountPoint_;
    bool mounted_ = false;
};

TEST(ProfileHazard, ADamagedProfileOnAFullDiskNeverCostsTheBackup) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here; the injected full disk covers the saves";
    const std::string path = disk.file("p.db");
    makeProfileWithBackup(path, 300);
    const std::string backup = digest(path + ".backup");

    const std::string good = digest(path);
    disk.fill();
    {
        // Not even the log's index fits: the good file cannot be opened, so
        // the game runs in memory and says so; nothing is moved or restored.
        LogCapture log;
        auto p = Profile::open(path);
        EXPECT_FALSE(p->persistent());
        EXPECT_TRUE(p->progressLost());
        EXPECT_TRUE(log.contains("nothing will be saved"));
        EXPECT_FALSE(log.contains("damaged"));
        p->setInt("cash", 301);
    }
    EXPECT_EQ(digest(path), good);
    EXPECT_EQ(digest(path + ".backup"), backup);

    // The profile is damaged while the disk is full: it is moved aside (a
    // rename needs no room), the backup cannot be copied back, so the game
    // runs from the backup's keys in memory and creates no empty file that a
    // later launch could take for a good profile.
    writeBytes(path, std::string(8192, '\x5a'));
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        LogCapture log;
        auto p = Profile::open(path);
        EXPECT_EQ(p->getInt("cash"), 300);
        EXPECT_FALSE(p->persistent());
        EXPECT_TRUE(log.contains("nothing will be saved"));
        EXPECT_EQ(digest(path + ".backup"), backup);
    }
    EXPECT_FALSE(fs::exists(path));

    // Room again: the next launch restores the backup and runs on disk.
    disk.makeRoom();
    LogCapture log;
    auto p = Profile::open(path);
    EXPECT_TRUE(p->persistent());
    EXPECT_EQ(p->getInt("cash"), 300);
    EXPECT_TRUE(log.contains("restored '" + path + "' from its backup"));
    EXPECT_EQ(digest(path + ".backup"), backup);
}

}  // namespace
}  // namespace glb
