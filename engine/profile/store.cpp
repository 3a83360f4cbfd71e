// The profile's SQLite file.
//
// Layout: one table, prefs(key, kind, ivalue, fvalue, svalue). kind is 0 int,
// 1 float, 2 text. A float keeps its bit pattern in ivalue (so -0.0 and NaN
// come back exactly) and its value in fvalue for anyone reading the file.
//
// The file runs in WAL mode with synchronous=NORMAL: a commit appends to the
// log without syncing, and a crash can only lose the last commits, never
// tear one. SQLite's automatic checkpoint would fold the log into the file
// inside a commit (a ~10 ms hitch), so it is off: a worker thread with its own
// connection runs a passive checkpoint whenever the log has grown, and
// checkpoint() runs one at scene switch and app pause.
//
// At open the file is checked (quick_check) and its table compared with ours.
// What the check finds decides what happens, and only damage moves a file:
//  - good (our table, quick_check ok): used; when it holds keys it is copied
//    to <path>.backup with VACUUM INTO;
//  - damaged ("not a database", a failed quick_check, a file cut short):
//    moved to <path>.damaged-<time>, then the backup is restored, or a fresh
//    profile starts;
//  - empty (zero bytes, or a database without tables) or missing: the backup
//    is restored when there is a good one, else a fresh profile starts there;
//  - busy or locked by another program, or unreadable (an I/O error, a full
//    disk, no permission): retried for a bounded time, then the game runs from
//    memory and says that progress will not be saved; nothing is touched;
//  - another program's SQLite file: left as it is, reported, memory.
// The backup is only ever replaced from a file that passed the check, holds
// our table and at least one key, so a damaged, empty or foreign file never
// takes the place of a good backup.
#include "engine/profile/store.h"

#include <sqlite3.h>

#include <atomic>
#include <bit>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/core/log.h"

namespace glb::profile_detail {
namespace {

namespace fs = std::filesystem;

// Frames of the write-ahead log after which the worker checkpoints. A commit
// of a frame's keys adds one or two frames (4 KiB pages).
constexpr int kCheckpointFrames = 256;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;

struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

std::string errorText(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Opens a connection; on failure returns null and sets error.
Db openDb(const std::string& path, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = errorText(raw, rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

// How long opening waits for another program's lock before giving up. The
// frame's commits never wait (their timeout is 0): a busy commit is retried
// at the next frame.
constexpr int kOpenBusyMs = 2000;

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        return nullptr;
    return Stmt(raw);
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// First column of the first row of a one-value query, or "" (error set, and
// the SQLite result code in *code when asked).
std::string queryText(sqlite3* db, const char* sql, std::string& error, int* code = nullptr) {
    Stmt s = prepare(db, sql);
    if (!s) {
        error = sqlite3_errmsg(db);
        if (code) *code = sqlite3_extended_errcode(db);
        return {};
    }
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        return t ? t : "";
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        if (code) *code = sqlite3_extended_errcode(db);
    }
    return {};
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, ivalue, fvalue, svalue FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)";

// Reads every row; false (error set) when the table cannot be read.
bool loadRows(sqlite3* db, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    Stmt s = prepare(db, kSelectAll);
    if (!s) {
        error = std::string("prefs table unreadable: ") + sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        if (!key) continue;
        Row row;
        row.key = key;
        const int kind = sqlite3_column_int(s.get(), 1);
        switch (kind) {
            case 0:
                row.kind = Profile::Kind::Int;
                row.ivalue = static_cast<std::int32_t>(sqlite3_column_int64(s.get(), 2));
                break;
            case 1:
                row.kind = Profile::Kind::Float;
                if (sqlite3_column_type(s.get(), 2) == SQLITE_INTEGER) {
                    row.fvalue = std::bit_cast<float>(
                        static_cast<std::uint32_t>(sqlite3_column_int64(s.get(), 2)));
                } else {
                    row.fvalue = static_cast<float>(sqlite3_column_double(s.get(), 3));
                }
                break;
            case 2: {
                row.kind = Profile::Kind::String;
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 4));
                if (t) row.svalue.assign(t, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 4)));
                break;
            }
            default:
                logWarning("profile: key '" + row.key + "' has unknown kind " +
                           std::to_string(kind) + "; ignored");
                continue;
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        rows.clear();
        return false;
    }
    return true;
}

enum class FileState {
    Missing,   // no file
    Empty,     // zero bytes, or a database without a single table
    Good,      // our table, quick_check ok
    Damaged,   // not a database, failed quick_check, cut short
    Busy,      // locked by another connection past the wait
    Unusable,  // cannot be read now (I/O error, full disk, no permission, a folder)
    Foreign,   // a sound database that is not a profile
};

struct Check {
    FileState state = FileState::Missing;
    std::string reason;
    std::vector<Row> rows;
};

// Only these codes mean the bytes are bad. A short read is a file cut short.
bool isDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB ||
           code == SQLITE_IOERR_SHORT_READ;
}

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

FileState stateOf(int code) {
    if (isDamage(code)) return FileState::Damaged;
    if (isBusy(code)) return FileState::Busy;
    return FileState::Unusable;
}

constexpr const char* kPrefsColumns = "key,kind,ivalue,fvalue,svalue";

// Checks the database at path without changing what it holds.
Check checkFile(const std::string& path) {
    Check c;
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        c.state = FileState::Unusable;
        c.reason = ec.message();
        return c;
    }
    if (!fs::exists(st)) return c;
    if (!fs::is_regular_file(st)) {
        c.state = FileState::Unusable;
        c.reason = "it is not a regular file";
        return c;
    }
    if (fs::file_size(path, ec) == 0 && !ec && !fs::exists(path + "-wal", ec)) {
        c.state = FileState::Empty;
        c.reason = "the file is empty";
        return c;
    }
    // Read-only: a writing connection would fold a log into the file and cut
    // it on close, changing the very bytes that are moved aside when damaged.
    Db db = openDb(path, SQLITE_OPEN_READONLY, c.reason);
    if (!db) {
        c.state = FileState::Unusable;
        return c;
    }
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    std::string error;
    int code = SQLITE_OK;
    std::string result = queryText(db.get(), "PRAGMA quick_check", error, &code);
    if (!error.empty()) {
        c.state = stateOf(code);
        c.reason = error;
        return c;
    }
    if (result != "ok") {
        // The report can run to many lines; its first finding says enough.
        std::string first = result;
        if (first.rfind("*** ", 0) == 0 && first.find('\n') != std::string::npos)
            first.erase(0, first.find('\n') + 1);
        first = first.substr(0, first.find('\n'));
        c.state = FileState::Damaged;
        c.reason = "quick_check: " + first;
        return c;
    }
    const std::string tables = queryText(
        db.get(), "SELECT group_concat(name, ', ') FROM sqlite_master WHERE type = 'table'", error, &code);
    const std::string columns = queryText(
        db.get(), "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')", error, &code);
    if (!error.empty()) {
        c.state = stateOf(code);
        c.reason = error;
        return c;
    }
    if (tables.empty()) {
        c.state = FileState::Empty;
        c.reason = "the database holds no table";
        return c;
    }
    if (columns != kPrefsColumns) {
        c.state = FileState::Foreign;
        c.reason = columns.empty() ? "it holds the tables " + tables + " and no profile"
                                   : "its prefs table has the columns " + columns;
        return c;
    }
    if (!loadRows(db.get(), c.rows, error)) {
        code = sqlite3_extended_errcode(db.get());
        c.state = stateOf(code);
        c.reason = error;
        return c;
    }
    c.state = FileState::Good;
    return c;
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged file (and its log) aside under a fresh name; returns the
// new name, or "" when it could not be moved.
std::string moveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string base = path + ".damaged-" + timestamp();
    std::string target = base;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The log belongs to the damaged file: left in place it would be replayed
    // onto whatever file takes the name next. The shared-memory index holds
    // nothing of its own.
    // An empty log (the check's read-only open may leave one) is dropped.
    const std::string log = path + "-wal";
    if (fs::exists(log, ec) && fs::file_size(log, ec) > 0) {
        fs::rename(log, target + "-wal", ec);
    } else {
        fs::remove(log, ec);
    }
    fs::remove(path + "-shm", ec);
    return target;
}

// Asks a worker thread for passive checkpoints through its own connection.
class Checkpointer {
public:
    explicit Checkpointer(std::string path)
        : path_(std::move(path)), thread_([this](std::stop_token st) { run(st); }) {}

    void request() {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        cv_.notify_one();
    }

    // The result of the last checkpoint that failed for another reason than
    // a busy lock, or SQLITE_OK; cleared by reading it.
    int takeError() { return error_.exchange(SQLITE_OK); }

private:
    void run(std::stop_token st) {
        Db db;
        while (true) {
            {
                std::unique_lock lock(mutex_);
                if (!cv_.wait(lock, st, [this] { return pending_; })) break;
                pending_ = false;
            }
            if (!db) {
                std::string error;
                db = openDb(path_, SQLITE_OPEN_READWRITE, error);
                if (!db) {
                    error_ = SQLITE_CANTOPEN;
                    continue;
                }
            }
            int rc = sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) error_ = rc;
        }
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable_any cv_;
    bool pending_ = false;
    std::atomic<int> error_{SQLITE_OK};
    std::jthread thread_;  // last: starts after, and stops before, the rest
};

class SqliteStore final : public Store {
public:
    SqliteStore(std::string path, Db db, bool persistent)
        : path_(std::move(path)), db_(std::move(db)), persistent_(persistent) {}

    ~SqliteStore() override {
        checkpointer_.reset();
        stmts_ = {};
        // Closing the last connection folds the log into the file and removes it.
    }

    // Sets up the connection; false (error set) when the store cannot be used.
    bool init(std::string& error) {
        sqlite3* db = db_.get();
        // Setting up may wait for another program's lock; commits never do.
        sqlite3_busy_timeout(db, kOpenBusyMs);
        if (!initConnection(error)) return false;
        sqlite3_busy_timeout(db, 0);
        return true;
    }

private:
    bool initConnection(std::string& error) {
        sqlite3* db = db_.get();
        if (persistent_) {
            std::string mode = queryText(db, "PRAGMA journal_mode=WAL", error);
            if (mode != "wal") {
                if (error.empty()) error = "journal mode '" + mode + "' instead of wal";
                return false;
            }
            if (!exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", error))
                return false;
        }
        if (!exec(db, kCreateTable, error)) return false;
        stmts_.begin = prepare(db, "BEGIN IMMEDIATE");
        stmts_.upsert = prepare(db, kUpsert);
        stmts_.commit = prepare(db, "COMMIT");
        stmts_.rollback = prepare(db, "ROLLBACK");
        if (!stmts_.begin || !stmts_.upsert || !stmts_.commit || !stmts_.rollback) {
            error = sqlite3_errmsg(db);
            return false;
        }
        if (persistent_) {
            checkpointer_ = std::make_unique<Checkpointer>(path_);
            // Replaces SQLite's own checkpoint hook (turned off above).
            sqlite3_wal_hook(db, &SqliteStore::onWalCommit, this);
        }
        return true;
    }

public:
    bool write(std::span<const RowView> rows, std::string& error) override {
        if (checkpointer_) {
            if (int rc = checkpointer_->takeError(); rc != SQLITE_OK)
                logWarning("profile: background checkpoint of '" + path_ +
                           "' failed: " + sqlite3_errstr(rc));
        }
        sqlite3* db = db_.get();
        if (!step(stmts_.begin.get())) {
            error = sqlite3_errmsg(db);
            return false;
        }
        sqlite3_stmt* up = stmts_.upsert.get();
        for (const RowView& r : rows) {
            sqlite3_bind_text(up, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
            sqlite3_bind_int(up, 2, static_cast<int>(r.kind));
            sqlite3_bind_int64(up, 3, r.ivalue);
            if (r.kind == Profile::Kind::Float) {
                sqlite3_bind_double(up, 4, r.fvalue);
            } else {
                sqlite3_bind_null(up, 4);
            }
            if (r.kind == Profile::Kind::String) {
                sqlite3_bind_text(up, 5, r.svalue.data(), static_cast<int>(r.svalue.size()),
                                  SQLITE_STATIC);
            } else {
                sqlite3_bind_null(up, 5);
            }
            if (!step(up)) return abort(error);
        }
        sqlite3_clear_bindings(up);
        if (!step(stmts_.commit.get())) return abort(error);
        return true;
    }

    void checkpoint() override {
        if (!persistent_) return;
        int rc = sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE,
                                           nullptr, nullptr);
        // Busy: the worker is checkpointing right now, which is just as good.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            logWarning("profile: checkpoint of '" + path_ + "' failed: " +
                       sqlite3_errmsg(db_.get()));
    }

    bool persistent() const override { return persistent_; }

private:
    static bool step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool abort(std::string& error) {
        error = sqlite3_errmsg(db_.get());
        sqlite3_clear_bindings(stmts_.upsert.get());
        if (!sqlite3_get_autocommit(db_.get())) step(stmts_.rollback.get());
        return false;
    }

    static int onWalCommit(void* self, sqlite3*, const char*, int frames) {
        auto* store = static_cast<SqliteStore*>(self);
        if (frames >= kCheckpointFrames) store->checkpointer_->request();
        return SQLITE_OK;
    }

    struct Statements {
        Stmt begin, upsert, commit, rollback;
    };

    std::string path_;
    Db db_;
    bool persistent_;
    Statements stmts_;
    std::unique_ptr<Checkpointer> checkpointer_;
};

// Nothing can be stored, not even in memory: writes succeed and vanish.
class NullStore final : public Store {
public:
    bool write(std::span<const RowView>, std::string&) override { return true; }
    void checkpoint() override {}
    bool persistent() const override { return false; }
};

std::unique_ptr<Store> openMemory() {
    std::string error;
    Db db = openDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (db) {
        auto store = std::make_unique<SqliteStore>(":memory:", std::move(db), false);
        if (store->init(error)) return store;
    }
    logError("profile: cannot set up an in-memory store (" + error + ")");
    return std::make_unique<NullStore>();
}

std::unique_ptr<Store> fallBackToMemory(const std::string& path, const std::string& why) {
    logError("profile: cannot use '" + path + "' (" + why +
             "); the game runs with a profile in memory and nothing will be saved: progress made in "
             "this run will be lost");
    return openMemory();
}

// Copies from onto to through a temporary file, so a crash mid-copy never
// leaves a half file under the profile's name.
bool restoreCopy(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    std::string tmp = to + ".restore";
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, to, ec);
    if (ec) {
        error = ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Replaces <path>.backup with a fresh copy of the (checked) database.
void writeBackup(sqlite3* db, const std::string& path) {
    std::error_code ec;
    const std::string backup = path + ".backup";
    const std::string tmp = backup + ".tmp";
    fs::remove(tmp, ec);  // left over from a run that was killed while writing it
    Stmt s = prepare(db, "VACUUM INTO ?1");
    bool ok = s && sqlite3_bind_text(s.get(), 1, tmp.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(s.get()) == SQLITE_DONE;
    if (ok) {
        fs::rename(tmp, backup, ec);
        if (!ec) return;
    }
    logWarning("profile: could not update the backup '" + backup + "': " +
               (ok ? ec.message() : std::string(sqlite3_errmsg(db))));
    fs::remove(tmp, ec);
}

}  // namespace

namespace {

// The main file is gone, empty or moved aside: take the backup's place when
// there is a good one. Returns the rows to start from; sets memoryOnly when
// the backup is good but cannot be copied back (the game then runs from its
// rows in memory and creates no file that could later replace the backup).
Check fromBackup(const std::string& path, bool& memoryOnly, std::string& why) {
    const std::string backupPath = path + ".backup";
    Check backup = checkFile(backupPath);
    std::string error;
    switch (backup.state) {
        case FileState::Missing: return Check{};
        case FileState::Good:
            if (backup.rows.empty()) return Check{};
            if (restoreCopy(backupPath, path, error)) {
                logWarning("profile: restored '" + path + "' from its backup '" + backupPath + "' (" +
                           std::to_string(backup.rows.size()) + " keys)");
                return backup;
            }
            memoryOnly = true;
            why = "the backup '" + backupPath + "' could not be copied back: " + error;
            return backup;
        case FileState::Damaged: {
            std::string aside = moveAside(backupPath, error);
            logError("profile: the backup '" + backupPath + "' is unusable too (" + backup.reason + ")" +
                     (aside.empty() ? "" : "; moved it to '" + aside + "'") + "; starting a fresh profile");
            return Check{};
        }
        case FileState::Empty: return Check{};
        case FileState::Busy:
        case FileState::Unusable:
        case FileState::Foreign:
            // Left as it is; a fresh profile replaces it only once it holds keys.
            logError("profile: the backup '" + backupPath + "' cannot be used (" + backup.reason +
                     "); starting a fresh profile");
            return Check{};
    }
    return Check{};
}

// Removes the log and index left beside an empty file, so the restored copy
// does not replay them.
void dropEmptyLog(const std::string& path) {
    std::error_code ec;
    const std::string log = path + "-wal";
    if (fs::exists(log, ec) && fs::file_size(log, ec) == 0) fs::remove(log, ec);
    fs::remove(path + "-shm", ec);
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::vector<Row>& rows) {
    rows.clear();
    if (path.empty() || path == ":memory:") return openMemory();

    Check main = checkFile(path);
    bool restored = false;  // from the backup, which then needs no refresh
    switch (main.state) {
        case FileState::Good: break;
        case FileState::Busy:
            return fallBackToMemory(path, "it is in use by another program: " + main.reason +
                                              "; waited " + std::to_string(kOpenBusyMs) + " ms");
        case FileState::Unusable: return fallBackToMemory(path, main.reason);
        case FileState::Foreign:
            return fallBackToMemory(path, "it is not a Glebarrow profile: " + main.reason + "; left as it is");
        case FileState::Damaged:
        case FileState::Empty:
        case FileState::Missing: {
            std::string error;
            if (main.state == FileState::Damaged) {
                std::string aside = moveAside(path, error);
                if (aside.empty())
                    return fallBackToMemory(path, "damaged (" + main.reason +
                                                      ") and could not be moved aside: " + error);
                logError("profile: '" + path + "' is damaged (" + main.reason + "); moved it to '" + aside + "'");
            } else if (main.state == FileState::Empty) {
                dropEmptyLog(path);
            }
            bool memoryOnly = false;
            Check backup = fromBackup(path, memoryOnly, error);
            if (memoryOnly) {
                auto memory = fallBackToMemory(path, error);
                rows = std::move(backup.rows);
                return memory;
            }
            if (backup.state == FileState::Good) {
                main = std::move(backup);
                restored = true;
            } else {
                if (main.state == FileState::Damaged) logWarning("profile: starting a fresh profile");
                main = Check{main.state == FileState::Empty ? FileState::Empty : FileState::Missing, "", {}};
            }
            break;
        }
    }
    if (main.state == FileState::Missing) logInfo("profile: creating '" + path + "'");

    std::string error;
    Db db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db) return fallBackToMemory(path, error);
    // Only a checked file holding our keys may replace the backup.
    if (main.state == FileState::Good && !main.rows.empty() && !restored) writeBackup(db.get(), path);
    auto store = std::make_unique<SqliteStore>(path, std::move(db), true);
    if (!store->init(error)) {
        // Keep what the file held so the game still sees its progress.
        auto memory = fallBackToMemory(path, error);
        rows = std::move(main.rows);
        return memory;
    }
    rows = std::move(main.rows);
    return store;
}

}  // namespace glb::profile_detail
