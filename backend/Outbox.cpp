/*
 * Keeps each record in a journal on disk until the store has it, so that unsent ones can go again
 * in a later run. A commit writes the journal row and enters the record in waiting_; Send takes a
 * copy to a worker, and Answered, back on the main thread, confirms the record or asks for another
 * try after a growing wait. Rows are written at once or, after WriteBehind, by a JournalWriter,
 * and a send then waits for its row. Workers use the store, the journal and copies, while the
 * records and waiting_ belong to the main thread.
 */
#include "backend/Outbox.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "backend/Aws.h"
#include "dynamo/Number.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "gamedata/PlayerSave.h"
#include "gamedata/SaveBlobText.h"

namespace NuvBackend {

namespace {
// The kinds the limit may drop, first to last; answers and saves are never dropped.
const char* const DROPPABLE[] = {Outbox::TIME, Outbox::ACTIVITY, Outbox::STATS};
constexpr float LONGEST_WAIT = 60.0f;

// Gives the key part of an entry, from which Send derives its order key: two sends of the same
// table and id get the same one.
dynamo::Item KeyItem(const dynamo::JournalEntry& entry) {
    return dynamo::KeyOf("Id", dynamo::AttributeValue::String(entry.key));
}
}  // namespace

// Takes over what an earlier run left in the journal. Player saves are also entered in players_,
// so the next save of that player replaces the old snapshot instead of standing beside it. A limit
// of 0 is raised to 1.
Outbox::Outbox(std::shared_ptr<dynamo::OutboxJournal> journal, std::size_t limit)
    : journal_(std::move(journal)), limit_(std::max<std::size_t>(limit, 1)) {
    for (auto& entry : journal_->Pending()) {
        auto record = std::make_shared<Record>();
        record->entry = std::move(entry);
        waiting_[record->entry.seq] = record;
        if (record->entry.kind == PLAYER) {
            players_[record->entry.key] = record;
        }
        restored_.push_back(std::move(record));
    }
    // Numbers given out here in write-behind mode go on from the journal's last one, so a new
    // record does not take the number of an old row.
    lastSeq_ = journal_->LastSeq();
    if (!restored_.empty()) {
        const std::size_t n = restored_.size();
        engine::Log::Info(
            "Outbox: " + std::to_string(n) +
            (n == 1 ? " record of an earlier run is" : " records of an earlier run are") +
            " sent again");
    }
}

Outbox::~Outbox() {
    *alive_ = false;
    writer_.reset();  // what was handed in is written before the journal closes
}

// Switches between writing on a thread of its own, with answers posted to the given queue, and
// writing at once when the queue is null. A second call with a queue only changes where the
// answers go; the writer stays.
void Outbox::WriteBehind(engine::MainThreadQueue* mainThread) {
    if (!mainThread) {
        // Flushed before the queue is unset: a completion that finds no queue is not posted, and
        // its record's unwritten count would then never come down to 0.
        Flush();
        {
            std::lock_guard lock(poster_->mutex);
            poster_->queue = nullptr;
        }
        writer_.reset();
        return;
    }
    {
        std::lock_guard lock(poster_->mutex);
        poster_->queue = mainThread;
    }
    if (!writer_) {
        writer_ = std::make_unique<dynamo::JournalWriter>(journal_);
    }
}

void Outbox::Flush() {
    if (writer_) {
        writer_->Flush();
    }
}

// Runs the callback now if no write of the record is outstanding, otherwise on the main thread
// once the last one is answered, even if that write failed.
void Outbox::WhenWritten(const RecordPtr& record, std::function<void()> then) {
    if (record->unwritten > 0) {
        record->afterWritten.push_back(std::move(then));
    } else {
        then();
    }
}

// Brings one operation into the journal. With no writer the journal gives the row its number,
// which is read back into the record; with a writer the caller must have set the number already.
void Outbox::Write(const RecordPtr& record, dynamo::JournalOp op) {
    if (!writer_) {
        // Written at once, on this thread.
        std::vector<dynamo::JournalOp> ops{std::move(op)};
        journal_->Apply(ops);
        record->entry.seq = ops.front().entry.seq;
        lastSeq_ = std::max(lastSeq_, record->entry.seq);
        return;
    }
    // A count and not a flag, because a player's record can be committed again while its earlier
    // write is still out. Two quick saves make it 2, and only the second answer, which brings it
    // to 0, lets the send go.
    ++record->unwritten;
    writer_->Submit(std::move(op), [poster = poster_, alive = alive_, record,
                                    this](const std::optional<dynamo::Error>& error) {
        // Held over both the test and the post, so WriteBehind cannot unset the queue between
        // them.
        std::lock_guard lock(poster->mutex);
        if (poster->queue) {
            poster->queue->Post([this, alive, record, error] {
                if (*alive) {
                    Written(record, error);
                }
            });
        }
    });
}

// Takes the writer's answer on the main thread. A failed write does not hold the record back: the
// waiting callbacks run all the same, and the send goes on without a row to fall back on.
void Outbox::Written(const RecordPtr& record, const std::optional<dynamo::Error>& error) {
    --record->unwritten;
    if (error) {
        engine::Log::Error("Outbox: could not commit the " + record->entry.kind + " record " +
                           record->entry.key + ": " + error->what() +
                           "; it is sent without the journal");
    }
    if (record->unwritten > 0) {
        return;
    }
    // Taken out of the record before they run, since a callback may call Send, which can add to
    // the same list.
    auto after = std::move(record->afterWritten);
    record->afterWritten.clear();
    for (auto& then : after) {
        then();
    }
    // Unsent leaves out records whose write is outstanding, so this one enters the count only now.
    NotifyUnsent();
}

// Takes the same way as the writes, so with a writer the removal is handed in after the row it
// removes.
void Outbox::RemoveRow(std::int64_t seq) {
    if (writer_) {
        dynamo::JournalOp op;
        op.kind = dynamo::JournalOp::Kind::Remove;
        op.seq = seq;
        writer_->Submit(std::move(op));
    } else {
        journal_->Remove(seq);
    }
}

std::size_t Outbox::Unsent() const {
    std::size_t n = 0;
    for (const auto& [seq, record] : waiting_) {
        if (record->unwritten == 0) {
            ++n;
        }
    }
    return n;
}

void Outbox::NotifyUnsent() {
    if (onUnsentChanged) {
        onUnsentChanged(Unsent());
    }
}

// Returns null when the folder or the journal cannot be opened, so a caller has to be ready to
// work without an outbox.
std::shared_ptr<Outbox> Outbox::Open(std::size_t limit) {
    try {
        engine::DataFolder::Ensure();
        const auto path = (engine::DataFolder::Path() / "outbox.db").string();
        return std::make_shared<Outbox>(std::make_shared<dynamo::OutboxJournal>(path), limit);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Could not open the outbox journal: ") + e.what() +
                           "; records are sent without it and an exit loses the unsent ones");
        return nullptr;
    }
}

// Versions are milliseconds of the clock but rise even when the clock does not. After version
// 5000, a clock at 9000 gives 9000, and a clock set back to 4000 gives 5001.
std::int64_t Outbox::NextVersion(std::int64_t current) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return std::max(current + 1, now);
}

Outbox::RecordPtr Outbox::CommitItem(const std::string& lane, const std::string& kind,
                                     const std::string& table, const std::string& key,
                                     dynamo::Item item) {
    auto record = std::make_shared<Record>();
    record->entry.lane = lane;
    record->entry.kind = kind;
    record->entry.table = table;
    record->entry.key = key;
    record->entry.item = std::move(item);
    // The record needs its number now as the key in waiting_, while the writer's row may come much
    // later. Without a writer, Write fills it in.
    if (writer_) {
        record->entry.seq = ++lastSeq_;
    }
    dynamo::JournalOp op;
    op.kind = dynamo::JournalOp::Kind::Add;
    op.entry = record->entry;
    Write(record, std::move(op));
    waiting_[record->entry.seq] = record;
    // This can drop the very record just added, for example a TIME record that arrives when
    // answers alone fill the limit. The caller still gets it back, marked dropped, and Send then
    // answers without sending.
    EnforceLimit();
    // With a writer, Written does this once the row is settled.
    if (!writer_) {
        NotifyUnsent();
    }
    return record;
}

// Packs a contribution into an item whose Id is also the record's key. SendStats later reads Cpf
// and values back under these names, so the two must agree.
Outbox::RecordPtr Outbox::CommitStats(const std::string& lane, const std::string& contributionId,
                                      const std::string& cpf, const std::vector<float>& values) {
    std::vector<dynamo::AttributeValue> list;
    list.reserve(values.size());
    for (const float v : values) {
        list.push_back(dynamo::AttributeValue::Number(dynamo::FormatNumber(v)));
    }
    dynamo::Item item{{"Id", dynamo::AttributeValue::String(contributionId)},
                      {"Cpf", dynamo::AttributeValue::String(cpf)},
                      {"values", dynamo::AttributeValue::ListOf(std::move(list))}};
    return CommitItem(lane, STATS, NuvStats::Schema().tableName(), contributionId, std::move(item));
}

// Keeps one record per player id: a new save takes the place of an unsent one, as only the latest
// state has to arrive. It also raises SaveVersion in the caller's player.
Outbox::RecordPtr Outbox::CommitPlayer(const std::string& lane, NuvPlayer& player) {
    const std::string id = player.Id.value_or("");
    auto& record = players_[id];
    if (!record) {
        record = std::make_shared<Record>();
    }
    // The new version must pass the highest one known from the player, the last commit and the
    // store, or PutItemIfNewer would take the save for an old one.
    std::int64_t version = std::max(player.SaveVersion, record->entry.version);
    version = std::max(version, record->storedVersion);
    // Set before ToItem, so the item is made from a player that already has the version written in
    // the entry.
    player.SaveVersion = NextVersion(version);
    dynamo::JournalEntry entry;
    entry.lane = lane;
    entry.kind = PLAYER;
    entry.table = NuvPlayer::Schema().tableName();
    entry.key = id;
    entry.version = player.SaveVersion;
    entry.item = NuvPlayer::Schema().ToItem(player);
    const std::int64_t previousSeq = record->entry.seq;
    if (writer_) {
        // The unsent snapshot's row is updated in place; a sent one's row is gone.
        entry.seq = previousSeq != 0 && !record->confirmed ? previousSeq : ++lastSeq_;
    }
    dynamo::JournalOp op;
    op.kind = dynamo::JournalOp::Kind::Snapshot;
    op.entry = entry;
    record->entry = std::move(entry);
    Write(record, std::move(op));
    // Under a new number the record would otherwise stand in waiting_ twice and be counted twice.
    if (previousSeq != 0 && previousSeq != record->entry.seq) {
        waiting_.erase(previousSeq);
    }
    // The record may be an already stored one used again; left confirmed, Send would skip the new
    // save.
    record->confirmed = false;
    waiting_[record->entry.seq] = record;
    EnforceLimit();
    if (!writer_) {
        NotifyUnsent();
    }
    return record;
}

// Hands the earlier run's records out once; later calls get an empty list. The records stay in
// waiting_ until they are confirmed or dropped.
std::vector<Outbox::RecordPtr> Outbox::TakeRestored() {
    if (restoredTaken_) {
        return {};
    }
    restoredTaken_ = true;
    return std::move(restored_);
}

// Gives the local save only if it is unsent and newer than the stored one. With 100 stored, a
// waiting version 100 gives nothing and 101 gives the local player. An item that cannot be read
// back counts as none.
std::optional<NuvPlayer> Outbox::UnsentPlayer(const NuvPlayer& stored) const {
    const auto it = players_.find(stored.Id.value_or(""));
    if (it == players_.end() || it->second->confirmed ||
        it->second->entry.version <= stored.SaveVersion) {
        return std::nullopt;
    }
    try {
        return NuvPlayer::Schema().FromItem(it->second->entry.item);
    } catch (const dynamo::Error&) {
        return std::nullopt;
    }
}

std::vector<Outbox::RecordPtr> Outbox::Waiting() const {
    std::vector<RecordPtr> records;
    for (const auto& [seq, record] : waiting_) {
        if (records.empty() || records.back() != record) {
            records.push_back(record);
        }
    }
    return records;
}

// Counts rows in the file, after waiting for those handed in, so unlike Unsent it can block the
// calling thread.
std::size_t Outbox::Count() const {
    if (writer_) {
        writer_->Flush();
    }
    return journal_->Count();
}

// A short form of a save for the log, so that two log lines can be compared without printing the
// save.
std::string Outbox::SaveDigest(const std::string& preferences) {
    const auto bytes = GameData::SaveBlobText::FromTransport(preferences);
    return bytes ? GameData::PlayerSave::Digest(*bytes) : "an unreadable save";
}

float Outbox::Backoff(int failures) {
    // 2, 4, 8 ... seconds, at most a minute: a server that is down for a while is
    // not asked again every frame, one that is back is not waited for long.
    return std::min(LONGEST_WAIT, std::pow(2.0f, static_cast<float>(std::min(failures, 10))));
}

void Outbox::EnforceLimit() {
    // Counted in memory: the records waiting are the journal's rows, and the
    // main thread never asks the file.
    for (const char* kind : DROPPABLE) {
        // Each kind is searched from the oldest record on, and the next kind is touched only if
        // this one was not enough. With a limit of 3 and three answers, one TIME and one STATS
        // record waiting, both of the latter go. If only answers and saves are left, waiting_
        // stays above the limit.
        auto it = waiting_.begin();
        while (waiting_.size() > limit_ && it != waiting_.end()) {
            if (it->second->entry.kind != kind) {
                ++it;
                continue;
            }
            const RecordPtr dropped = it->second;
            it = waiting_.erase(it);
            // Others may still hold the record, for instance for a planned resend; the mark makes
            // their Send do nothing.
            dropped->dropped = true;
            RemoveRow(dropped->entry.seq);
            engine::Log::Warning("Outbox past its limit of " + std::to_string(limit_) +
                                 " records: the oldest " + kind + " record " + dropped->entry.key +
                                 " is dropped unsent");
        }
    }
}

// Sends one record and calls done on the main thread after the bookkeeping. A record already
// confirmed or dropped is answered at once, without an error. The service must outlive a send that
// waits for its row, since only its address is kept.
void Outbox::Send(const RecordPtr& record, Aws& aws,
                  std::function<void(const dynamo::Done&)> done) {
    if (record->confirmed || record->dropped) {
        if (done) {
            done(dynamo::Done{});
        }
        return;
    }
    if (record->unwritten > 0) {
        // Write-ahead: nothing leaves before its journal row is in the file.
        // Weak: the record's own list must not keep it alive.
        record->afterWritten.push_back([this, weak = std::weak_ptr<Record>(record), service = &aws,
                                        done = std::move(done)]() mutable {
            if (auto held = weak.lock()) {
                Send(held, *service, std::move(done));
            }
        });
        return;
    }
    if (record->entry.kind == STATS) {
        SendStats(record, aws, done);
        return;
    }
    auto& context = aws.DynamoContext();
    // A copy, because a new save may replace the record's entry while this one is on its way.
    // Answered gets the same copy and so knows which version was sent.
    dynamo::JournalEntry entry = record->entry;
    std::string order = dynamo::Context::OrderKey(entry.table, KeyItem(entry));
    context.executor()->Run(
        [this, store = context.store(), journal = journal_, entry, record,
         queue = &context.mainThread(), alive = alive_, done = std::move(done)]() mutable {
            auto result =
                std::make_shared<dynamo::Result<bool>>(StoreEntry(*store, *journal, entry));
            // `done` may hold the last hold on the service and its workers: it goes to
            // the main thread and is never released on this worker.
            queue->Post([this, alive, record, entry, result, done = std::move(done)] {
                if (!*alive) {
                    return;
                }
                Answered(record, entry, *result);
                if (done) {
                    dynamo::Done answer;
                    answer.error = result->error;
                    done(answer);
                }
            });
        },
        std::move(order));
}

// Runs on a worker: puts one entry in the store and then takes its row out of the journal, or adds
// that removal to the caller's list if one is given. Failures come back in the result and are not
// thrown.
dynamo::Result<bool> Outbox::StoreEntry(dynamo::Store& store, dynamo::OutboxJournal& journal,
                                        const dynamo::JournalEntry& entry,
                                        std::vector<dynamo::JournalOp>* removals) {
    dynamo::Result<bool> result;
    try {
        dynamo::JournalOp removal;
        if (entry.kind == PLAYER) {
            // False means that the store already has this version or a newer one. That is no
            // error: the row is removed and the record counts as stored.
            result.value = store.PutItemIfNewer(entry.table, entry.item, VERSION_ATTRIBUTE);
            removal.kind = dynamo::JournalOp::Kind::RemoveSnapshot;
            removal.entry.kind = entry.kind;
            removal.entry.key = entry.key;
            // The row is named by version because a newer save may by now sit in it under the same
            // number, and that one must stay.
            removal.entry.version = entry.version;
        } else {
            store.PutItem(entry.table, entry.item);
            result.value = true;
            removal.kind = dynamo::JournalOp::Kind::Remove;
            removal.seq = entry.seq;
        }
        if (removals) {
            removals->push_back(std::move(removal));
        } else {
            std::vector<dynamo::JournalOp> one{std::move(removal)};
            journal.Apply(one);
        }
        // Out of the journal here, on the worker: a send that ends while the game
        // exits still counts, and nothing is sent twice at the next start.
    } catch (const dynamo::Error& e) {
        // A journal that fails in the single-record case also ends here, so the record counts as
        // not stored and is sent again although the put went through.
        result.error = e;
    } catch (const std::exception& e) {
        result.error = dynamo::Error(dynamo::ErrorKind::Transport, "", e.what());
    }
    if (entry.kind == PLAYER && result.ok()) {
        const auto prefs = entry.item.find("Preferences");
        if (prefs != entry.item.end() && prefs->second.Is(dynamo::AttributeType::S)) {
            engine::Log::Info((result.value ? "Player save written: "
                                            : "Player save already stored (a newer or equal one "
                                              "is there): ") +
                              SaveDigest(prefs->second.Scalar()));
        }
    }
    return result;
}

// Sends many records in the order given, as one job. A failure stops the rest, so no later record
// overtakes the failed one in this batch. done speaks for the batch alone: records that go their
// own way report through Answered.
void Outbox::SendInOrder(const std::vector<RecordPtr>& records, Aws& aws,
                         std::function<void(const dynamo::Done&)> done) {
    using Item = std::pair<RecordPtr, dynamo::JournalEntry>;
    auto items = std::make_shared<std::vector<Item>>();
    for (const auto& record : records) {
        if (record->confirmed || record->dropped) {
            continue;
        }
        if (record->unwritten > 0 || record->entry.kind == STATS) {
            Send(record, aws, nullptr);  // their own way: after the journal, or to "General"
        } else {
            // The entry is copied here on the main thread, so the worker does not read the
            // records.
            items->emplace_back(record, record->entry);
        }
    }
    if (items->empty()) {
        if (done) {
            done(dynamo::Done{});
        }
        return;
    }
    auto& context = aws.DynamoContext();
    // One job, one record after another: the store gets them in commit order
    // without a frame between two of them.
    context.executor()->Run(
        [this, store = context.store(), journal = journal_, items, queue = &context.mainThread(),
         alive = alive_, done = std::move(done)]() mutable {
            auto results = std::make_shared<std::vector<dynamo::Result<bool>>>();
            // Out of the journal together: one transaction, not one per record. A
            // kill before it sends them again at the next start, under the same ids.
            std::vector<dynamo::JournalOp> removals;
            // After a stop, results is shorter than items. With five items and the third failing
            // it holds three: index 2 is the failed one, and 3 and 4 were never tried.
            for (const auto& [record, entry] : *items) {
                results->push_back(StoreEntry(*store, *journal, entry, &removals));
                if (!results->back().ok()) {
                    break;  // the rest wait for it, so the order holds
                }
            }
            try {
                journal->Apply(removals);
            } catch (const dynamo::Error& e) {
                engine::Log::Warning(std::string("Outbox: ") + e.what() +
                                     "; the sent records go again at the next start");
            }
            queue->Post([this, alive, items, results, done = std::move(done)] {
                if (!*alive) {
                    return;
                }
                dynamo::Done answer;
                // One word to the status page for the whole batch, not one a record.
                auto notify = std::move(onUnsentChanged);
                // A moved-from function has no defined content, so it is emptied by hand;
                // NotifyUnsent, called from Answered, then stays silent until the hook is put
                // back.
                onUnsentChanged = nullptr;
                for (std::size_t i = 0; i < results->size(); ++i) {
                    Answered((*items)[i].first, (*items)[i].second, (*results)[i]);
                    // Only the last result can carry an error, because the worker stops at the
                    // first one, so overwriting loses nothing.
                    answer.error = (*results)[i].error;
                }
                onUnsentChanged = std::move(notify);
                NotifyUnsent();
                if (answer.error && results->size() < items->size()) {
                    const RecordPtr& failed = (*items)[results->size() - 1].first;
                    // Answered has just raised this count, so the later records get the same wait
                    // as the failed one, and their resends are asked for after its own.
                    const float wait = Backoff(failed->failures);
                    engine::Log::Warning(
                        "Outbox: " + std::to_string(items->size() - results->size()) +
                        " later records wait for it and go after it");
                    for (std::size_t i = results->size(); i < items->size(); ++i) {
                        const RecordPtr& later = (*items)[i].first;
                        // Raised although the record was not tried, so its own next failure waits
                        // longer too.
                        ++later->failures;
                        if (resend && !later->resendWaiting && !later->confirmed &&
                            !later->dropped) {
                            later->resendWaiting = true;
                            resend(later, wait);
                        }
                    }
                }
                if (done) {
                    done(answer);
                }
            });
        },
        "outbox in order");
}

void Outbox::SendStats(const RecordPtr& record, Aws& aws,
                       const std::function<void(const dynamo::Done&)>& done) {
    // Not a put of its own: a contribution that "General" adds up, once per id.
    const dynamo::JournalEntry entry = record->entry;
    auto player = std::make_shared<NuvPlayer>();
    std::vector<float> values;
    try {
        player->Cpf = entry.item.at("Cpf").Scalar();
        for (const auto& v : entry.item.at("values").AsList()) {
            // A number that cannot be parsed counts as 0, while a missing attribute throws and the
            // whole record is dropped: it would fail the same way at each try.
            values.push_back(static_cast<float>(dynamo::ParseDouble(v.Scalar()).value_or(0.0)));
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Outbox: the stats record " + entry.key + " is unreadable (" + e.what() +
                           "); it is dropped");
        RemoveRow(entry.seq);
        record->dropped = true;
        waiting_.erase(entry.seq);
        if (done) {
            done(dynamo::Done{});
        }
        return;
    }
    // The record's key goes along as the contribution's id, the same on each try, so a repeat
    // after a lost answer can be recognised.
    aws.SaveStats(player, std::move(values), entry.key,
                  [this, alive = alive_, record, entry, done](const dynamo::Done& r) {
                      if (!*alive) {
                          return;
                      }
                      if (r.ok()) {
                          try {
                              RemoveRow(entry.seq);
                          } catch (const dynamo::Error& e) {
                              // Sent again at the next start, and counted once then too.
                              engine::Log::Warning(std::string("Outbox: ") + e.what());
                          }
                      }
                      dynamo::Result<bool> result;
                      result.error = r.error;
                      result.value = r.ok();
                      Answered(record, entry, result);
                      if (done) {
                          done(r);
                      }
                  });
}

// Books the outcome of a send on the main thread. sent is what left; the record's own entry may
// have moved on since.
void Outbox::Answered(const RecordPtr& record, const dynamo::JournalEntry& sent,
                      const dynamo::Result<bool>& result) {
    if (result.ok()) {
        record->failures = 0;
        if (sent.kind == PLAYER) {
            // Version 100 may be answered after 200 was committed. The record then stays in
            // waiting_, as 200 is not stored yet. Taking the maximum keeps a late answer to an
            // older save from lowering the mark.
            record->storedVersion = std::max(record->storedVersion, sent.version);
            if (record->entry.version <= record->storedVersion) {
                record->confirmed = true;
                waiting_.erase(record->entry.seq);
            }
        } else {
            record->confirmed = true;
            waiting_.erase(sent.seq);
        }
        NotifyUnsent();
        return;
    }
    ++record->failures;
    // No further try is planned if the record is settled or one is already waiting, so two failed
    // sends do not start two chains of resends.
    if (record->confirmed || record->dropped || record->resendWaiting) {
        return;
    }
    const float wait = Backoff(record->failures);
    engine::Log::Warning("Outbox: the " + sent.kind + " record " + sent.key + " was not stored (" +
                         result.error->what() + "); it is sent again in " +
                         std::to_string(static_cast<int>(wait)) + " s");
    // Without a resend hook the record just stays in waiting_.
    if (resend) {
        record->resendWaiting = true;
        resend(record, wait);
    }
}

}  // namespace NuvBackend
