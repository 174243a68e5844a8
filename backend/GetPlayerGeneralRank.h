#pragma once
// Builds the rankings once per run, after the first login, from one scan of the
// player table (the players who have saved at least once), and then keeps the
// logged-in player's own entries in step with the local record after every save.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendVariables.h"
#include "backend/Ranking.h"
#include "engine/core/Component.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

class AWSShell;

class GetPlayerGeneralRank : public engine::Component {
public:
    static constexpr const char* FUNC_FORCE_LOAD = "ForceLoad";
    // After a scan that failed for good, the next one this many seconds later.
    static constexpr float RETRY_SECONDS = 5.0f;

    IntVar* rankGeneral = nullptr;
    NuvPlayerObj* playerObj = nullptr;
    AWSShellObj* aws = nullptr;
    // Holds the built Ranking::Model; 0 until then.
    IntPtrVar* rankingLoader = nullptr;
    StringVar* playerPreferences = nullptr;
    Ranking::Rules rules;
    // The empty model with the names the screens show; the build starts from it.
    Ranking::Model names = Ranking::Model::Empty();
    // A ranking snapshot younger than this many seconds is read instead of the whole
    // player table; 0 reads the table always.
    std::int64_t snapshotMaxAge = 0;
    // Seconds since 1970 (tests set their own).
    std::function<std::int64_t()> now;

    std::shared_ptr<Ranking::Model> model;
    bool loaded = false;

    void OnLogin(const std::shared_ptr<NuvBackend::NuvPlayer>& player);
    void ForceLoad();
    void PlayersScores(const std::vector<NuvBackend::NuvPlayerRank>& players);
    void Sort();
    void OnPreferencesSet(const std::string& p);
    bool scanInFlight() const { return inFlight_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScanDropped();
    void ReadSnapshot(AWSShell& shell);
    void OnSnapshotMeta(const std::shared_ptr<NuvBackend::NuvRank>& meta);
    void OnSnapshotItem(const std::string& id, const std::shared_ptr<NuvBackend::NuvRank>& item);
    void SnapshotFailed(const std::string& why);
    void Publish(Ranking::Model built);
    std::shared_ptr<NuvBackend::NuvPlayer> Player() const;

    Subscriptions subscriptions_;
    Subscriptions preferenceSubscription_;
    bool inFlight_ = false;
    bool snapshotTried_ = false;
    std::shared_ptr<NuvBackend::NuvRank> snapshotMeta_;
    std::map<std::string, NuvBackend::NuvRank> snapshotItems_;
    std::size_t snapshotPending_ = 0;
    bool snapshotFailed_ = false;
    std::string failedItem_;
};
