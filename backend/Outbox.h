#pragma once
// Nothing the game sends is lost: every record is committed to the journal
// (outbox.db in the data folder) before its call is queued, and leaves it only
// when the store has confirmed it. A send that fails, after the client's retries
// and the queue's tries, goes back on its queue with a growing delay; what is left
// at an exit or a crash is queued again, first, at the next start. Records keep
// their ids, so a second send stores nothing twice.
//
// The player record travels as its newest snapshot: one journal row per player,
// a newer save replacing the unsent older one, and a conditional put with a
// growing version (SaveVersion), so an older snapshot never overwrites a newer one.
//
// With a main-thread queue attached (WriteBehind) the journal is written on a
// thread of its own: a record is sent, and reported queued, only once its row is
// in the file, so the main thread never waits for the disk and nothing is sent
// that a kill could leave out of the journal.
//
// Past the row limit the oldest time records are dropped first (then activities,
// then statistics contributions), with a warning; answers and the player's save
// are never dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/Records.h"
#include "dynamo/Context.h"
#include "dynamo/JournalWriter.h"
#include "dynamo/OutboxJournal.h"

namespace engine {
class MainThreadQueue;
}

namespace NuvBackend {

class Aws;

class Outbox {
public:
    static constexpr std::size_t DEFAULT_LIMIT = 5000;
    static constexpr const char* VERSION_ATTRIBUTE = "SaveVersion";
    // Kinds of record.
    static constexpr const char* ANSWER = "answer";
    static constexpr const char* ACTIVITY = "activity";
    static constexpr const char* TIME = "time";
    static constexpr const char* PLAYER = "player";
    static constexpr const char* STATS = "stats";

    // One record on its way, shared by every call that sends it.
    struct Record {
        dynamo::JournalEntry entry;      // for a player: the newest snapshot
        std::int64_t storedVersion = 0;  // a player's newest snapshot the store confirmed
        bool confirmed = false;
        bool dropped = false;
        bool resendWaiting = false;
        int failures = 0;
        int unwritten = 0;  // journal writes handed to the writer, not yet in the file
        std::vector<std::function<void()>> afterWritten;  // what waits for them
    };
    using RecordPtr = std::shared_ptr<Record>;
    // Puts a record back on the queue of its lane after the delay (game seconds).
    using Resend = std::function<void(const RecordPtr&, float delaySeconds)>;

    Outbox(std::shared_ptr<dynamo::OutboxJournal> journal, std::size_t limit = DEFAULT_LIMIT);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // From now on the journal is written on its own thread and what waits for a
    // write runs on `mainThread`; null goes back to writing at once (after Flush).
    void WriteBehind(engine::MainThreadQueue* mainThread);
    // Waits until every journal write handed in so far is in the file.
    void Flush();
    // Runs `then` once the record's journal writes are in the file (at once when
    // they are), on the main thread.
    void WhenWritten(const RecordPtr& record, std::function<void()> then);

    // The journal file in the data folder; nothing (and an error logged) when it
    // cannot be opened, and the game sends without it.
    static std::shared_ptr<Outbox> Open(std::size_t limit);

    // Commits a record (its hash key is `Id`) for `lane`; throws dynamo::Error
    // when the journal cannot be written.
    template <dynamo::MappedRecord T>
    RecordPtr Commit(const std::string& lane, const std::string& kind, const T& record) {
        return CommitItem(lane, kind, T::Schema().tableName(), record.Id.value_or(""),
                          T::Schema().ToItem(record));
    }
    RecordPtr CommitItem(const std::string& lane, const std::string& kind, const std::string& table,
                         const std::string& key, dynamo::Item item);
    // Commits the player's whole record as its newest snapshot; gives the player
    // the snapshot's new SaveVersion.
    RecordPtr CommitPlayer(const std::string& lane, NuvPlayer& player);
    // Commits a contribution to the "General" statistics under its own id.
    RecordPtr CommitStats(const std::string& lane, const std::string& contributionId,
                          const std::string& cpf, const std::vector<float>& values);
    // The next version of a whole player record: above `current` and, so that
    // saves of two devices order by time, not below the clock in milliseconds.
    static std::int64_t NextVersion(std::int64_t current);

    // The journal's records of earlier runs, in commit order; once.
    std::vector<RecordPtr> TakeRestored();
    // The player's unsent snapshot when it is newer than `stored`.
    std::optional<NuvPlayer> UnsentPlayer(const NuvPlayer& stored) const;

    // Sends the record (a player: its newest snapshot) through the service's client
    // and reports the store's answer. A record already confirmed or dropped is
    // reported done at once, without a request.
    void Send(const RecordPtr& record, Aws& aws, std::function<void(const dynamo::Done&)> done);
    // Sends the records one after another in one request job, in their order (the
    // records of an earlier run); at a failure the rest wait and are sent again
    // after it. `done` reports the first failure, if any.
    void SendInOrder(const std::vector<RecordPtr>& records, Aws& aws,
                     std::function<void(const dynamo::Done&)> done);

    // The records not confirmed yet, in commit order.
    std::vector<RecordPtr> Waiting() const;

    Resend resend;
    // Records kept in the journal and not confirmed by the store yet, after each
    // change of that number (main thread).
    std::function<void(std::size_t)> onUnsentChanged;
    std::size_t Unsent() const;
    // Records waiting (the journal's rows, once the writes handed in are done).
    std::size_t Count() const;
    const std::shared_ptr<dynamo::OutboxJournal>& journal() const { return journal_; }

    // The log text of a save blob: its size and digest.
    static std::string SaveDigest(const std::string& preferences);

private:
    void SendStats(const RecordPtr& record, Aws& aws,
                   const std::function<void(const dynamo::Done&)>& done);
    void Answered(const RecordPtr& record, const dynamo::JournalEntry& sent,
                  const dynamo::Result<bool>& result);
    // Stores one entry and removes its journal row, or adds the removal to
    // `removals` for the caller to write.
    static dynamo::Result<bool> StoreEntry(dynamo::Store& store, dynamo::OutboxJournal& journal,
                                           const dynamo::JournalEntry& entry,
                                           std::vector<dynamo::JournalOp>* removals = nullptr);
    void EnforceLimit();
    void Write(const RecordPtr& record, dynamo::JournalOp op);
    void Written(const RecordPtr& record, const std::optional<dynamo::Error>& error);
    void RemoveRow(std::int64_t seq);
    void NotifyUnsent();
    static float Backoff(int failures);

    // Where the writer's reports go; cut off under its lock when the queue goes.
    struct Poster {
        std::mutex mutex;
        engine::MainThreadQueue* queue = nullptr;
    };

    std::shared_ptr<dynamo::OutboxJournal> journal_;
    std::shared_ptr<Poster> poster_ = std::make_shared<Poster>();
    std::unique_ptr<dynamo::JournalWriter> writer_;
    std::int64_t lastSeq_ = 0;
    std::size_t limit_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Unconfirmed records by journal row, and each player's record by id.
    std::map<std::int64_t, RecordPtr> waiting_;
    std::map<std::string, RecordPtr> players_;
    std::vector<RecordPtr> restored_;
    bool restoredTaken_ = false;
};

}  // namespace NuvBackend
