/*
 * Keeps records waiting to be sent in a SQLite table, so that they outlast the process. Add
 * appends a row, while PutSnapshot holds one row per kind and key and replaces it with newer
 * versions; rows go away through the removal methods or DropOldest. Pending returns what is left
 * in seq order. One mutex guards the shared connection: public methods take it and the Locked
 * helpers expect it held. Items are stored as DynamoDB JSON, encoded before the lock is taken and
 * decoded on reading.
 */
#include "dynamo/OutboxJournal.h"

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/SqliteStatement.h"
#include "engine/platform/Log.h"

namespace dynamo {

namespace {
constexpr int FORMAT_VERSION = 1;
constexpr char WHAT[] = "outbox journal";

// Reads columns by position, so the indexes must follow the order in COLUMNS. Throws Error when
// the stored item does not decode.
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
        // Checked before the table and index are created, so a file with a later layout is refused
        // with its schema untouched.
        if (version.Int(0) > FORMAT_VERSION) {
            throw Error(ErrorKind::Transport, "StoreError",
                        "the outbox journal " + path + " was written by a newer version");
        }
        // AUTOINCREMENT keeps SQLite from giving out the seq of a deleted row again, so a seq
        // stays unique for the life of the file.
        SqliteExec(db_,
                   "CREATE TABLE IF NOT EXISTS outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " lane TEXT NOT NULL, kind TEXT NOT NULL, tbl TEXT NOT NULL,"
                   " rkey TEXT NOT NULL, version INTEGER NOT NULL, item TEXT NOT NULL)",
                   WHAT);
        // Serves the lookups by kind and key. It is not unique, because Add may store several rows
        // for the same pair.
        SqliteExec(db_, "CREATE INDEX IF NOT EXISTS outbox_record ON outbox(kind, rkey)", WHAT);
        // This literal has to change together with FORMAT_VERSION, or the check above would
        // compare against the wrong number.
        SqliteExec(db_, "PRAGMA user_version=1", WHAT);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the connection
        // must be closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

OutboxJournal::~OutboxJournal() {
    sqlite3_close(db_);
}

// A seq of 0 becomes NULL through NULLIF and SQLite picks the next number; any other value is
// stored as given, and one already in the table fails. The final seq is written back to the entry.
// The lock must be held until then, since last_insert_rowid belongs to the connection and another
// insert would change it.
void OutboxJournal::AddLocked(JournalEntry& entry, const std::string& json) {
    SqliteStatement s(db_,
                      "INSERT INTO outbox(seq, lane, kind, tbl, rkey, version, item)"
                      " VALUES(NULLIF(?, 0), ?, ?, ?, ?, ?, ?)");
    s.BindInt(1, entry.seq);
    s.Bind(2, entry.lane);
    s.Bind(3, entry.kind);
    s.Bind(4, entry.table);
    s.Bind(5, entry.key);
    s.BindInt(6, entry.version);
    s.Bind(7, json);
    s.Step();
    entry.seq = sqlite3_last_insert_rowid(db_);
}

// Returns false when the stored version is the same or newer: with 7 stored, 7 is ignored and 8
// replaces it. The match is on kind and rkey alone, so a kind used for snapshots should not also
// be filled through Add.
bool OutboxJournal::PutSnapshotLocked(JournalEntry& entry, const std::string& json) {
    SqliteStatement find(db_, "SELECT seq, version FROM outbox WHERE kind = ? AND rkey = ?");
    find.Bind(1, entry.kind);
    find.Bind(2, entry.key);
    if (!find.Step()) {
        AddLocked(entry, json);
        return true;
    }
    // Set even when the entry is then refused, so the caller learns which row stands for the
    // record. An update keeps this seq, and with it the record's place in the sending order.
    entry.seq = find.Int(0);
    if (find.Int(1) >= entry.version) {
        return false;
    }
    SqliteStatement update(
        db_, "UPDATE outbox SET lane = ?, tbl = ?, version = ?, item = ? WHERE seq = ?");
    update.Bind(1, entry.lane);
    update.Bind(2, entry.table);
    update.BindInt(3, entry.version);
    update.Bind(4, json);
    update.BindInt(5, entry.seq);
    update.Step();
    return true;
}

void OutboxJournal::RemoveLocked(std::int64_t seq) {
    SqliteStatement s(db_, "DELETE FROM outbox WHERE seq = ?");
    s.BindInt(1, seq);
    s.Step();
}

void OutboxJournal::RemoveSnapshotLocked(const std::string& kind, const std::string& key,
                                         std::int64_t version) {
    // The version bound protects a snapshot stored while an older one was being sent: finishing
    // version 5 leaves a row that has since moved to 6.
    SqliteStatement s(db_, "DELETE FROM outbox WHERE kind = ? AND rkey = ? AND version <= ?");
    s.Bind(1, kind);
    s.Bind(2, key);
    s.BindInt(3, version);
    s.Step();
}

void OutboxJournal::Add(JournalEntry& entry) {
    // Encoding first means an item with invalid text throws before the lock or the database is
    // touched.
    const std::string json = EncodeItem(entry.item);
    std::lock_guard lock(mutex_);
    AddLocked(entry, json);
}

bool OutboxJournal::PutSnapshot(JournalEntry& entry) {
    const std::string json = EncodeItem(entry.item);
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at the start, so the lookup and the write that depends on it
    // see the same state.
    SqliteExec(db_, "BEGIN IMMEDIATE", WHAT);
    try {
        const bool kept = PutSnapshotLocked(entry, json);
        SqliteExec(db_, "COMMIT", WHAT);
        return kept;
    } catch (...) {
        // Called directly with its result ignored, so a failing rollback cannot replace the
        // exception being passed on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void OutboxJournal::Remove(std::int64_t seq) {
    std::lock_guard lock(mutex_);
    RemoveLocked(seq);
}

void OutboxJournal::RemoveSnapshot(const std::string& kind, const std::string& key,
                                   std::int64_t version) {
    std::lock_guard lock(mutex_);
    RemoveSnapshotLocked(kind, key, version);
}

// Runs the operations in order inside one transaction, so either all of them are stored or none.
// The entries are changed in place, as the helpers write each seq back.
void OutboxJournal::Apply(std::vector<JournalOp>& ops) {
    // Encoded before the lock: the sends' removals on other threads wait less.
    std::vector<std::string> json(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == JournalOp::Kind::Add || ops[i].kind == JournalOp::Kind::Snapshot) {
            json[i] = EncodeItem(ops[i].entry.item);
        }
    }
    std::lock_guard lock(mutex_);
    SqliteExec(db_, "BEGIN IMMEDIATE", WHAT);
    try {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            auto& op = ops[i];
            switch (op.kind) {
                case JournalOp::Kind::Add:
                    AddLocked(op.entry, json[i]);
                    break;
                case JournalOp::Kind::Snapshot:
                    // The result is dropped on purpose: an outdated snapshot in the batch is
                    // passed over without failing the rest.
                    PutSnapshotLocked(op.entry, json[i]);
                    break;
                case JournalOp::Kind::Remove:
                    RemoveLocked(op.seq);
                    break;
                case JournalOp::Kind::RemoveSnapshot:
                    RemoveSnapshotLocked(op.entry.kind, op.entry.key, op.entry.version);
                    break;
            }
        }
        SqliteExec(db_, "COMMIT", WHAT);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::int64_t OutboxJournal::LastSeq() {
    std::lock_guard lock(mutex_);
    // AUTOINCREMENT keeps the highest seq given in sqlite_sequence, sent rows included.
    SqliteStatement s(db_,
                      "SELECT MAX(IFNULL((SELECT seq FROM sqlite_sequence WHERE name = 'outbox'),"
                      " 0), IFNULL((SELECT MAX(seq) FROM outbox), 0))");
    s.Step();
    return s.Int(0);
}

// Reads and deletes the row with the lowest seq of the kind in one transaction, and hands it back
// so the caller knows what was given up. Returns nullopt when the kind has no rows.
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
            RemoveLocked(dropped->seq);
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
    // Deleted after the walk, so the table does not change under the open SELECT.
    for (const std::int64_t seq : unreadable) {
        RemoveLocked(seq);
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
