#pragma once
// A prepared SQLite statement that finalizes itself, for the files this folder
// keeps (the embedded store, the outbox journal). Failures throw dynamo::Error
// with SQLite's own words. Only dynamo's sources include this header.
#include <sqlite3.h>

#include <string>

#include "dynamo/Error.h"

namespace dynamo {

struct SqliteStatement {
    SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            Fail();
        }
    }
    ~SqliteStatement() { sqlite3_finalize(stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, const std::string& text) {
        if (sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            Fail();
        }
    }
    void BindBlob(int index, const std::string& bytes) {
        if (sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            Fail();
        }
    }
    void BindInt(int index, long long value) { sqlite3_bind_int64(stmt, index, value); }
    // True while rows come.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        Fail();
    }
    void Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    std::string Text(int column) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        const int n = sqlite3_column_bytes(stmt, column);
        return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
    }
    long long Int(int column) const { return sqlite3_column_int64(stmt, column); }
    [[noreturn]] void Fail() const {
        throw Error(ErrorKind::Transport, "StoreError",
                    std::string("embedded store: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt = nullptr;
};

// Runs SQL without results; throws Error with `what` in front of SQLite's words.
inline void SqliteExec(sqlite3* db, const char* sql, const char* what = "embedded store") {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw Error(ErrorKind::Transport, "StoreError", std::string(what) + ": " + text);
    }
}

// Opens (or creates) the file for many threads, with a 5 s wait on a busy file;
// throws Error naming `what` and the path.
inline sqlite3* SqliteOpen(const std::string& path, const std::string& what) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw Error(ErrorKind::Transport, "StoreError",
                    "cannot open the " + what + " " + path + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace dynamo
