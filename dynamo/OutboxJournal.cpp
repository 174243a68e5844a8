#include "dynamo/OutboxJournal.h"

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/SqliteStatement.h"
#include "engine/platform/Log.h"

namespace dynamo {

namespace {
constexpr int FORMAT_VERSION = 1;
constexpr char WHAT[] = "outbox journal";

JournalEntry Read(const SqliteStatement& s) {
    JournalEntry e;
    e.seq = s.Int(0);
    e.lane = s.Text(1);
    e.kind = s.Text(2);
    e.table = s.Text(3);
    e.key = s.Text(4);
    e.version = s.Int(5);
    e.item = DecodeItem(s.Text(6));
    return e;
}

constexpr char COLUMNS[] = "seq, lane, kind, tbl, rkey, version, item";
}  // namespace

OutboxJournal::OutboxJournal(const std::string& path) {
    db_ = SqliteOpen(path, "outbox journal");
    try {
        // WAL with NORMAL syncing: a commit is in the file once the call returns, so
        // it survives the program being killed; only a power cut can take the last
        // few. secure_delete: a sent record (the player's save among them) leaves no
        // copy behind in the file's free pages.
        SqliteExec(db_, "PRAGMA journal_mode=WAL", WHAT);
        SqliteExec(db_, "PRAGMA synchronous=NORMAL", WHAT);
        SqliteExec(db_, "PRAGMA secure_delete=ON", WHAT);
        SqliteStatement version(db_, "PRAGMA user_version");
        version.Step();
        if (version.Int(0) > FORMAT_VERSION) {
            throw Error(ErrorKind::Transport, "StoreError",
                        "the outbox journal " + path + " was written by a newer version");
        }
        SqliteExec(db_,
                   "CREATE TABLE IF NOT EXISTS outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " lane TEXT NOT NULL, kind TEXT NOT NULL, tbl TEXT NOT NULL,"
                   " rkey TEXT NOT NULL, version INTEGER NOT NULL, item TEXT NOT NULL)",
                   WHAT);
        SqliteExec(db_, "CREATE INDEX IF NOT EXISTS outbox_record ON outbox(kind, rkey)", WHAT);
        SqliteExec(db_, "PRAGMA user_version=1", WHAT);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

OutboxJournal::~OutboxJournal() {
    sqlite3_close(db_);
}

void OutboxJournal::Add(JournalEntry& entry) {
    const std::string json = EncodeItem(entry.item);
    std::lock_guard lock(mutex_);
    SqliteStatement s(db_,
                      "INSERT INTO outbox(lane, kind, tbl, rkey, version, item)"
                      " VALUES(?, ?, ?, ?, ?, ?)");
    s.Bind(1, entry.lane);
    s.Bind(2, entry.kind);
    s.Bind(3, entry.table);
    s.Bind(4, entry.key);
    s.BindInt(5, entry.version);
    s.Bind(6, json);
    s.Step();
    entry.seq = sqlite3_last_insert_rowid(db_);
}

bool OutboxJournal::PutSnapshot(JournalEntry& entry) {
    const std::string json = EncodeItem(entry.item);
    std::lock_guard lock(mutex_);
    SqliteExec(db_, "BEGIN IMMEDIATE", WHAT);
    try {
        SqliteStatement find(db_, "SELECT seq, version FROM outbox WHERE kind = ? AND rkey = ?");
        find.Bind(1, entry.kind);
        find.Bind(2, entry.key);
        bool kept = true;
        if (find.Step()) {
            const std::int64_t seq = find.Int(0);
            if (find.Int(1) >= entry.version) {
                kept = false;
            } else {
                SqliteStatement update(
                    db_,
                    "UPDATE outbox SET lane = ?, tbl = ?, version = ?, item = ? WHERE seq = ?");
                update.Bind(1, entry.lane);
                update.Bind(2, entry.table);
                update.BindInt(3, entry.version);
                update.Bind(4, json);
                update.BindInt(5, seq);
                update.Step();
            }
            entry.seq = seq;
        } else {
            SqliteStatement s(db_,
                              "INSERT INTO outbox(lane, kind, tbl, rkey, version, item)"
                              " VALUES(?, ?, ?, ?, ?, ?)");
            s.Bind(1, entry.lane);
            s.Bind(2, entry.kind);
            s.Bind(3, entry.table);
            s.Bind(4, entry.key);
            s.BindInt(5, entry.version);
            s.Bind(6, json);
            s.Step();
            entry.seq = sqlite3_last_insert_rowid(db_);
        }
        SqliteExec(db_, "COMMIT", WHAT);
        return kept;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void OutboxJournal::Remove(std::int64_t seq) {
    std::lock_guard lock(mutex_);
    SqliteStatement s(db_, "DELETE FROM outbox WHERE seq = ?");
    s.BindInt(1, seq);
    s.Step();
}

void OutboxJournal::RemoveSnapshot(const std::string& kind, const std::string& key,
                                   std::int64_t version) {
    std::lock_guard lock(mutex_);
    SqliteStatement s(db_, "DELETE FROM outbox WHERE kind = ? AND rkey = ? AND version <= ?");
    s.Bind(1, kind);
    s.Bind(2, key);
    s.BindInt(3, version);
    s.Step();
}

std::optional<JournalEntry> OutboxJournal::DropOldest(const std::string& kind) {
    std::lock_guard lock(mutex_);
    SqliteExec(db_, "BEGIN IMMEDIATE", WHAT);
    try {
        const std::string sql =
            std::string("SELECT ") + COLUMNS + " FROM outbox WHERE kind = ? ORDER BY seq LIMIT 1";
        SqliteStatement find(db_, sql.c_str());
        find.Bind(1, kind);
        std::optional<JournalEntry> dropped;
        if (find.Step()) {
            dropped = Read(find);
            SqliteStatement s(db_, "DELETE FROM outbox WHERE seq = ?");
            s.BindInt(1, dropped->seq);
            s.Step();
        }
        SqliteExec(db_, "COMMIT", WHAT);
        return dropped;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<JournalEntry> OutboxJournal::Pending() {
    std::lock_guard lock(mutex_);
    const std::string sql = std::string("SELECT ") + COLUMNS + " FROM outbox ORDER BY seq";
    SqliteStatement s(db_, sql.c_str());
    std::vector<JournalEntry> entries;
    std::vector<std::int64_t> unreadable;
    while (s.Step()) {
        try {
            entries.push_back(Read(s));
        } catch (const Error& e) {
            // One damaged row must not keep every other record from being sent.
            unreadable.push_back(s.Int(0));
            engine::Log::Warning("Outbox journal row " + std::to_string(s.Int(0)) +
                                 " is unreadable (" + e.what() + ") and is removed");
        }
    }
    for (const std::int64_t seq : unreadable) {
        SqliteStatement remove(db_, "DELETE FROM outbox WHERE seq = ?");
        remove.BindInt(1, seq);
        remove.Step();
    }
    return entries;
}

std::size_t OutboxJournal::Count() {
    std::lock_guard lock(mutex_);
    SqliteStatement s(db_, "SELECT COUNT(*) FROM outbox");
    s.Step();
    return static_cast<std::size_t>(s.Int(0));
}

}  // namespace dynamo
