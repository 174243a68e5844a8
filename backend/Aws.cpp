/*
 * Reads and writes the game's records in DynamoDB or in an embedded store file, whichever the
 * settings lead to. Operations check their arguments, hand the work to a persistence context and
 * go on in a callback when the result arrives. A successful login sets _Player, which the player
 * saves and the event records then depend on. Player changes are made on that shared object in
 * memory and written as a whole record under a raised version. Statistics pass through a queue
 * that runs one job at a time, and the shared "General" entry is written only over an older
 * version, with a new read when another writer got in first.
 */
#include "backend/Aws.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "backend/Outbox.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/AwsSettings.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Guid.h"
#include "engine/platform/Settings.h"

namespace NuvBackend {

namespace {

// Stands in when the configured store cannot be opened: every call fails with
// the reason, so no operation reports a success it did not have.
class UnavailableStore final : public dynamo::Store {
public:
    explicit UnavailableStore(std::string why) : why_(std::move(why)) {}
    std::optional<dynamo::Item> GetItem(const std::string&, const dynamo::Item&, bool) override {
        Fail();
    }
    void PutItem(const std::string&, const dynamo::Item&) override { Fail(); }
    bool PutItemIfNewer(const std::string&, const dynamo::Item&, const std::string&) override {
        Fail();
    }
    dynamo::ScanPage Scan(const dynamo::ScanRequest&) override { Fail(); }
    void CreateTable(const dynamo::TableSpec&) override { Fail(); }
    void DeleteTable(const std::string&) override { Fail(); }
    std::vector<std::string> ListTables() override { Fail(); }
    dynamo::TableSpec DescribeTable(const std::string&) override { Fail(); }

private:
    // Being [[noreturn]] lets the overrides that must give a value end with this call and have no
    // return statement. It has to throw on all paths for that to hold.
    [[noreturn]] void Fail() const {
        throw dynamo::Error(dynamo::ErrorKind::Transport, "StoreUnavailable", why_);
    }
    std::string why_;
};

// Picks the store by useDynamoDB and gives back a usable object even when opening fails with a
// dynamo::Error, so the constructor needs no failure path. Exceptions of other types pass through
// to the caller.
std::shared_ptr<dynamo::Store> OpenStore(const AwsConnection& connection) {
    try {
        if (connection.useDynamoDB) {
            return std::make_shared<dynamo::HttpDynamo>(connection.dynamo);
        }
        std::string path = connection.storePath;
        // The data folder is created only when no path was configured; a configured path is used
        // as given.
        if (path.empty()) {
            engine::DataFolder::Ensure();
            path = (engine::DataFolder::Path() / "tables.db").string();
        }
        auto store = std::make_shared<dynamo::EmbeddedStore>(path);
        // The embedded store is ready to play at once: it makes its own tables.
        const auto existing = store->ListTables();
        // Tables are matched by name alone. One that exists is left as it is, with its records,
        // even if its definition in CloudTables() has changed since; only missing ones are
        // created, so opening the same file again is harmless.
        for (const auto& tableDef : CloudTables()) {
            if (std::find(existing.begin(), existing.end(), tableDef.name) == existing.end()) {
                store->CreateTable(tableDef);
            }
        }
        return store;
    } catch (const dynamo::Error& e) {
        engine::Log::Error(std::string("Could not open the table store: ") + e.what());
        return std::make_shared<UnavailableStore>(e.what());
    }
}

}  // namespace

// Gathers the game's own values first and then lets the resolvers combine them with the
// environment. The settings object is only read, and passing the environment in keeps the result
// independent of the real process.
AwsConnection AwsConnectionFromSettings(const engine::Settings& settings,
                                        const engine::Settings::Environment& environment) {
    engine::AwsOwnSettings own;
    own.endpoint = settings.GetString("endpoint");
    // The schema's default region must not hide AWS_DEFAULT_REGION or a profile's.
    if (settings.Has("region") && settings.Source("region") != "default") {
        own.region = settings.GetString("region");
    }
    own.accessKeyId = settings.GetString("accessKeyId");
    own.secretAccessKey = settings.GetString("secretAccessKey");
    own.sessionToken = settings.GetString("sessionToken");
    own.caFile = settings.GetString("caFile");
    AwsConnection connection;
    // The endpoint has to be resolved before the rest, because whether one was found decides
    // useDynamoDB, and ResolveAws takes that flag. An empty result means the embedded store.
    const std::string endpoint = engine::ResolveAwsEndpoint(environment, own);
    connection.useDynamoDB = !endpoint.empty();
    const engine::AwsResolved aws = engine::ResolveAws(environment, own, connection.useDynamoDB);
    connection.dynamo.endpoint = endpoint;
    connection.dynamo.region = aws.region;
    connection.dynamo.accessKeyId = aws.accessKeyId;
    connection.dynamo.secretAccessKey = aws.secretAccessKey;
    connection.dynamo.sessionToken = aws.sessionToken;
    // With no resolved value the default of the dynamo configuration stays in force.
    if (aws.maxAttempts) {
        connection.dynamo.maxAttempts = *aws.maxAttempts;
    }
    connection.caBundle = aws.caBundle;
    connection.credentialsSource = aws.credentialsSource;
    connection.storePath = settings.GetString("storePath");
    // Without the key the default of 5000 stays. The lower bound is applied before the cast to the
    // unsigned size: -1 becomes 1, where casting it first would give an enormous limit.
    if (settings.Has("outboxLimit")) {
        // The game's settings bound it from 1; a schema without bounds still keeps one.
        connection.outboxLimit =
            static_cast<std::size_t>(std::max<std::int64_t>(settings.GetInt("outboxLimit"), 1));
    }
    return connection;
}

AwsConnection AwsConnectionFromSettings(const engine::Settings& settings) {
    return AwsConnectionFromSettings(settings, engine::Settings::ProcessEnvironment());
}

// The store is opened before the delegated constructor runs, so both constructors share one
// initialisation.
Aws::Aws(engine::SceneObject& owner, const AwsConnection& connection)
    : Aws(owner, OpenStore(connection)) {}

// Members are initialised in the order the class declares them, not in the order of this list.
// context_ is built from mainThread_, store_ and executor_, so it must stay declared after them.
Aws::Aws(engine::SceneObject& owner, std::shared_ptr<dynamo::Store> store)
    : mainThread_(owner.world().mainThread()),
      store_(std::move(store)),
      executor_(std::make_shared<dynamo::Executor>(4)),
      context_(std::make_unique<dynamo::Context>(store_, mainThread_, executor_)) {}

// Callbacks that may run after the service is gone hold their own copy of the alive_ pointer, so
// the flag outlives this object and tells them not to touch it. It is a plain bool, so destruction
// and those checks belong on the same thread.
Aws::~Aws() {
    *alive_ = false;
}

// The new context shares the store and the executor with context_ but is owned by whoever holds
// the pointer, so it can outlive this object.
std::shared_ptr<dynamo::Context> Aws::NewDynamoContext() const {
    return std::make_shared<dynamo::Context>(store_, mainThread_, executor_);
}

// Whole seconds of the system clock, with the fraction cut off: 1.9 seconds gives 1. That clock
// can be set back, so a later call may return a smaller number.
std::int64_t Aws::UnixTimestamp() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Loads the record by CPF, compares the password with its Registration and makes it the current
// player if it is active. Failures and inactive accounts leave an earlier _Player in place. Empty
// arguments are answered with nullptr inside this call, before anything is loaded.
void Aws::AuthenticateAsync(const std::string& cpf, const std::string& password,
                            PlayerCallback callback) {
    lastAuthenticateServiceError = false;
    lastAuthenticateError.reset();
    if (cpf.empty() || password.empty()) {
        callback(nullptr);
        return;
    }
    // The callback below captures this context, which keeps it alive until the result has been
    // handled although no member refers to it.
    auto context = NewDynamoContext();
    context->Load<NuvPlayer>(
        dynamo::AttributeValue::String(cpf),
        [this, alive = alive_, context, password,
         callback = std::move(callback)](dynamo::Result<std::optional<NuvPlayer>> r) {
            // Comes before any use of the members. When the service is gone, the caller's callback
            // is not run either.
            if (!*alive) {
                return;
            }
            if (!r.ok()) {
                engine::Log::Error("AuthenticateAsync(): " + std::string(r.error->what()));
                // Both fields are set before the callback runs, so the callback can look up why it
                // got no player.
                lastAuthenticateServiceError = true;
                lastAuthenticateError = *r.error;
                callback(nullptr);
                return;
            }
            // Cleared again here because another login that overlapped this one may have set them
            // since the call. A missing user or a wrong password must not look like a service
            // failure.
            lastAuthenticateServiceError = false;
            lastAuthenticateError.reset();
            if (!r.value) {
                engine::Log::Error("AuthenticateAsync(): No such user");
                callback(nullptr);
                return;
            }
            if (r.value->Registration != password) {
                engine::Log::Error("AuthenticateAsync(): Wrong password");
                callback(nullptr);
                return;
            }
            if (!r.value->Active) {
                // The caller learns the account is inactive, but it does not log in.
                callback(std::make_shared<NuvPlayer>(std::move(*r.value)));
                return;
            }
            // Asked only after the password and Active checks on the stored record have passed. An
            // empty hook or an empty answer keeps the stored record.
            if (unsentPlayer) {
                if (auto newer = unsentPlayer(*r.value)) {
                    // The last run's save had not reached the store: it is on its way
                    // and newer, so play goes on from it.
                    engine::Log::Info("The player's unsent save (version " +
                                      std::to_string(newer->SaveVersion) +
                                      ") is newer than the stored record; play goes on from it");
                    *r.value = std::move(*newer);
                }
            }
            // The callback receives the same object as _Player, not a copy, so a change made
            // through it is part of the next player save.
            _Player = std::make_shared<NuvPlayer>(*r.value);
            callback(_Player);
        });
}

// Fetches a player without touching _Player or the login error fields. An empty CPF, a failed load
// and a missing record all arrive as nullptr; the last two differ only in the log.
void Aws::GetPlayerAsync(const std::string& cpf, PlayerCallback callback) {
    if (cpf.empty()) {
        callback(nullptr);
        return;
    }
    context_->Load<NuvPlayer>(
        dynamo::AttributeValue::String(cpf),
        [callback = std::move(callback)](dynamo::Result<std::optional<NuvPlayer>> r) {
            if (!r.ok()) {
                engine::Log::Error("GetPlayerAsync(): " + std::string(r.error->what()));
                callback(nullptr);
            } else if (!r.value) {
                engine::Log::Error("GetPlayerAsync() No user");
                callback(nullptr);
            } else {
                callback(std::make_shared<NuvPlayer>(std::move(*r.value)));
            }
        });
}

// Requires a non-null _Player, which the callers check. The version is raised in memory before the
// write and is not taken back if the write fails.
void Aws::SavePlayer(SaveCallback callback) {
    // A new version with every whole save, written only over an older one, so a
    // slow save never overwrites the newer one that overtook it.
    _Player->SaveVersion = Outbox::NextVersion(_Player->SaveVersion);
    const auto& schema = NuvPlayer::Schema();
    dynamo::Item item;
    std::string order;
    // Building the item or its key can throw dynamo::Error. Both are done here, before the put, so
    // that such an error reaches the callback like a failed write does.
    try {
        item = schema.ToItem(*_Player);
        order = dynamo::Context::OrderKey(schema.tableName(), schema.KeyOf(*_Player));
    } catch (const dynamo::Error& e) {
        dynamo::Done failed;
        failed.error = e;
        // Posted rather than called directly, so the callback does not run in the middle of the
        // caller's own code. The callback is copied here, and the move further down is not reached
        // on this path.
        mainThread_.Post([callback, failed] {
            if (callback) {
                callback(failed);
            }
        });
        return;
    }
    // The item is a snapshot of the player, so changes made to _Player after this point wait for
    // the next save. A write skipped because of a newer stored record reports no error, and the
    // callback cannot tell it from one that was carried out.
    context_->PutItemIfNewer(
        schema.tableName(), std::move(item), Outbox::VERSION_ATTRIBUTE,
        [callback = std::move(callback)](const dynamo::Result<bool>& r) {
            dynamo::Done done;
            done.error = r.error;  // a newer record already there is done too
            if (callback) {
                callback(done);
            }
        },
        order);
}

// Without a logged-in player nothing is written and the callback is not called. The other player
// saves keep the same rule.
void Aws::UpdatePlayer(SaveCallback callback) {
    if (!_Player) {
        return;
    }
    SavePlayer(std::move(callback));
}

// Empty text is ignored, so this cannot be used to clear the preferences. The new text stays in
// _Player even when the write fails and goes out with the next save.
void Aws::SavePreferencesAsync(const std::string& preferences, SaveCallback callback) {
    if (!_Player || preferences.empty()) {
        return;
    }
    _Player->Preferences = preferences;
    UpdatePlayer(std::move(callback));
}

// Time, state and city change together and go out in one write. If either text is empty none of
// them changes, so the time cannot move on without a place.
void Aws::SaveLastSeenAsync(const std::string& state, const std::string& city,
                            SaveCallback callback) {
    if (!_Player || state.empty() || city.empty()) {
        return;
    }
    _Player->LastSeen = UnixTimestamp();
    _Player->State = state;
    _Player->City = city;
    SavePlayer(std::move(callback));
}

// The level is stored as given, with no range check and no comparison with the current one, so it
// can also go down.
void Aws::SaveLevelAsync(std::int32_t level, SaveCallback callback) {
    if (!_Player) {
        return;
    }
    _Player->Level = level;
    SavePlayer(std::move(callback));
}

void Aws::SaveUnlockedAreaAsync(const std::string& areaId, SaveCallback callback) {
    if (!_Player || areaId.empty()) {
        return;
    }
    // The list is absent until a first area is unlocked, so it has to be created before it is
    // searched or extended.
    if (!_Player->AreasUnlocked) {
        _Player->AreasUnlocked.emplace();
    }
    auto& areas = *_Player->AreasUnlocked;
    // An area already in the list is answered with an empty Done inside this call, without a write
    // or a new version. This keeps the list free of duplicates.
    if (std::find(areas.begin(), areas.end(), areaId) != areas.end()) {
        if (callback) {
            callback(dynamo::Done{});
        }
        return;
    }
    areas.push_back(areaId);
    SavePlayer(std::move(callback));
}

// Builds the record without saving it. The id is random, so two calls with equal arguments give
// two distinct records. PlayerId and Branch are copied from the current player, while the
// timestamp is the caller's. For timeUsed, 3.25 is kept and -2.5 becomes 0; the finite check is
// there for positive infinity, which would pass the comparison with 0.
std::optional<NuvAnswer> Aws::NewAnswer(const std::string& qType, const std::string& qId,
                                        std::int32_t qLevel, const std::string& qDifficulty,
                                        bool isCorrect, const std::string& state,
                                        const std::string& city, std::int32_t score,
                                        std::int64_t timestamp, double timeUsed,
                                        const std::optional<std::string>& chosenAnswer) const {
    if (!_Player) {
        return std::nullopt;
    }
    NuvAnswer answer;
    answer.Id = engine::Guid::NewRandom().ToString();
    answer.PlayerId = _Player->Id;
    answer.Timestamp = timestamp;
    answer.QuestionType = qType;
    answer.QuestionId = qId;
    answer.State = state;
    answer.City = city;
    answer.Branch = _Player->Branch;
    answer.QuestionLevel = qLevel;
    answer.QuestionDifficulty = qDifficulty;
    answer.IsCorrect = isCorrect;
    answer.Score = score;
    // A clock that stepped back, or a broken figure, never becomes a negative time.
    answer.TimeUsed = std::isfinite(timeUsed) && timeUsed > 0 ? timeUsed : 0.0;
    answer.ChosenAnswer = chosenAnswer;
    return answer;
}

// Stamps the record with the time of this call, so an activity that is held back before saving
// keeps the moment it was built.
std::optional<NuvActivity> Aws::NewActivity(const std::string& action,
                                            const std::string& details) const {
    if (!_Player || action.empty() || details.empty()) {
        return std::nullopt;
    }
    NuvActivity activity;
    activity.Id = engine::Guid::NewRandom().ToString();
    activity.PlayerId = _Player->Id;
    activity.Branch = _Player->Branch;
    activity.Timestamp = UnixTimestamp();
    activity.Action = action;
    activity.Details = details;
    return activity;
}

// Timestamp is the time of this call, and timespan is stored as given, without a lower bound.
std::optional<NuvTime> Aws::NewTime(std::int64_t timespan, bool isActive, const std::string& state,
                                    const std::string& city) const {
    if (!_Player || state.empty() || city.empty()) {
        return std::nullopt;
    }
    NuvTime time;
    time.Id = engine::Guid::NewRandom().ToString();
    time.PlayerId = _Player->Id;
    time.Timestamp = UnixTimestamp();
    time.State = state;
    time.City = city;
    time.Timespan = timespan;
    time.IsActive = isActive;
    time.Branch = _Player->Branch;
    return time;
}

// When NewAnswer gives nothing, the method returns without calling the callback.
void Aws::SaveAnswerAsync(const std::string& qType, const std::string& qId, std::int32_t qLevel,
                          const std::string& qDifficulty, bool isCorrect, const std::string& state,
                          const std::string& city, std::int32_t score, std::int64_t timestamp,
                          double timeUsed, const std::optional<std::string>& chosenAnswer,
                          SaveCallback callback) {
    auto answer = NewAnswer(qType, qId, qLevel, qDifficulty, isCorrect, state, city, score,
                            timestamp, timeUsed, chosenAnswer);
    if (!answer) {
        return;
    }
    // The wrapper allows an empty callback; calling an empty std::function would throw
    // std::bad_function_call.
    context_->Save(*answer, [callback = std::move(callback)](const dynamo::Done& r) {
        if (callback) {
            callback(r);
        }
    });
}

// Nothing is saved, and the callback stays silent, when there is no player or either text is
// empty.
void Aws::SaveActivityAsync(const std::string& action, const std::string& details,
                            SaveCallback callback) {
    auto activity = NewActivity(action, details);
    if (!activity) {
        return;
    }
    context_->Save(*activity, [callback = std::move(callback)](const dynamo::Done& r) {
        if (callback) {
            callback(r);
        }
    });
}

// Follows the same pattern as the other event records: NewTime decides whether there is anything
// to save, and the callback runs only once a save was started.
void Aws::SaveTimeAsync(std::int64_t timespan, bool isActive, const std::string& state,
                        const std::string& city, SaveCallback callback) {
    auto time = NewTime(timespan, isActive, state, city);
    if (!time) {
        return;
    }
    context_->Save(*time, [callback = std::move(callback)](const dynamo::Done& r) {
        if (callback) {
            callback(r);
        }
    });
}

// The two callbacks cover a found entry and a missing one. A failed load runs neither and shows
// only in the log, so a caller must not wait on them without another way out.
void Aws::GetStats(const std::string& stat_id,
                   std::function<void(std::shared_ptr<NuvStats>)> callback,
                   std::function<void()> onNoEntry) {
    context_->Load<NuvStats>(
        dynamo::AttributeValue::String(stat_id),
        [callback = std::move(callback),
         onNoEntry = std::move(onNoEntry)](dynamo::Result<std::optional<NuvStats>> r) {
            if (!r.ok()) {
                engine::Log::Error("[GetStats] " + std::string(r.error->what()));
                return;
            }
            if (!r.value) {
                if (onNoEntry) {
                    onNoEntry();
                }
                return;
            }
            if (callback) {
                callback(std::make_shared<NuvStats>(std::move(*r.value)));
            }
        });
}

// Makes a new random id for the contribution, so calling this twice counts as two contributions. A
// caller that may send the same one again needs the overload that takes an id.
void Aws::SaveStats(const std::shared_ptr<NuvPlayer>& player,
                    std::optional<std::vector<float>> stats) {
    if (!player || !stats) {
        return;
    }
    SaveStats(player, std::move(*stats), engine::Guid::NewRandom().ToString(), nullptr);
}

// Adds to "General" the difference between the new values and the player's stored entry, which is
// read when the job's turn comes. That entry is not written here. If it already held the new
// values, the differences would be 0 and the totals would not move.
void Aws::SaveStats(const std::shared_ptr<NuvPlayer>& player, std::vector<float> stats,
                    const std::string& contributionId, const SaveCallback& done) {
    if (!player) {
        return;
    }
    RunStatJob([this, player, stats = std::move(stats), contributionId,
                done](const std::function<void()>& next) {
        // Paths that end the job must go through this once, since the queue stands still until
        // next runs. done comes first, while the queue is still busy, so a SaveStats made from
        // inside it lines up behind the waiting jobs.
        auto finished = [done, next](const dynamo::Done& r) {
            if (done) {
                done(r);
            }
            next();
        };
        context_->Load<NuvStats>(
            dynamo::AttributeValue::String(player->Cpf.value_or("")),
            [this, stats, contributionId, finished](dynamo::Result<std::optional<NuvStats>> r) {
                if (!r.ok()) {
                    engine::Log::Error("[SaveStats] " + std::string(r.error->what()));
                    dynamo::Done failed;
                    failed.error = r.error;
                    finished(failed);
                    return;
                }
                if (r.value) {
                    // Only the change against the player's own entry is added; positions
                    // past its stored values count as 0.
                    std::vector<float> d(stats.size());
                    // New values {5, 3, 2} over stored {4, 1} give {1, 2, 2}. Stored positions
                    // beyond the new list are left out of the difference.
                    for (std::size_t i = 0; i < stats.size(); ++i) {
                        const float own = i < r.value->values.size() ? r.value->values[i] : 0.0f;
                        d[i] = stats[i] - own;
                    }
                    // The count goes up by 0 here because a player with an entry is taken as
                    // already counted; without one, the branch below adds 1 and the full values.
                    UpdateStat("General", std::move(d), 0, contributionId, 1, finished);
                } else {
                    UpdateStat("General", stats, 1, contributionId, 1, finished);
                }
            });
    });
}

// Jobs run in the order they were added. When nothing is running the job starts inside this call;
// otherwise it waits until the ones before it call their next function.
void Aws::RunStatJob(std::function<void(std::function<void()>)> job) {
    statJobs_.push_back(std::move(job));
    if (!statBusy_) {
        NextStatJob();
    }
}

void Aws::NextStatJob() {
    if (statJobs_.empty()) {
        statBusy_ = false;
        return;
    }
    statBusy_ = true;
    // The job is moved out and removed before it runs, because it may add jobs to the queue or
    // finish at once and re-enter this method. The local copy keeps it alive meanwhile.
    auto job = std::move(statJobs_.front());
    statJobs_.pop_front();
    // The job may call this after the service has been destroyed, hence the check before the queue
    // is touched.
    job([this, alive = alive_] {
        if (*alive) {
            NextStatJob();
        }
    });
}

// Reads the entry, adds the contribution and writes it back only over an older version, starting
// again from the read when the write is refused. finished is called with the outcome, and the
// surrounding job stays open until then, retries included.
void Aws::UpdateStat(const std::string& statName, std::vector<float> stats, std::int32_t count,
                     const std::string& contributionId, int attempt,
                     const std::function<void(const dynamo::Done&)>& finished) {
    context_->Load<NuvStats>(
        dynamo::AttributeValue::String(statName),
        [this, statName, stats = std::move(stats), count, contributionId, attempt,
         finished](dynamo::Result<std::optional<NuvStats>> r) {
            if (!r.ok()) {
                engine::Log::Error("Save stats Load Error: " + std::string(r.error->what()));
                dynamo::Done failed;
                failed.error = r.error;
                finished(failed);
                return;
            }
            NuvStats entry;
            std::int32_t added = count;
            if (r.value) {
                entry = std::move(*r.value);
            } else {
                // A first contribution creates the entry from zeros and counts as 1 even when the
                // caller passed 0, so a new entry does not start with values and no count.
                entry.id = statName;
                entry.values.assign(stats.size(), 0.0f);
                added = 1;
            }
            if (!entry.Applied) {
                entry.Applied.emplace();
            }
            auto& applied = *entry.Applied;
            // Checked before anything is added. A contribution whose id is already listed reports
            // success and leaves values, count and version as they were.
            if (std::find(applied.begin(), applied.end(), contributionId) != applied.end()) {
                finished(dynamo::Done{});  // an earlier send of it got there
                return;
            }
            // The entry only grows. Without this the loop below would write past its end when the
            // contribution is longer; when it is shorter, the remaining values stay unchanged.
            if (entry.values.size() < stats.size()) {
                entry.values.resize(stats.size(), 0.0f);
            }
            // Stored {10, 4} with a contribution of {1, 2, 2} has been extended to {10, 4, 0} and
            // becomes {11, 6, 2}.
            for (std::size_t i = 0; i < stats.size(); ++i) {
                entry.values[i] += stats[i];
            }
            entry.count += added;
            applied.push_back(contributionId);
            // New ids go to the back, so the oldest are dropped from the front: 65 ids lose one.
            // An id that has been dropped is no longer recognised and would count again if it were
            // resent.
            if (applied.size() > APPLIED_KEPT) {
                applied.erase(
                    applied.begin(),
                    applied.begin() + static_cast<std::ptrdiff_t>(applied.size() - APPLIED_KEPT));
            }
            // Written only over the entry read: another device that saved in between
            // makes this one read again and add to what that one left.
            entry.SaveVersion += 1;
            const auto& schema = NuvStats::Schema();
            dynamo::Item item;
            try {
                item = schema.ToItem(entry);
            } catch (const dynamo::Error& e) {
                engine::Log::Error(std::string("Save stats save Error: dynamo::Error: ") +
                                   e.what());
                dynamo::Done failed;
                failed.error = e;
                finished(failed);
                return;
            }
            context_->PutItemIfNewer(
                schema.tableName(), std::move(item), Outbox::VERSION_ATTRIBUTE,
                [this, alive = alive_, statName, stats, count, contributionId, attempt,
                 finished](dynamo::Result<bool> saved) {
                    if (!*alive) {
                        return;
                    }
                    if (!saved.ok()) {
                        engine::Log::Error("Save stats save Error: dynamo::Error: " +
                                           std::string(saved.error->what()));
                        dynamo::Done failed;
                        failed.error = saved.error;
                        finished(failed);
                        return;
                    }
                    // True means written, false means the stored version was not older. If two
                    // devices read version 12, both try to write 13; the second is refused, reads
                    // 13 and writes 14 with both contributions in it.
                    if (saved.value) {
                        finished(dynamo::Done{});
                        return;
                    }
                    constexpr int MOST_ATTEMPTS = 8;
                    if (attempt < MOST_ATTEMPTS) {
                        // Passes on the original count rather than added, because the next read
                        // may find an entry where this one found none and has to decide again.
                        // Attempts 1 to 7 can lead here; a refusal on the eighth ends in the error
                        // below.
                        UpdateStat(statName, stats, count, contributionId, attempt + 1, finished);
                        return;
                    }
                    const std::string why = "the entry changed under " +
                                            std::to_string(MOST_ATTEMPTS) + " saves in a row";
                    engine::Log::Error("Save stats save Error: dynamo::Error: " + why);
                    dynamo::Done failed;
                    // Uses the name DynamoDB itself gives a failed conditional write, so the
                    // caller gets a real error and not a success for a contribution that was not
                    // stored.
                    failed.error = dynamo::Error(dynamo::ErrorKind::Service,
                                                 "ConditionalCheckFailedException", why);
                    finished(failed);
                },
                dynamo::Context::OrderKey(schema.tableName(), schema.KeyOf(entry)));
        });
}

// A missing record becomes a new one that holds only its Id; it is kept in memory and not written
// to the store. The callback gets the same object that ranks holds. A reload replaces the pointer,
// so holders of an earlier one keep the old data.
void Aws::LoadRank(const std::string& rank_subGroup,
                   std::function<void(std::shared_ptr<NuvRank>)> onComplete) {
    if (rank_subGroup.empty()) {
        onComplete(nullptr);
        return;
    }
    context_->Load<NuvRank>(
        dynamo::AttributeValue::String(rank_subGroup),
        [this, rank_subGroup,
         onComplete = std::move(onComplete)](dynamo::Result<std::optional<NuvRank>> r) {
            if (!r.ok()) {
                engine::Log::Error("[LoadRank] " + std::string(r.error->what()));
                onComplete(nullptr);
                return;
            }
            auto record = std::make_shared<NuvRank>();
            if (r.value) {
                *record = std::move(*r.value);
            } else {
                record->Id = rank_subGroup;
            }
            ranks[rank_subGroup] = record;
            onComplete(record);
        });
}

// Answers 1 for empty arguments or a missing record, and -1 when the load fails or the player is
// not in the record. Otherwise it is the position after sorting by ascending score. Scores a=30,
// b=10, c=20 give b 1, c 2 and a 3; equal scores keep the order of Players and get different
// positions.
void Aws::GetRank(const std::string& playerId, const std::string& subgroup,
                  std::function<void(int)> callback) {
    if (playerId.empty() || subgroup.empty()) {
        callback(1);
        return;
    }
    context_->Load<NuvRank>(
        dynamo::AttributeValue::String(subgroup),
        [playerId, callback = std::move(callback)](dynamo::Result<std::optional<NuvRank>> r) {
            if (!r.ok()) {
                engine::Log::Error("[Get Rank] " + std::string(r.error->what()));
                callback(-1);
                return;
            }
            if (!r.value) {
                callback(1);
                return;
            }
            std::vector<std::pair<std::string, std::int32_t>> entries(r.value->Players.begin(),
                                                                      r.value->Players.end());
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].first == playerId) {
                    callback(static_cast<int>(i) + 1);
                    return;
                }
            }
            callback(-1);
        });
}

// Loads the record, or starts a new one, sets this player's score and saves the whole record. The
// score replaces an earlier one whether it is higher or lower.
void Aws::SaveRankAsync(std::int32_t score, const std::string& playerID,
                        const std::string& rank_subgroup, std::function<void(bool)> onComplete) {
    if (playerID.empty() || rank_subgroup.empty()) {
        onComplete(false);
        return;
    }
    context_->Load<NuvRank>(
        dynamo::AttributeValue::String(rank_subgroup),
        [this, score, playerID, rank_subgroup,
         onComplete = std::move(onComplete)](dynamo::Result<std::optional<NuvRank>> r) {
            if (!r.ok()) {
                engine::Log::Error("[Save(Load)RankAsync] " + std::string(r.error->what()));
                onComplete(false);
                return;
            }
            auto record = std::make_shared<NuvRank>();
            if (r.value) {
                *record = std::move(*r.value);
            } else {
                record->Id = rank_subgroup;
            }
            record->Players[playerID] = score;
            ranks[rank_subgroup] = record;
            // The outcome of this write goes only to the log. The true given to onComplete below
            // says that the record was loaded and the save started, not that it has finished.
            context_->Save(*record, [](dynamo::Done saved) {
                if (!saved.ok()) {
                    engine::Log::Error("[SaveRankAsync] " + std::string(saved.error->what()));
                }
            });
            onComplete(true);
        });
}

// Reads the whole table with consistent reads. A failure at any stage of the scan gives an empty
// optional rather than a partial list, while a table without areas gives an empty list.
void Aws::GetAreasAsync(std::function<void(std::optional<std::vector<NuvArea>>)> callback) {
    BasicScan<NuvArea>("NUV_Areas", std::move(callback));
}

}  // namespace NuvBackend
