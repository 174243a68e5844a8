#include "backend/GetPlayerGeneralRank.h"

#include "backend/AWSShell.h"
#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;

void GetPlayerGeneralRank::Awake() {
    RegisterOperation(FUNC_FORCE_LOAD, [this] { ForceLoad(); });
}

void GetPlayerGeneralRank::OnEnable() {
    RequireWires("GetPlayerGeneralRank", {{"playerObj", playerObj},
                                          {"aws", aws},
                                          {"rankingLoader", rankingLoader},
                                          {"rankGeneral", rankGeneral}});
    if (rankingLoader && !loaded) {
        *rankingLoader = 0;
    }
    if (rankGeneral && !loaded) {
        *rankGeneral = -1;
    }
    subscriptions_.AddIf(playerObj, &NuvPlayerObj::ValueChange,
                         [this](const std::shared_ptr<NuvPlayer>& p) { OnLogin(p); });
    if (loaded) {
        preferenceSubscription_.AddIf(playerPreferences, &StringVar::ValueSet,
                                      [this](const std::string& p) { OnPreferencesSet(p); });
    }
}

void GetPlayerGeneralRank::OnDisable() {
    subscriptions_.Clear();
    preferenceSubscription_.Clear();
    CancelInvoke(FUNC_FORCE_LOAD);
}

std::shared_ptr<NuvPlayer> GetPlayerGeneralRank::Player() const {
    return playerObj ? playerObj->Value() : nullptr;
}

void GetPlayerGeneralRank::OnLogin(const std::shared_ptr<NuvPlayer>& player) {
    if (player) {
        ForceLoad();
    }
}

void GetPlayerGeneralRank::ForceLoad() {
    // One scan at a time: the queue already tries a failing one again, and a second
    // scan of the whole table while the first is on its way only doubles the reads.
    if (loaded || inFlight_) {
        return;
    }
    AWSShell* shell = aws ? aws->Value().get() : nullptr;
    if (!shell) {
        Invoke(FUNC_FORCE_LOAD, RETRY_SECONDS);
        return;
    }
    inFlight_ = true;
    AWSShell::ScanFilter filter{{"Preferences", dynamo::ScanOperator::NotNull, {}}};
    shell->LoadTable<NuvPlayerRank>(
        DelegateGeneric<std::vector<NuvPlayerRank>>(
            [this](const std::vector<NuvPlayerRank>& players) { PlayersScores(players); }),
        filter, DelegateVoid([this] { OnScanDropped(); }));
}

void GetPlayerGeneralRank::OnScanDropped() {
    inFlight_ = false;
    if (!loaded) {
        engine::Log::Warning("Ranking: the player scan failed; trying again in 5 s");
        Invoke(FUNC_FORCE_LOAD, RETRY_SECONDS);
    }
}

void GetPlayerGeneralRank::PlayersScores(const std::vector<NuvPlayerRank>& players) {
    inFlight_ = false;
    CancelInvoke(FUNC_FORCE_LOAD);
    if (loaded) {
        return;
    }
    const auto own = Player();
    if (!own) {
        return;  // no one to rank against; the next login scans again
    }
    loaded = true;
    model = std::make_shared<Ranking::Model>(Ranking::Build(players, *own, rules, names));
    Sort();
    if (rankingLoader) {
        rankingLoader->Set(model);
    }
    preferenceSubscription_.AddIf(playerPreferences, &StringVar::ValueSet,
                                  [this](const std::string& p) { OnPreferencesSet(p); });
}

void GetPlayerGeneralRank::Sort() {
    if (!model) {
        return;
    }
    model->Sort();
    const auto own = Player();
    if (!own || !own->Id) {
        return;
    }
    const int place = model->PerformancePlace(*own->Id);
    if (place > 0 && rankGeneral) {
        *rankGeneral = place;
    }
}

void GetPlayerGeneralRank::OnPreferencesSet(const std::string&) {
    const auto own = Player();
    if (!model || !own) {
        return;
    }
    model->RefreshOwn(*own, Ranking::ViewerOf(*own, rules));
    Sort();
}
