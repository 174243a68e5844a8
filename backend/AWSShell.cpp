#include "backend/AWSShell.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "framework/FrameSkipper.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvRank;
using NuvBackend::NuvStats;

namespace {
std::string Message(const dynamo::Done& result) {
    return result.error ? std::string(result.error->what()) : std::string();
}
}  // namespace

void AWSShell::Awake() {
    aws = store ? std::make_shared<Aws>(gameObject(), store)
                : std::make_shared<Aws>(gameObject(), connection);
    if (awsObj) {
        awsObj->Value(aws);
    }
    if (awsShellObj) {
        // Null first, so subscribers see a new value even when it held this facade.
        awsShellObj->Value(nullptr);
        awsShellObj->Value(std::shared_ptr<AWSShell>(std::shared_ptr<void>(), this));
    }
}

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

std::shared_ptr<NuvPlayer> AWSShell::Player() const {
    return nuvPlayer ? nuvPlayer->Value() : nullptr;
}

// ---- facade operations ----

void AWSShell::SaveActivityAsync(const std::string& action, const std::string& details) {
    Enqueue(activityQueue, std::make_shared<SaveActivityAsynCall>(action, details, aws));
}

void AWSShell::SaveLastSeenAsync(const std::string& state, const std::string& city,
                                 DelegateGeneric<bool> onResult) {
    Enqueue(activityQueue,
            std::make_shared<SaveLastSeenAsyncCall>(state, city, std::move(onResult), aws));
}

void AWSShell::SavePreferencesAsync(const std::string& preferences) {
    Enqueue(playerQueue, std::make_shared<SavePreferencesAsyncCall>(preferences, aws));
}

void AWSShell::SaveLevelAsync(std::int32_t level) {
    Enqueue(activityQueue, std::make_shared<SaveLevelAsyncCall>(level, aws));
}

void AWSShell::SaveTimeAsync(std::int64_t timespan, bool isActive, const std::string& state,
                             const std::string& city) {
    Enqueue(timeQueue, std::make_shared<SaveTimeAsyncCall>(timespan, isActive, state, city, aws));
}

void AWSShell::SaveAnswerAsync(const std::string& qType, const std::string& qId,
                               std::int32_t qLevel, const std::string& qDifficulty, bool isCorrect,
                               const std::string& state, const std::string& city,
                               std::int32_t score, std::int64_t timestamp) {
    auto call = std::make_shared<SaveAnswerAsyncCall>();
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
    call->aws = aws;
    Enqueue(responseQueue, std::move(call));
}

void AWSShell::SaveStats(std::vector<float> list) {
    Enqueue(playerQueue, std::make_shared<SaveStatsCall>(std::move(list), Player(), aws));
}

void AWSShell::GetGeneralStats(DelegateGeneric<std::shared_ptr<NuvStats>> geralStats) {
    Enqueue(playerQueue, std::make_shared<GetStatsCall>(std::move(geralStats), aws));
}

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
    Enqueue(rankQueue, std::make_shared<GetPlayerCall>(std::move(onLoad), cpf, aws));
}

// ---- call objects ----

AWSShell::SaveActivityAsynCall::SaveActivityAsynCall(std::string a, std::string d,
                                                     std::shared_ptr<Aws> service)
    : action(std::move(a)), details(std::move(d)), aws(std::move(service)) {
    tries = 1;
}

void AWSShell::SaveActivityAsynCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveActivityAsync(
        action, details, [this, self = shared_from_this()](const dynamo::Done& r) {
            if (!r.ok()) {
                engine::Log::Error("Could not send Event: " + action + " .Error: " + Message(r));
            }
            onComplete();
        });
}

AWSShell::SaveLastSeenAsyncCall::SaveLastSeenAsyncCall(std::string s, std::string c,
                                                       DelegateGeneric<bool> result,
                                                       std::shared_ptr<Aws> service)
    : state(std::move(s)),
      city(std::move(c)),
      onResult(std::move(result)),
      aws(std::move(service)) {
    tries = 1;
}

void AWSShell::SaveLastSeenAsyncCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveLastSeenAsync(state, city, [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send Last Seen to : " + state + "/" + city +
                               " .Error: " + Message(r));
        }
        onComplete();
        onResult(r.ok());
    });
}

AWSShell::SavePreferencesAsyncCall::SavePreferencesAsyncCall(std::string p,
                                                             std::shared_ptr<Aws> service)
    : preferences(std::move(p)), aws(std::move(service)) {
    tries = 5;
    timeout = 5;
}

void AWSShell::SavePreferencesAsyncCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SavePreferencesAsync(
        preferences, [this, self = shared_from_this()](const dynamo::Done& r) {
            if (!r.ok()) {
                engine::Log::Error("Could not send Player Preferences .Error: " + Message(r));
            }
            onComplete();
        });
}

AWSShell::SaveLevelAsyncCall::SaveLevelAsyncCall(std::int32_t l, std::shared_ptr<Aws> service)
    : level(l), aws(std::move(service)) {
    tries = 1;
}

void AWSShell::SaveLevelAsyncCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveLevelAsync(level, [this, self = shared_from_this()](const dynamo::Done& r) {
        if (!r.ok()) {
            engine::Log::Error("Could not send New Max Level: " + std::to_string(level) +
                               " .Error: " + Message(r));
        }
        onComplete();
    });
}

AWSShell::SaveTimeAsyncCall::SaveTimeAsyncCall(std::int64_t span, bool active, std::string s,
                                               std::string c, std::shared_ptr<Aws> service)
    : timespan(span),
      isActive(active),
      state(std::move(s)),
      city(std::move(c)),
      aws(std::move(service)) {
    tries = 1;
}

void AWSShell::SaveTimeAsyncCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveTimeAsync(
        timespan, isActive, state, city, [this, self = shared_from_this()](const dynamo::Done& r) {
            if (!r.ok()) {
                engine::Log::Error("Could not send time activity .Error: " + Message(r));
            }
            onComplete();
        });
}

void AWSShell::SaveAnswerAsyncCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveAnswerAsync(qType, qId, qLevel, qDifficulty, isCorrect, state, city, score, timestamp,
                         [this, self = shared_from_this()](const dynamo::Done& r) {
                             if (!r.ok()) {
                                 engine::Log::Error("Could not send answer to question: " + qId +
                                                    " .Error: " + Message(r));
                             }
                             onComplete();
                         });
}

AWSShell::SaveStatsCall::SaveStatsCall(std::vector<float> l, std::shared_ptr<NuvPlayer> player,
                                       std::shared_ptr<Aws> service)
    : list(std::move(l)), nuvPlayer(std::move(player)), aws(std::move(service)) {}

void AWSShell::SaveStatsCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveStats(nuvPlayer, list);
    // The statistics save does not call back: the queue moves on two frames later.
    FrameSkipper::Skip([this, self = shared_from_this()] { onComplete(); }, 2);
}

AWSShell::GetStatsCall::GetStatsCall(DelegateGeneric<std::shared_ptr<NuvStats>> stats,
                                     std::shared_ptr<Aws> service)
    : geralStats(std::move(stats)), aws(std::move(service)) {}

void AWSShell::GetStatsCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    // A missing entry is an answer too: holding the player queue for its five
    // attempts would delay the player's own saves by more than a minute.
    aws->GetStats(
        "General",
        [this, self = shared_from_this()](std::shared_ptr<NuvStats> stats) {
            geralStats(stats);
            onComplete();
        },
        [this, self = shared_from_this()] { onComplete(); });
}

AWSShell::SaveRankAsyncCall::SaveRankAsyncCall(std::int32_t s, std::string player, std::string r,
                                               std::shared_ptr<Aws> service)
    : score(s), playerID(std::move(player)), rank(std::move(r)), aws(std::move(service)) {}

void AWSShell::SaveRankAsyncCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->SaveRankAsync(score, playerID, rank,
                       [this, self = shared_from_this()](bool) { onComplete(); });
}

AWSShell::GetRankCall::GetRankCall(DelegateGeneric<int> load, std::string player, std::string r,
                                   std::shared_ptr<Aws> service)
    : onLoad(std::move(load)),
      playerID(std::move(player)),
      rank(std::move(r)),
      aws(std::move(service)) {}

void AWSShell::GetRankCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->GetRank(playerID, rank, [this, self = shared_from_this()](int position) {
        onLoad(position);
        onComplete();
    });
}

AWSShell::LoadRankCall::LoadRankCall(DelegateGeneric<std::shared_ptr<NuvRank>> load, std::string r,
                                     std::shared_ptr<Aws> service)
    : onLoad(std::move(load)), rank(std::move(r)), aws(std::move(service)) {}

void AWSShell::LoadRankCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->LoadRank(rank, [this, self = shared_from_this()](std::shared_ptr<NuvRank> record) {
        onLoad(record);
        onComplete();
    });
}

AWSShell::GetPlayerCall::GetPlayerCall(DelegateGeneric<std::shared_ptr<NuvPlayer>> load,
                                       std::string c, std::shared_ptr<Aws> service)
    : onLoad(std::move(load)), cpf(std::move(c)), aws(std::move(service)) {}

void AWSShell::GetPlayerCall::Call(DelegateVoid complete) {
    onComplete = complete;
    if (!aws) {
        onComplete();
        return;
    }
    aws->GetPlayerAsync(cpf, [this, self = shared_from_this()](std::shared_ptr<NuvPlayer> player) {
        onLoad(player);
        onComplete();
    });
}
