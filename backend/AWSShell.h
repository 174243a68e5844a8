#pragma once
// The facade through which the game reaches the backend service: it creates the
// service, publishes both, and turns each request into a call object handed to
// one of seven queues. Values are captured when an operation is called.
//
// Composition sets the fields (and, when wanted, Connect) on an inactive object
// and then activates it, so Awake sees them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/AWSWebFifo.h"
#include "backend/AWSWebQueue.h"
#include "backend/Aws.h"
#include "backend/BackendVariables.h"
#include "backend/Outbox.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/Variables.h"

class AWSShell : public engine::Component {
public:
    using Aws = NuvBackend::Aws;
    using LoadResult = NuvBackend::Aws::LoadResult;
    using ScanFilter = NuvBackend::Aws::ScanFilter;

    AWSShellObj* awsShellObj = nullptr;
    AWSAPIObj* awsObj = nullptr;
    std::shared_ptr<Aws> aws;
    AWSWebFifo* questionsQueue = nullptr;
    AWSWebQueue* activityQueue = nullptr;
    AWSWebQueue* timeQueue = nullptr;
    AWSWebQueue* responseQueue = nullptr;
    AWSWebQueue* playerQueue = nullptr;
    AWSWebQueue* rankQueue = nullptr;
    AWSWebFifo* extraQueue = nullptr;
    NuvPlayerObj* nuvPlayer = nullptr;
    // Optional: how many records are kept on the device, not yet confirmed by the
    // store (the status page's "waiting to be sent"); left alone without an outbox.
    IntVar* unsentRecords = nullptr;

    // Where the service's client goes; the embedded store by default.
    NuvBackend::AwsConnection connection;
    // A store of the caller's instead (tests).
    std::shared_ptr<dynamo::Store> store;
    // The journal under the queues: opened in the data folder by Awake when the
    // service goes to the configured connection; a test that wants one sets it.
    std::shared_ptr<NuvBackend::Outbox> outbox;

    // The outbox record a call sends, when it was committed; without one the call
    // asks the service to build and save the record, as before.
    struct Durable {
        std::shared_ptr<NuvBackend::Outbox> outbox;
        NuvBackend::Outbox::RecordPtr record;
        explicit operator bool() const { return outbox && record; }
        void Send(Aws& service, std::function<void(const dynamo::Done&)> done) const {
            outbox->Send(record, service, std::move(done));
        }
    };

    // ---- call objects ----
    // What the queued calls share: the service they call and the queue's completion,
    // which runs at once when there is no service to call.
    class ShellCall : public AWSWebQueue::BaseCall {
    public:
        std::shared_ptr<Aws> aws;
        DelegateVoid onComplete;

    protected:
        ShellCall() = default;
        explicit ShellCall(std::shared_ptr<Aws> service) : aws(std::move(service)) {}
        // Keeps `complete` for the answer; false, after completing, without a service.
        bool Begin(DelegateVoid complete) {
            onComplete = std::move(complete);
            if (!aws) {
                onComplete();
                return false;
            }
            return true;
        }
    };
    class SaveActivityAsynCall : public ShellCall {
    public:
        std::string action, details;
        Durable durable;
        SaveActivityAsynCall(std::string a, std::string d, std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class SaveLastSeenAsyncCall : public ShellCall {
    public:
        std::string state, city;
        DelegateGeneric<bool> onResult;
        Durable durable;
        SaveLastSeenAsyncCall(std::string s, std::string c, DelegateGeneric<bool> result,
                              std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class SavePreferencesAsyncCall : public ShellCall {
    public:
        std::string preferences;
        Durable durable;
        SavePreferencesAsyncCall(std::string p, std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class SaveLevelAsyncCall : public ShellCall {
    public:
        std::int32_t level = 0;
        Durable durable;
        SaveLevelAsyncCall(std::int32_t l, std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class SaveTimeAsyncCall : public ShellCall {
    public:
        std::int64_t timespan = 0;
        bool isActive = false;
        std::string state, city;
        Durable durable;
        SaveTimeAsyncCall(std::int64_t span, bool active, std::string s, std::string c,
                          std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class SaveAnswerAsyncCall : public ShellCall {
    public:
        std::string qType, qId;
        std::int32_t qLevel = 0;
        std::string qDifficulty;
        bool isCorrect = false;
        std::string state, city;
        std::int64_t timestamp = 0;
        std::int32_t score = 0;
        double timeUsed = 0;
        std::optional<std::string> chosenAnswer;
        Durable durable;
        void Call(DelegateVoid complete) override;
    };
    class SaveStatsCall : public ShellCall {
    public:
        std::vector<float> list;
        std::shared_ptr<NuvBackend::NuvPlayer> nuvPlayer;
        Durable durable;
        SaveStatsCall(std::vector<float> l, std::shared_ptr<NuvBackend::NuvPlayer> player,
                      std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class GetStatsCall : public ShellCall {
    public:
        DelegateGeneric<std::shared_ptr<NuvBackend::NuvStats>> geralStats;
        GetStatsCall(DelegateGeneric<std::shared_ptr<NuvBackend::NuvStats>> stats,
                     std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class SaveRankAsyncCall : public ShellCall {
    public:
        std::int32_t score = 0;
        std::string playerID, rank;
        SaveRankAsyncCall(std::int32_t s, std::string player, std::string r,
                          std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class GetRankCall : public ShellCall {
    public:
        DelegateGeneric<int> onLoad;
        std::string playerID, rank;
        GetRankCall(DelegateGeneric<int> load, std::string player, std::string r,
                    std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class LoadRankCall : public ShellCall {
    public:
        DelegateGeneric<std::shared_ptr<NuvBackend::NuvRank>> onLoad;
        std::string rank;
        LoadRankCall(DelegateGeneric<std::shared_ptr<NuvBackend::NuvRank>> load, std::string r,
                     std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    class GetPlayerCall : public ShellCall {
    public:
        DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>> onLoad;
        std::string cpf;
        GetPlayerCall(DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>> load, std::string c,
                      std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    // A record of the outbox sent again: after a failure, or at the next start.
    class ResendCall : public ShellCall {
    public:
        Durable durable;
        ResendCall(Durable d, std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    // Records of an earlier run sent together, one after another, in their order.
    class ResendInOrderCall : public AWSWebQueue::BaseCall {
    public:
        std::shared_ptr<NuvBackend::Outbox> outbox;
        std::vector<NuvBackend::Outbox::RecordPtr> records;
        std::shared_ptr<Aws> aws;
        DelegateVoid onComplete;
        ResendInOrderCall(std::shared_ptr<NuvBackend::Outbox> box,
                          std::vector<NuvBackend::Outbox::RecordPtr> r,
                          std::shared_ptr<Aws> service);
        void Call(DelegateVoid complete) override;
    };
    // At most this many records of an earlier run go in one call.
    static constexpr std::size_t RESTORED_PER_CALL = 100;
    template <class T>
    class LoadCall : public ShellCall {
    public:
        DelegateGeneric<std::shared_ptr<T>, LoadResult> onLoad;
        std::string hash;
        LoadCall(DelegateGeneric<std::shared_ptr<T>, LoadResult> load, std::string h,
                 std::shared_ptr<Aws> service)
            : ShellCall(std::move(service)), onLoad(std::move(load)), hash(std::move(h)) {}
        void Call(DelegateVoid complete) override {
            if (!Begin(complete)) {
                return;
            }
            auto self = shared_from_this();
            aws->BasicLoad<T>(hash, [this, self](std::shared_ptr<T> record, LoadResult result) {
                if (onLoad) {
                    onLoad(record, result);
                }
                onComplete();
            });
        }
    };
    template <class T>
    class LoadQuestionsCall : public AWSWebFifo::BaseCall {
    public:
        DelegateGeneric<std::vector<T>> onLoad;
        std::string table;
        std::optional<ScanFilter> filter;
        std::shared_ptr<Aws> aws;
        DelegateGeneric<std::shared_ptr<AWSWebFifo::BaseCall>, bool> onComplete;
        // Optional: told when the queue gives the scan up.
        DelegateVoid onDropped;
        void OnDropped() override {
            if (onDropped) {
                onDropped();
            }
        }
        LoadQuestionsCall(std::string t, DelegateGeneric<std::vector<T>> load,
                          std::shared_ptr<Aws> service)
            : onLoad(std::move(load)), table(std::move(t)), aws(std::move(service)) {}
        LoadQuestionsCall(DelegateGeneric<std::vector<T>> load, std::optional<ScanFilter> f,
                          std::shared_ptr<Aws> service)
            : onLoad(std::move(load)),
              filter(f ? std::move(f) : std::optional<ScanFilter>(ScanFilter{})),
              aws(std::move(service)) {}
        void Call(DelegateGeneric<std::shared_ptr<AWSWebFifo::BaseCall>, bool> complete) override {
            onComplete = complete;
            auto self = shared_from_this();
            if (!aws) {
                onComplete(self, false);
                return;
            }
            auto handle = [this, self](std::optional<std::vector<T>> list) {
                if (list) {
                    onLoad(*list);
                    onComplete(self, true);
                } else {
                    onComplete(self, false);
                }
            };
            if (!table.empty()) {
                aws->BasicScan<T>(table, handle);
            } else {
                aws->BasicScan<T>(handle, filter);
            }
        }
    };

    // ---- facade operations ----
    void SaveActivityAsync(const std::string& action, const std::string& details);
    void SaveLastSeenAsync(const std::string& state, const std::string& city,
                           DelegateGeneric<bool> onResult);
    void SavePreferencesAsync(const std::string& preferences);
    void SaveLevelAsync(std::int32_t level);
    void SaveTimeAsync(std::int64_t timespan, bool isActive, const std::string& state,
                       const std::string& city);
    void SaveAnswerAsync(const std::string& qType, const std::string& qId, std::int32_t qLevel,
                         const std::string& qDifficulty, bool isCorrect, const std::string& state,
                         const std::string& city, std::int32_t score, std::int64_t timestamp,
                         double timeUsed, const std::optional<std::string>& chosenAnswer);
    void SaveStats(const std::vector<float>& list);
    void GetGeneralStats(DelegateGeneric<std::shared_ptr<NuvBackend::NuvStats>> geralStats);
    void SaveRankAsync(std::int32_t score, const std::string& rank);
    void GetRank(const std::string& rank, DelegateGeneric<int> onLoad);
    void LoadRank(const std::string& rank,
                  DelegateGeneric<std::shared_ptr<NuvBackend::NuvRank>> onLoad);
    void GetPlayer(const std::string& cpf,
                   DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>> onLoad);
    template <class T>
    void Load(const std::string& hash, DelegateGeneric<std::shared_ptr<T>, LoadResult> onLoad) {
        Enqueue(rankQueue, std::make_shared<LoadCall<T>>(std::move(onLoad), hash, aws));
    }
    template <class T>
    void LoadTable(const std::string& table, DelegateGeneric<std::vector<T>> onLoad) {
        Enqueue(questionsQueue,
                std::make_shared<LoadQuestionsCall<T>>(table, std::move(onLoad), aws));
    }
    template <class T>
    void LoadTable(DelegateGeneric<std::vector<T>> onLoad, std::optional<ScanFilter> filter) {
        Enqueue(questionsQueue,
                std::make_shared<LoadQuestionsCall<T>>(std::move(onLoad), std::move(filter), aws));
    }
    // As above, and `onDropped` hears when the queue gives the scan up.
    template <class T>
    void LoadTable(DelegateGeneric<std::vector<T>> onLoad, std::optional<ScanFilter> filter,
                   DelegateVoid onDropped) {
        auto call =
            std::make_shared<LoadQuestionsCall<T>>(std::move(onLoad), std::move(filter), aws);
        call->onDropped = std::move(onDropped);
        Enqueue(questionsQueue, std::move(call));
    }
    template <class T>
    void LoadTableInExtra(DelegateGeneric<std::vector<T>> onLoad,
                          std::optional<ScanFilter> filter) {
        Enqueue(extraQueue,
                std::make_shared<LoadQuestionsCall<T>>(std::move(onLoad), std::move(filter), aws));
    }

protected:
    void Awake() override;
    void Start() override;
    // Sends what is still waiting and gives the sends under way a moment to end.
    void OnDestroy() override;

private:
    // The records an earlier run left unsent go on their queues before any new one.
    void QueueRestored();
    template <dynamo::MappedRecord T>
    Durable Commit(const char* lane, const char* kind, const T& record);
    Durable CommitPlayer(const char* lane);
    AWSWebQueue* QueueFor(const std::string& lane) const;
    engine::Routine ResendLater(NuvBackend::Outbox::RecordPtr record, float delay);
    bool restoredQueued_ = false;

    static void Enqueue(AWSWebQueue* queue, std::shared_ptr<AWSWebQueue::BaseCall> call);
    static void Enqueue(AWSWebFifo* queue, std::shared_ptr<AWSWebFifo::BaseCall> call);
    std::shared_ptr<NuvBackend::NuvPlayer> Player() const;
};
