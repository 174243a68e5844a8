/*
 * Queues the player's saves and lookups as call objects, most saves being committed to an outbox
 * journal first. A facade method builds the call, commits its record and enqueues it; the queue
 * later runs Call, which sends the committed record, or goes straight to the service when there is
 * none, and reports completion on the reply. Awake sets up the service and the outbox before it
 * publishes them. Records restored from an earlier run are queued by Start, or by the first
 * journaled kind of save if that comes sooner. OnDestroy sends what is still waiting.
 */
#include "backend/AWSShell.h"

#include <chrono>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Guid.h"
#include "engine/platform/Log.h"
#include "framework/FrameSkipper.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvRank;
using NuvBackend::NuvStats;

namespace {
// Empty when the result carries no error, so the log lines can append it without a check.
std::string Message(const dynamo::Done& result) {
    return result.error ? std::string(result.error->what()) : std::string();
}
}  // namespace

// The outbox and its hooks are in place before the variables are set at the end, because a
// subscriber may save at once: AWSHelper tries its last-seen save as soon as it gets the shell.
void AWSShell::Awake() {
    // A store given from outside takes the place of the connection.
    aws = store ? std::make_shared<Aws>(gameObject(), store)
                : std::make_shared<Aws>(gameObject(), connection);
    // With a store given from outside no journal is opened here; unless an outbox was set as well,
    // the saves then go straight to the service.
    if (!outbox && !store) {
        outbox = NuvBackend::Outbox::Open(connection.outboxLimit);
    }
    if (outbox) {
        // Journal writes go to their own thread; what waits for them comes back here.
        outbox->WriteBehind(&gameObject().world().mainThread());
        if (unsentRecords) {
            // Captures the counter itself and not this component; OnDestroy removes the hook
            // again.
            outbox->onUnsentChanged = [counter = unsentRecords](std::size_t n) {
                counter->Value(static_cast<int>(n));
            };
            // The hook tells of later changes only, so the count at the start is written by hand.
            unsentRecords->Value(static_cast<int>(outbox->Unsent()));
        }
        // The outbox decides when a record is due again, and the wait runs as a routine of this
        // component.
        outbox->resend = [this](const NuvBackend::Outbox::RecordPtr& record, float delay) {
            StartRoutine(ResendLater(record, delay));
        };
        // Weak: the service outlives the scene in its variable, and the outbox's
        // waiting sends hold the service.
        aws->unsentPlayer = [weak = std::weak_ptr<NuvBackend::Outbox>(outbox)](
                                const NuvPlayer& stored) -> std::optional<NuvPlayer> {
            // Once the outbox is gone the service gets no unsent player and goes on with the
            // stored one.
            const auto journal = weak.lock();
            return journal ? journal->UnsentPlayer(stored) : std::nullopt;
        };
    }
    if (awsObj) {
        awsObj->Value(aws);
    }
    if (awsShellObj) {
        // Null first, so subscribers see a new value even when it held this facade.
        awsShellObj->Value(nullptr);
        // Shares ownership with an empty pointer, so it never deletes this component, which
        // belongs to its scene object. It does not keep the component alive either: holders must
        // not use it after the scene has gone.
        awsShellObj->Value(std::shared_ptr<AWSShell>(std::shared_ptr<void>(), this));
    }
}

void AWSShell::Start() {
    // Covers a run in which nothing has been saved yet; after an earlier save this does nothing.
    QueueRestored();
}

void AWSShell::OnDestroy() {
    if (!outbox || !aws) {
        return;
    }
    // What has not reached the store yet is sent once more now; what is still not
    // confirmed after a moment stays in the journal for the next start.
    outbox->onUnsentChanged = nullptr;
    // Every record handed to the journal is in the file before the game goes.
    outbox->Flush();
    // These sends bypass the queues and pass no callback, since no queue has to move on any more.
    for (const auto& record : outbox->Waiting()) {
        outbox->Send(record, *aws, nullptr);
    }
    // Gives the sends just started time to finish, but bounds the wait, so that an unreachable
    // store cannot hold up the exit here for longer than three seconds.
    aws->DynamoContext().executor()->WaitIdleFor(std::chrono::seconds(3));
    // The world's queue goes with the scene: the journal is written at once from now.
    outbox->WriteBehind(nullptr);
}

// Runs its work once. The journaled saves call it first, so that records from an earlier run enter
// their queues ahead of the new one and an old player record is not queued behind a newer one.
void AWSShell::QueueRestored() {
    if (restoredQueued_ || !outbox) {
        return;
    }
    // Set before anything is queued, so a nested call cannot take the restored records a second
    // time.
    restoredQueued_ = true;
    // By lane, in commit order, a call per hundred: thousands left by a long time
    // offline go out in a few seconds instead of a frame or more each.
    std::map<std::string, std::vector<NuvBackend::Outbox::RecordPtr>> lanes;
    auto flush = [this](const std::string& lane,
                        std::vector<NuvBackend::Outbox::RecordPtr>& chunk) {
        if (!chunk.empty()) {
            Enqueue(QueueFor(lane),
                    std::make_shared<ResendInOrderCall>(outbox, std::move(chunk), aws));
            // Leaves the moved-from list plainly empty, ready for the lane's next records.
            chunk.clear();
        }
    };
    for (auto& record : outbox->TakeRestored()) {
        // The lane is looked up before the record is moved into its chunk, because the pointer is
        // empty afterwards.
        auto& chunk = lanes[record->entry.lane];
        chunk.push_back(std::move(record));
        // Full chunks leave during the loop and the remainders after it: 250 records of one lane
        // become calls of 100, 100 and 50.
        if (chunk.size() == RESTORED_PER_CALL) {
            flush(chunk.front()->entry.lane, chunk);
        }
    }
    for (auto& [lane, chunk] : lanes) {
        flush(lane, chunk);
    }
}

// Each journaled save commits under the lane whose queue it is put in itself, so a resend joins
// the same queue as new saves of its kind. The two must be changed together. The "Player" lane,
// like any other name, falls through to the player queue.
AWSWebQueue* AWSShell::QueueFor(const std::string& lane) const {
    if (lane == "Activity") {
        return activityQueue;
    }
    if (lane == "Time") {
        return timeQueue;
    }
    if (lane == "Response") {
        return responseQueue;
    }
    return playerQueue;
}

// The record is taken by value because the routine goes on after the hook that started it has
// returned; a reference could dangle across the wait.
engine::Routine AWSShell::ResendLater(NuvBackend::Outbox::RecordPtr record, float delay) {
    co_await engine::WaitSeconds{delay};
    record->resendWaiting = false;
    Enqueue(QueueFor(record->entry.lane),
            std::make_shared<ResendCall>(Durable{outbox, record}, aws));
}

// A failed commit does not lose the save: the empty Durable tests false, and the call then sends
// through the service. Only dynamo::Error is caught; any other exception reaches the caller.
template <dynamo::MappedRecord T>
AWSShell::Durable AWSShell::Commit(const char* lane, const char* kind, const T& record) {
    try {
        return Durable{outbox, outbox->Commit(lane, kind, record)};
    } catch (const dynamo::Error& e) {
        engine::Log::Error(std::string("Outbox: could not commit the ") + kind +
                           " record: " + e.what() + "; it is sent without the journal");
        return {};
    }
}

// Commits the service's whole player record, not just one field. Callers must have checked that
// aws and _Player are set, and must change the fields before calling, or the journal would hold
// the old values.
AWSShell::Durable AWSShell::CommitPlayer(const char* lane) {
    try {
        return Durable{outbox, outbox->CommitPlayer(lane, *aws->_Player)};
    } catch (const dynamo::Error& e) {
        engine::Log::Error(std::string("Outbox: could not commit the player record: ") + e.what() +
                           "; it is sent without the journal");
        return {};
    }
}

// Without a wired queue the call is dropped and its callbacks never run.
void AWSShell::Enqueue(AWSWebQueue* queue, std::shared_ptr<AWSWebQueue::BaseCall> call) {
    if (queue) {
        queue->AddCall(std::move(call));
    }
}

void AWSShell::Enqueue(AWSWebFifo* queue, std::shared_ptr<AWSWebFifo::BaseCall> call) {
    if (queue) {
        queue->AddCall(std::move(call));
    }
}

// Reads the wired variable, not the service's _Player that the player commits use; null when the
// variable is unwired or empty.
std::shared_ptr<NuvPlayer> AWSShell::Player() const {
    return nuvPlayer ? nuvPlayer->Value() : nullptr;
}

// ---- facade operations ----

// Each save builds its record now and commits it to the outbox before the call
// is queued; the call then sends that record. Without a player (or the texts a
// record needs) nothing is committed and the service drops the call, as before.

void AWSShell::SaveActivityAsync(const std::string& action, const std::string& details) {
    QueueRestored();
    auto call = std::make_shared<SaveActivityAsynCall>(action, details, aws);
    if (outbox && aws) {
        // When the service yields no record, the call is still queued, only without a journal
        // entry.
        if (auto record = aws->NewActivity(action, details)) {
            call->durable = Commit("Activity", NuvBackend::Outbox::ACTIVITY, *record);
        }
    }
    Enqueue(activityQueue, std::move(call));
}

void AWSShell::SaveLastSeenAsync(const std::string& state, const std::string& city,
                                 DelegateGeneric<bool> onResult) {
    QueueRestored();
    auto call = std::make_shared<SaveLastSeenAsyncCall>(state, city, std::move(onResult), aws);
    if (outbox && aws && aws->_Player && !state.empty() && !city.empty()) {
        // The shared player is changed in memory before the commit, so this record and each later
        // player commit carry the new time, state and city.
        aws->_Player->LastSeen = Aws::UnixTimestamp();
        aws->_Player->State = state;
        aws->_Player->City = city;
        call->durable = CommitPlayer("Activity");
    }
    Enqueue(activityQueue, std::move(call));
}

void AWSShell::SavePreferencesAsync(const std::string& preferences) {
    QueueRestored();
    auto call = std::make_shared<SavePreferencesAsyncCall>(preferences, aws);
    // An empty text must not replace the preferences held in the player, so it is neither stored
    // nor committed, nor is it logged below.
    if (outbox && aws && aws->_Player && !preferences.empty()) {
        aws->_Player->Preferences = preferences;
        call->durable = CommitPlayer("Player");
    }
    if (!preferences.empty()) {
        // Said once the save is in the journal; "written" follows when the store has it.
        auto queued = [digest = NuvBackend::Outbox::SaveDigest(preferences)] {
            engine::Log::Info("Player save queued: " + digest);
        };
        // Without a journal there is no write to wait for, so the line is logged at once.
        if (call->durable) {
            outbox->WhenWritten(call->durable.record, std::move(queued));
        } else {
            queued();
        }
    }
    Enqueue(playerQueue, std::move(call));
}

void AWSShell::SaveLevelAsync(std::int32_t level) {
    QueueRestored();
    auto call = std::make_shared<SaveLevelAsyncCall>(level, aws);
    if (outbox && aws && aws->_Player) {
        aws->_Player->Level = level;
        // A player record, yet committed to the Activity lane because the call goes to the
        // activity queue, as the last-seen save does.
        call->durable = CommitPlayer("Activity");
    }
    Enqueue(activityQueue, std::move(call));
}

void AWSShell::SaveTimeAsync(std::int64_t timespan, bool isActive, const std::string& state,
                             const std::string& city) {
    QueueRestored();
    auto call = std::make_shared<SaveTimeAsyncCall>(timespan, isActive, state, city, aws);
    if (outbox && aws) {
        // The record is built from the same arguments as the call, so both ways of sending
        // describe the same time span.
        if (auto record = aws->NewTime(timespan, isActive, state, city)) {
            call->durable = Commit("Time", NuvBackend::Outbox::TIME, *record);
        }
    }
    Enqueue(timeQueue, std::move(call));
}

void AWSShell::SaveAnswerAsync(const std::string& qType, const std::string& qId,
                               std::int32_t qLevel, const std::string& qDifficulty, bool isCorrect,
                               const std::string& state, const std::string& city,
                               std::int32_t score, std::int64_t timestamp, double timeUsed,
                               const std::optional<std::string>& chosenAnswer) {
    QueueRestored();
    auto call = std::make_shared<SaveAnswerAsyncCall>();
    // Set here because this call has no constructor that does it, unlike the activity, last-seen,
    // level and time calls.
    call->tries = 1;
    call->qType = qType;
    call->qId = qId;
    call->qLevel = qLevel;
    call->qDifficulty = qDifficulty;
    call->isCorrect = isCorrect;
    call->state = state;
    call->city = city;
    call->score = score;
    call->timestamp = timestamp;
    call->timeUsed = timeUsed;
    call->chosenAnswer = chosenAnswer;
    call->aws = aws;
    if (outbox && aws) {
        // The timestamp is the caller's, so a record that is sent again much later still carries
        // the time it was given here.
        if (auto record = aws->NewAnswer(qType, qId, qLevel, qDifficulty, isCorrect, state, city,
                                         score, timestamp, timeUsed, chosenAnswer)) {
            call->durable = Commit("Response", NuvBackend::Outbox::ANSWER, *record);
        }
    }
    Enqueue(responseQueue, std::move(call));
}

void AWSShell::SaveStats(const std::vector<float>& list) {
    QueueRestored();
    // Read once, so the call and the commit concern the same player even if the variable changes
    // before the queue gets to it.
    auto player = Player();
    auto call = std::make_shared<SaveStatsCall>(list, player, aws);
    if (outbox && aws && player) {
        try {
            // Each commit gets a fresh random id, and a player without a Cpf is committed with an
            // empty one. If this throws, durable stays empty and the call sends the list through
            // the service.
            call->durable =
                Durable{outbox, outbox->CommitStats("Player", engine::Guid::NewRandom().ToString(),
                                                    player->Cpf.value_or(""), list)};
        } catch (const dynamo::Error& e) {
            engine::Log::Error(std::string("Outbox: could not commit the stats record: ") +
                               e.what() + "; it is sent without the journal");
        }
    }
    Enqueue(playerQueue, std::move(call));
}

void AWSShell::GetGeneralStats(DelegateGeneric<std::shared_ptr<NuvStats>> geralStats) {
    // A lookup has nothing to journal. It shares the queue of the preferences and statistics
    // saves, which is why GetStatsCall must not hold it for long.
    Enqueue(playerQueue, std::make_shared<GetStatsCall>(std::move(geralStats), aws));
}

// Rank saves are not journaled. The player's id is taken now, not when the call runs, and is empty
// when there is no player.
void AWSShell::SaveRankAsync(std::int32_t score, const std::string& rank) {
    auto player = Player();
    Enqueue(rankQueue, std::make_shared<SaveRankAsyncCall>(
                           score, player ? player->Id.value_or("") : "", rank, aws));
}

void AWSShell::GetRank(const std::string& rank, DelegateGeneric<int> onLoad) {
    auto player = Player();
    Enqueue(rankQueue, std::make_shared<GetRankCall>(
                           std::move(onLoad), player ? player->Id.value_or("") : "", rank, aws));
}

void AWSShell::LoadRank(const std::string& rank, DelegateGeneric<std::shared_ptr<NuvRank>> onLoad) {
    Enqueue(rankQueue, std::make_shared<LoadRankCall>(std::move(onLoad), rank, aws));
}

void AWSShell::GetPlayer(const std::string& cpf,
                         DelegateGeneric<std::shared_ptr<NuvPlayer>> onLoad) {
    // Goes through the rank queue, so the lookup waits with the rank calls and not with the
    // player's saves.
    Enqueue(rankQueue, std::make_shared<GetPlayerCall>(std::move(onLoad), cpf, aws));
}

// ---- call objects ----

AWSShell::SaveActivityAsynCall::SaveActivityAsynCall(std::string a, std::string d,
                                                     std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), action(std::move(a)), details(std::move(d)) {
    // The queue makes a single attempt; a journaled record that fails is sent again by the outbox.
    tries = 1;
}

void AWSShell::SaveActivityAsynCall::Call(DelegateVoid complete) {
    // What follows uses onComplete and aws without a check, so nothing here may move ahead of
    // Begin. The other ShellCall types keep the same order.
    if (!Begin(complete)) {
        return;
    }
    // Holding self keeps the call alive until the reply, even if the queue has let go of it;
    // without it the use of this could dangle. A failure is logged and still completes, so one bad
    // send does not block the queue.
    auto handle = [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send Event: " + action + " .Error: " + Message(r));
        }
        onComplete();
    };
    // The journaled way sends the record as it was committed; the other has the service build one
    // from the arguments. Both end in the same handler.
    if (durable) {
        durable.Send(*aws, handle);
    } else {
        aws->SaveActivityAsync(action, details, handle);
    }
}

AWSShell::SaveLastSeenAsyncCall::SaveLastSeenAsyncCall(std::string s, std::string c,
                                                       DelegateGeneric<bool> result,
                                                       std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)),
      state(std::move(s)),
      city(std::move(c)),
      onResult(std::move(result)) {
    tries = 1;
}

void AWSShell::SaveLastSeenAsyncCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    auto handle = [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send Last Seen to : " + state + "/" + city +
                               " .Error: " + Message(r));
        }
        // The queue is released before the listener hears the result. On false, AWSHelper goes
        // back to Idle, so a later arrival can queue the save again.
        onComplete();
        onResult(r.ok());
    };
    if (durable) {
        durable.Send(*aws, handle);
    } else {
        aws->SaveLastSeenAsync(state, city, handle);
    }
}

AWSShell::SavePreferencesAsyncCall::SavePreferencesAsyncCall(std::string p,
                                                             std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), preferences(std::move(p)) {
    // The preferences get five attempts, where the activity, last-seen, level, time and answer
    // calls get one.
    tries = 5;
    timeout = 5;
}

void AWSShell::SavePreferencesAsyncCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // Only a direct send logs "written" here; for a journaled one that would put the line in the
    // log twice.
    auto handle = [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send Player Preferences .Error: " + Message(r));
        } else if (!durable) {
            // The outbox says this itself for the records it sends.
            engine::Log::Info("Player save written: " +
                              NuvBackend::Outbox::SaveDigest(preferences));
        }
        onComplete();
    };
    if (durable) {
        durable.Send(*aws, handle);
    } else {
        aws->SavePreferencesAsync(preferences, handle);
    }
}

AWSShell::SaveLevelAsyncCall::SaveLevelAsyncCall(std::int32_t l, std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), level(l) {
    tries = 1;
}

void AWSShell::SaveLevelAsyncCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // The handler runs after Call has returned, so it reads level from the call object that self
    // keeps alive.
    auto handle = [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send New Max Level: " + std::to_string(level) +
                               " .Error: " + Message(r));
        }
        onComplete();
    };
    if (durable) {
        durable.Send(*aws, handle);
    } else {
        aws->SaveLevelAsync(level, handle);
    }
}

AWSShell::SaveTimeAsyncCall::SaveTimeAsyncCall(std::int64_t span, bool active, std::string s,
                                               std::string c, std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)),
      timespan(span),
      isActive(active),
      state(std::move(s)),
      city(std::move(c)) {
    tries = 1;
}

void AWSShell::SaveTimeAsyncCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // Completes after a failure too, so the time queue goes on to its next entry.
    auto handle = [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send time activity .Error: " + Message(r));
        }
        onComplete();
    };
    if (durable) {
        durable.Send(*aws, handle);
    } else {
        aws->SaveTimeAsync(timespan, isActive, state, city, handle);
    }
}

void AWSShell::SaveAnswerAsyncCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // Logs the question's id with the failure, then completes either way, which lets the answers
    // queued behind it go out.
    auto handle = [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send answer to question: " + qId +
                               " .Error: " + Message(r));
        }
        onComplete();
    };
    if (durable) {
        durable.Send(*aws, handle);
    } else {
        aws->SaveAnswerAsync(qType, qId, qLevel, qDifficulty, isCorrect, state, city, score,
                             timestamp, timeUsed, chosenAnswer, handle);
    }
}

AWSShell::ResendCall::ResendCall(Durable d, std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), durable(std::move(d)) {
    tries = 1;  // a failure is sent again by the outbox, after its delay
}

void AWSShell::ResendCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // An empty Durable has nothing to send, but completion must still be reported or the queue
    // would wait for it.
    if (!durable) {
        onComplete();
        return;
    }
    // The result is ignored on purpose: this call only frees the queue, whatever the outcome.
    durable.Send(*aws, [this, self = shared_from_this()](const dynamo::Done&) { onComplete(); });
}

AWSShell::ResendInOrderCall::ResendInOrderCall(std::shared_ptr<NuvBackend::Outbox> box,
                                               std::vector<NuvBackend::Outbox::RecordPtr> r,
                                               std::shared_ptr<Aws> service)
    : outbox(std::move(box)), records(std::move(r)), aws(std::move(service)) {
    tries = 1;  // a failure is sent again by the outbox, after its delay
}

// Does not go through Begin, so it stores the completion and tests both pointers itself,
// completing even when nothing can be sent.
void AWSShell::ResendInOrderCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws || !outbox) {
        onComplete();
        return;
    }
    // The whole chunk counts as one call for the queue, with one completion for all its records.
    outbox->SendInOrder(records, *aws,
                        [this, self = shared_from_this()](const dynamo::Done&) { onComplete(); });
}

// Keeps the player of the moment of the request, for the case where the list goes through the
// service.
AWSShell::SaveStatsCall::SaveStatsCall(std::vector<float> l, std::shared_ptr<NuvPlayer> player,
                                       std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), list(std::move(l)), nuvPlayer(std::move(player)) {}

void AWSShell::SaveStatsCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    if (durable) {
        // No callback is passed, so a failure is not logged by this call.
        durable.Send(*aws, nullptr);
    } else {
        aws->SaveStats(nuvPlayer, list);
    }
    // The statistics save does not call back: the queue moves on two frames later.
    FrameSkipper::Skip([this, self = shared_from_this()] { onComplete(); }, 2);
}

AWSShell::GetStatsCall::GetStatsCall(DelegateGeneric<std::shared_ptr<NuvStats>> stats,
                                     std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), geralStats(std::move(stats)) {}

// The listener is called only when an entry was found; when it is missing, the call completes and
// the listener hears nothing.
void AWSShell::GetStatsCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // A missing entry is an answer too: holding the player queue for its five
    // attempts would delay the player's own saves by more than a minute.
    aws->GetStats(
        "General",
        [this, self = shared_from_this()](const std::shared_ptr<NuvStats>& stats) {
            // The listener comes first and the queue moves on afterwards, the reverse of the
            // last-seen call. The rank and player lookups below do the same.
            geralStats(stats);
            onComplete();
        },
        [this, self = shared_from_this()] { onComplete(); });
}

AWSShell::SaveRankAsyncCall::SaveRankAsyncCall(std::int32_t s, std::string player, std::string r,
                                               std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), score(s), playerID(std::move(player)), rank(std::move(r)) {}

void AWSShell::SaveRankAsyncCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // The outcome is dropped: a rank save that did not succeed frees the queue just like one that
    // did, and nothing is logged here.
    aws->SaveRankAsync(score, playerID, rank,
                       [this, self = shared_from_this()](bool) { onComplete(); });
}

AWSShell::GetRankCall::GetRankCall(DelegateGeneric<int> load, std::string player, std::string r,
                                   std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)),
      onLoad(std::move(load)),
      playerID(std::move(player)),
      rank(std::move(r)) {}

void AWSShell::GetRankCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // The position is passed on as the service gives it, without a range check, so its meaning is
    // for the listener to judge.
    aws->GetRank(playerID, rank, [this, self = shared_from_this()](int position) {
        onLoad(position);
        onComplete();
    });
}

AWSShell::LoadRankCall::LoadRankCall(DelegateGeneric<std::shared_ptr<NuvRank>> load, std::string r,
                                     std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), onLoad(std::move(load)), rank(std::move(r)) {}

void AWSShell::LoadRankCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // The record is handed over untested, and the listener shares ownership of it if it keeps the
    // pointer.
    aws->LoadRank(rank, [this, self = shared_from_this()](const std::shared_ptr<NuvRank>& record) {
        onLoad(record);
        onComplete();
    });
}

AWSShell::GetPlayerCall::GetPlayerCall(DelegateGeneric<std::shared_ptr<NuvPlayer>> load,
                                       std::string c, std::shared_ptr<Aws> service)
    : ShellCall(std::move(service)), onLoad(std::move(load)), cpf(std::move(c)) {}

void AWSShell::GetPlayerCall::Call(DelegateVoid complete) {
    if (!Begin(complete)) {
        return;
    }
    // The player goes to the listener only; neither the service's _Player nor the wired variable
    // is changed by this call itself.
    aws->GetPlayerAsync(
        cpf, [this, self = shared_from_this()](const std::shared_ptr<NuvPlayer>& player) {
            onLoad(player);
            onComplete();
        });
}
