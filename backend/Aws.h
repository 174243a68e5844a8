#pragma once
// The one class that talks to the cloud tables. It owns the persistence client,
// keeps the logged-in player's record and offers one asynchronous operation per
// thing the game stores or fetches. Every result arrives on the main thread;
// failures are written to the error log with each operation's fixed prefix.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Records.h"
#include "dynamo/Context.h"
#include "dynamo/HttpDynamo.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace NuvBackend {

// Where the persistence client goes: a DynamoDB endpoint (or the regional one)
// when `useDynamoDB`, otherwise the embedded store file.
struct AwsConnection {
    bool useDynamoDB = false;
    dynamo::HttpDynamoConfig dynamo;
    std::string storePath;          // empty: "tables.db" in the persistent data folder
    std::string caBundle;           // certificate authorities for HTTPS; empty: the system's
    std::string credentialsSource;  // where the keys came from, for the log
    // Most records the outbox keeps unsent ("outboxLimit").
    std::size_t outboxLimit = 5000;
};

// The connection from the game's settings: "endpoint" (a DynamoDB-compatible
// server; absent means the embedded store), "region", "accessKeyId",
// "secretAccessKey", and, when the schema has them, "sessionToken", "caFile",
// "storePath" and "outboxLimit"; then the AWS settings every SDK reads (AWS_ENDPOINT_URL, the
// shared credentials and config files of AWS_PROFILE, AWS_MAX_ATTEMPTS, …).
// Throws engine::SettingsError for unusable AWS settings.
AwsConnection AwsConnectionFromSettings(const engine::Settings& settings,
                                        const engine::Settings::Environment& environment);
// The same with the process environment.
AwsConnection AwsConnectionFromSettings(const engine::Settings& settings);

class Aws {
public:
    enum class LoadResult { Done = 0, Error = 1, NoEntry = 2 };

    using SaveCallback = std::function<void(const dynamo::Done&)>;
    using PlayerCallback = std::function<void(std::shared_ptr<NuvPlayer>)>;
    using ScanFilter = std::vector<dynamo::ScanCondition>;

    Aws(engine::SceneObject& owner, const AwsConnection& connection);
    // Over a store of the caller's (tests, tools).
    Aws(engine::SceneObject& owner, std::shared_ptr<dynamo::Store> store);
    Aws(const Aws&) = delete;
    Aws& operator=(const Aws&) = delete;
    ~Aws();

    // NOLINTNEXTLINE(bugprone-reserved-identifier): the data model's name
    std::shared_ptr<NuvPlayer> _Player;
    std::map<std::string, std::shared_ptr<NuvRank>> ranks;
    // Whether the last AuthenticateAsync answer with no player was a service
    // failure rather than an unknown CPF or a wrong registration.
    bool lastAuthenticateServiceError = false;
    // That failure, so the player can be told what could not be read.
    std::optional<dynamo::Error> lastAuthenticateError;

    dynamo::Store& DynamoClient() const { return *store_; }
    dynamo::Context& DynamoContext() const { return *context_; }
    // A fresh context over the same client, not kept.
    std::shared_ptr<dynamo::Context> NewDynamoContext() const;

    static std::int64_t UnixTimestamp();
    bool ConfirmAuthenticated() const { return _Player != nullptr; }

    // Generic access.
    template <class T>
    void BasicScan(const std::string& tableName,
                   std::function<void(std::optional<std::vector<T>>)> callback) {
        if (tableName.empty()) {
            return;
        }
        dynamo::ScanOptions options;
        options.tableName = tableName;
        options.consistentRead = true;
        Scan<T>(std::move(options), tableName, std::move(callback));
    }
    template <class T>
    void BasicScan(std::function<void(std::optional<std::vector<T>>)> callback,
                   const std::optional<ScanFilter>& filter) {
        dynamo::ScanOptions options;
        options.consistentRead = true;
        if (filter) {
            options.conditions = *filter;
        }
        Scan<T>(std::move(options), T::Schema().typeName(), std::move(callback));
    }
    template <class T>
    void BasicLoad(const std::string& hash,
                   std::function<void(std::shared_ptr<T>, LoadResult)> callback) {
        context_->Load<T>(
            dynamo::AttributeValue::String(hash),
            [callback = std::move(callback)](dynamo::Result<std::optional<T>> r) {
                if (!r.ok()) {
                    engine::Log::Error("BasicLoad(): " + std::string(r.error->what()));
                    callback(nullptr, LoadResult::Error);
                } else if (r.value) {
                    callback(std::make_shared<T>(std::move(*r.value)), LoadResult::Done);
                } else {
                    engine::Log::Error("BasicLoad() result");
                    callback(nullptr, LoadResult::NoEntry);
                }
            });
    }

    // Player. An inactive player is handed to the callback but never becomes the
    // current player.
    void AuthenticateAsync(const std::string& cpf, const std::string& password,
                           PlayerCallback callback);
    void GetPlayerAsync(const std::string& cpf, PlayerCallback callback);
    void UpdatePlayer(SaveCallback callback);
    void SavePreferencesAsync(const std::string& preferences, SaveCallback callback);
    void SaveLastSeenAsync(const std::string& state, const std::string& city,
                           SaveCallback callback);
    void SaveLevelAsync(std::int32_t level, SaveCallback callback);
    void SaveUnlockedAreaAsync(const std::string& areaId, SaveCallback callback);

    // The records the event operations save, with a new id; nothing without a
    // logged-in player (or, for activities and time, without the texts they need).
    // `timeUsed` in seconds, clamped at 0; `chosenAnswer` absent leaves the attribute out.
    std::optional<NuvAnswer> NewAnswer(const std::string& qType, const std::string& qId,
                                       std::int32_t qLevel, const std::string& qDifficulty,
                                       bool isCorrect, const std::string& state,
                                       const std::string& city, std::int32_t score,
                                       std::int64_t timestamp, double timeUsed,
                                       const std::optional<std::string>& chosenAnswer) const;
    std::optional<NuvActivity> NewActivity(const std::string& action,
                                           const std::string& details) const;
    std::optional<NuvTime> NewTime(std::int64_t timespan, bool isActive, const std::string& state,
                                   const std::string& city) const;
    // An unsent save of the player newer than the record the login loaded (the
    // outbox's), which the login then goes on from.
    std::function<std::optional<NuvPlayer>(const NuvPlayer& stored)> unsentPlayer;

    // Event records.
    void SaveAnswerAsync(const std::string& qType, const std::string& qId, std::int32_t qLevel,
                         const std::string& qDifficulty, bool isCorrect, const std::string& state,
                         const std::string& city, std::int32_t score, std::int64_t timestamp,
                         double timeUsed, const std::optional<std::string>& chosenAnswer,
                         SaveCallback callback);
    void SaveActivityAsync(const std::string& action, const std::string& details,
                           SaveCallback callback);
    void SaveTimeAsync(std::int64_t timespan, bool isActive, const std::string& state,
                       const std::string& city, SaveCallback callback);

    // Statistics.
    void GetStats(const std::string& stat_id,
                  std::function<void(std::shared_ptr<NuvStats>)> callback,
                  std::function<void()> onNoEntry = {});
    void SaveStats(const std::shared_ptr<NuvPlayer>& player,
                   std::optional<std::vector<float>> stats);
    // The same contribution under an id of the caller's: it counts once however
    // often it is sent; `done` says whether "General" has it.
    void SaveStats(const std::shared_ptr<NuvPlayer>& player, std::vector<float> stats,
                   const std::string& contributionId, const SaveCallback& done);
    // How many contribution ids "General" remembers.
    static constexpr std::size_t APPLIED_KEPT = 64;

    // Rank records.
    void LoadRank(const std::string& rank_subGroup,
                  std::function<void(std::shared_ptr<NuvRank>)> onComplete);
    void GetRank(const std::string& playerId, const std::string& subgroup,
                 std::function<void(int)> callback);
    void SaveRankAsync(std::int32_t score, const std::string& playerID,
                       const std::string& rank_subgroup, std::function<void(bool)> onComplete);

    // Areas.
    void GetAreasAsync(std::function<void(std::optional<std::vector<NuvArea>>)> callback);

private:
    template <class T>
    void Scan(dynamo::ScanOptions options, const std::string& name,
              std::function<void(std::optional<std::vector<T>>)> callback) {
        context_->ScanAll<T>(
            std::move(options), [name, callback = std::move(callback)](dynamo::ScanResult<T> r) {
                if (!r.ok()) {
                    engine::Log::Error(
                        (r.stage == dynamo::ScanStage::Start ? "[Scan Load " : "[Scan Remaining ") +
                        name + "] " + r.error->what());
                    callback(std::nullopt);
                    return;
                }
                callback(std::move(r.items));
            });
    }
    void UpdateStat(const std::string& statName, std::vector<float> stats, std::int32_t count,
                    const std::string& contributionId, int attempt,
                    const std::function<void(const dynamo::Done&)>& finished);
    // Statistics updates read, change and save whole entries; two at once would
    // lose one's contribution, so they run one after the other.
    void RunStatJob(std::function<void(std::function<void()>)> job);
    void NextStatJob();
    std::deque<std::function<void(std::function<void()>)>> statJobs_;
    bool statBusy_ = false;
    void SavePlayer(SaveCallback callback);

    engine::MainThreadQueue& mainThread_;
    // Results of contexts made by NewDynamoContext may outlive the service.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<dynamo::Store> store_;
    std::shared_ptr<dynamo::Executor> executor_;
    std::unique_ptr<dynamo::Context> context_;
};

}  // namespace NuvBackend
