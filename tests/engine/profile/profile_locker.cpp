// Test child: holds a lock on a profile file the way another program would,
// until its stdin closes. "exclusive" keeps the whole database to itself (a
// reader gets "database is locked"); "write" holds an open write transaction
// (readers go on, writers wait). Prints "locked" once the lock is held.
// "foreign" instead makes PATH another program's database and exits.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "exclusive") != 0 && std::strcmp(argv[2], "write") != 0 &&
                      std::strcmp(argv[2], "foreign") != 0)) {
        std::fprintf(stderr, "usage: %s PROFILE exclusive|write|foreign\n", argv[0]);
        return 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) return 2;
    if (std::strcmp(argv[2], "foreign") == 0) {
        const int rc = sqlite3_exec(db,
                                    "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); "
                                    "INSERT INTO notes(body) VALUES('not a game profile');",
                                    nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc == SQLITE_OK ? 0 : 3;
    }
    const bool exclusive = std::strcmp(argv[2], "exclusive") == 0;
    const char* sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "INSERT OR REPLACE INTO prefs VALUES('locker', 0, 1, NULL, NULL); COMMIT;"
                                : "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('locker', 0, 1, NULL, NULL);";
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "locker: %s\n", msg ? msg : "?");
        return 3;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    // The write transaction is dropped: it was only there to hold the lock.
    sqlite3_exec(db, exclusive ? "" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
