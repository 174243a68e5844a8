#pragma once
// The durable list of records waiting to be sent: one SQLite file in the data
// folder. A record is committed here before it is handed to a send queue and
// leaves only once the store has confirmed it, so an exit, a crash or a send that
// ran out of tries loses nothing. Each call is one transaction; the calls may come
// from any thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"

struct sqlite3;

namespace dynamo {

struct JournalEntry {
    std::int64_t seq = 0;  // commit order, given by the journal
    std::string lane;      // the queue that sends it
    std::string kind;      // what the record is ("answer", "time", "player", ...)
    std::string table;
    std::string key;  // the record's hash key text
    // Snapshots of one record (same kind and key) replace each other by version.
    std::int64_t version = 0;
    Item item;
};

// One change of a batch the journal writes in a single transaction.
struct JournalOp {
    enum class Kind { Add, Snapshot, Remove, RemoveSnapshot };
    Kind kind = Kind::Add;
    JournalEntry entry;    // Add, Snapshot; kind, key and version for RemoveSnapshot
    std::int64_t seq = 0;  // Remove
};

class OutboxJournal {
public:
    // ":memory:" keeps it in memory (tests). Throws Error when the file cannot be
    // opened or is not a journal.
    explicit OutboxJournal(const std::string& path);
    ~OutboxJournal();
    OutboxJournal(const OutboxJournal&) = delete;
    OutboxJournal& operator=(const OutboxJournal&) = delete;

    // Commits a new entry; a seq of 0 is given the next one, another is kept.
    void Add(JournalEntry& entry);
    // Commits a snapshot: it replaces the kept one of the same kind and key when
    // that one is older, and changes nothing when the kept one is as new or newer.
    // Sets the entry's seq to the row's; true when the entry is now the one kept.
    bool PutSnapshot(JournalEntry& entry);
    void Remove(std::int64_t seq);
    // Removes the snapshot of that kind and key unless a newer one replaced it.
    void RemoveSnapshot(const std::string& kind, const std::string& key, std::int64_t version);
    // Removes the oldest entry of `kind` and returns it.
    std::optional<JournalEntry> DropOldest(const std::string& kind);

    // Every change of `ops` in one transaction: all of them are in the file, or none.
    void Apply(std::vector<JournalOp>& ops);
    // The highest seq ever given, sent rows included (0 for a new journal).
    std::int64_t LastSeq();

    // Every entry, in commit order.
    std::vector<JournalEntry> Pending();
    std::size_t Count();

private:
    void AddLocked(JournalEntry& entry, const std::string& json);
    bool PutSnapshotLocked(JournalEntry& entry, const std::string& json);
    void RemoveLocked(std::int64_t seq);
    void RemoveSnapshotLocked(const std::string& kind, const std::string& key,
                              std::int64_t version);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace dynamo
