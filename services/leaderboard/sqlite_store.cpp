// The board in one SQLite file: a table of names and best scores, written in
// WAL mode so that readers never wait for the writer.
#include <sqlite3.h>

#include <chrono>
#include <mutex>

#include "services/leaderboard/store.h"

namespace glb::leaderboard {

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " score INTEGER NOT NULL,"
    " updated INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(score DESC, name);";

// The UPSERT keeps the higher score in one statement: two adds for one name
// can never both read the old score and the lower one win.
constexpr const char* kAdd =
    "INSERT INTO scores(name, score, updated) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(name) DO UPDATE SET score = excluded.score, updated = excluded.updated "
    "WHERE excluded.score > scores.score";
constexpr const char* kTop = "SELECT name, score FROM scores ORDER BY score DESC, name LIMIT ?1";

class SqliteStore final : public ScoreStore {
public:
    SqliteStore(Db db, Stmt add, Stmt top, std::string path)
        : db_(std::move(db)), add_(std::move(add)), top_(std::move(top)), path_(std::move(path)) {}

    StoreAnswer add(std::string_view name, int64_t score, std::size_t listSize) override {
        std::lock_guard lock(mutex_);
        sqlite3_stmt* s = add_.get();
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, score);
        sqlite3_bind_int64(s, 3,
                           std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return failure("add");
        return listLocked(listSize);
    }

    // Most adds on a live board do not beat the name's best and change
    // nothing; their answer is the list already read. The file's data version
    // moves with every commit, of this connection or of any other.
    bool cachedListFits(std::size_t listSize) {
        unsigned version = 0;
        if (sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
            return false;
        bool fits = cached_.ok && cachedSize_ == listSize && cachedVersion_ == version;
        cachedVersion_ = version;
        return fits;
    }

    StoreAnswer top(std::size_t listSize) override {
        std::lock_guard lock(mutex_);
        return listLocked(listSize);
    }

    std::string describe() const override { return "sqlite " + path_; }

private:
    StoreAnswer failure(const char* what) {
        StoreAnswer a;
        a.error = std::string("sqlite ") + what + " failed: " + sqlite3_errmsg(db_.get());
        return a;
    }

    StoreAnswer listLocked(std::size_t listSize) {
        if (cachedListFits(listSize)) return cached_;
        sqlite3_stmt* s = top_.get();
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(listSize));
        StoreAnswer a;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            int bytes = sqlite3_column_bytes(s, 0);
            a.entries.push_back(
                {std::string(text ? text : "", static_cast<std::size_t>(bytes)), sqlite3_column_int64(s, 1)});
        }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            cached_ = {};
            return failure("list");
        }
        a.ok = true;
        cached_ = a;
        cachedSize_ = listSize;
        return a;
    }

    std::mutex mutex_;  // one connection, one statement of each kind
    Db db_;
    Stmt add_, top_;
    std::string path_;
    StoreAnswer cached_;  // the last list read, for cachedListFits
    std::size_t cachedSize_ = 0;
    unsigned cachedVersion_ = 0;
};

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Stmt(s);
}

}  // namespace

std::unique_ptr<ScoreStore> openSqliteStore(const std::string& path, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    auto fail = [&](const std::string& what) {
        error = "cannot use " + path + " as the board (" + what + ": " +
                (db ? sqlite3_errmsg(db.get()) : "out of memory") + ")";
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("open");
    sqlite3_busy_timeout(db.get(), 5000);
    // The journal mode is read back: a file on a system without shared memory
    // (some network shares) stays in its old mode, which we refuse.
    Stmt wal = prepare(db.get(), "PRAGMA journal_mode=WAL");
    if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) return fail("journal mode");
    std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
    wal.reset();
    if (mode != "wal") {
        error = "cannot use " + path + " as the board (journal mode stays '" + mode + "', WAL needed)";
        return nullptr;
    }
    if (sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("synchronous");
    if (sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("schema");
    Stmt add = prepare(db.get(), kAdd);
    Stmt top = prepare(db.get(), kTop);
    // A table of another shape under the same name fails here.
    if (!add || !top) return fail("statements");
    return std::make_unique<SqliteStore>(std::move(db), std::move(add), std::move(top), path);
}

}  // namespace glb::leaderboard
