/*
 * Ranks the logged-in player against the others and publishes the result once. A login calls
 * ForceLoad, which tries the snapshot at most once if a maximum age is set, and otherwise scans
 * the player table; both ways end in Publish, which sorts the model and hands it out. inFlight_
 * keeps a second read from starting beside the first, and loaded ends the loading for good. From
 * then on a change of the preferences only refreshes the player's own entries and sorts again.
 */
#include "backend/GetPlayerGeneralRank.h"

#include "backend/AWSShell.h"
#include "backend/RankingSnapshot.h"
#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;

void GetPlayerGeneralRank::Awake() {
    // Invoke and CancelInvoke name the retry by this string, so it is registered before the first
    // delayed call.
    RegisterOperation(FUNC_FORCE_LOAD, [this] { ForceLoad(); });
}

void GetPlayerGeneralRank::OnEnable() {
    RequireWires("GetPlayerGeneralRank", {{"playerObj", playerObj},
                                          {"aws", aws},
                                          {"rankingLoader", rankingLoader},
                                          {"rankGeneral", rankGeneral}});
    // Reset only while nothing is built: enabling the component again after a load must not wipe
    // the model or the place already published.
    if (rankingLoader && !loaded) {
        *rankingLoader = 0;
    }
    if (rankGeneral && !loaded) {
        *rankGeneral = -1;
    }
    subscriptions_.AddIf(playerObj, &NuvPlayerObj::ValueChange,
                         [this](const std::shared_ptr<NuvPlayer>& p) { OnLogin(p); });
    // OnDisable dropped this subscription, and Publish, which first made it, does not run again
    // once the rankings are loaded.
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
        // A login can come before the shell is there; the load then asks again later instead of
        // giving up.
        Invoke(FUNC_FORCE_LOAD, RETRY_SECONDS);
        return;
    }
    // ReadSnapshot sets snapshotTried_, so when a snapshot that cannot be used leads back here,
    // this test is false and the table is scanned.
    if (snapshotMaxAge > 0 && !snapshotTried_) {
        ReadSnapshot(*shell);
        return;
    }
    // Set before the request leaves: an answer that arrives during the call clears it, and that
    // must not be overwritten.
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
    // Cleared before the early returns, or a scan that finds no player logged in would block the
    // one the next login starts.
    inFlight_ = false;
    CancelInvoke(FUNC_FORCE_LOAD);
    if (loaded) {
        return;
    }
    const auto own = Player();
    if (!own) {
        return;  // no one to rank against; the next login scans again
    }
    Publish(Ranking::Build(players, *own, rules, names));
}

void GetPlayerGeneralRank::Publish(Ranking::Model built) {
    loaded = true;
    inFlight_ = false;
    CancelInvoke(FUNC_FORCE_LOAD);
    model = std::make_shared<Ranking::Model>(std::move(built));
    // Sorted before the loader is set, so whoever reacts to it finds the entries in order and the
    // player's place already filled in.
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
    // A place that is not positive is not published: rankGeneral then keeps what it had, which is
    // -1 if no place was found before.
    const int place = model->PerformancePlace(*own->Id);
    if (place > 0 && rankGeneral) {
        *rankGeneral = place;
    }
}

// The text passed in is not used. The own entries are made again from the player record, and as
// new scores can move the places, the model is sorted afterwards.
void GetPlayerGeneralRank::OnPreferencesSet(const std::string&) {
    const auto own = Player();
    if (!model || !own) {
        return;
    }
    model->RefreshOwn(*own, Ranking::ViewerOf(*own, rules));
    Sort();
}

void GetPlayerGeneralRank::ReadSnapshot(AWSShell& shell) {
    snapshotTried_ = true;
    inFlight_ = true;
    // The rank record's load: a missing item comes back empty, without a line.
    shell.LoadRank(Ranking::SNAPSHOT_META_ID,
                   DelegateGeneric<std::shared_ptr<NuvBackend::NuvRank>>(
                       [this](const std::shared_ptr<NuvBackend::NuvRank>& meta) {
                           // A null meta is a failed read and goes on to OnSnapshotMeta, which
                           // reports it.
                           if (meta && meta->Players.empty()) {
                               // No snapshot made: the table is read, as without one.
                               inFlight_ = false;
                               // inFlight_ has to be false by now, or ForceLoad would return at
                               // once.
                               ForceLoad();
                               return;
                           }
                           OnSnapshotMeta(meta);
                       }));
}

void GetPlayerGeneralRank::OnSnapshotMeta(const std::shared_ptr<NuvBackend::NuvRank>& meta) {
    const auto own = Player();
    AWSShell* shell = aws ? aws->Value().get() : nullptr;
    // The player and the shell are fetched again, as either may have gone while the item was on
    // its way.
    if (!meta || !own || !shell) {
        SnapshotFailed("its first item could not be read");
        return;
    }
    std::string why;
    const std::int64_t at = now ? now() : NuvBackend::Aws::UnixTimestamp();
    const auto plan = Ranking::PlanSnapshotRead(*meta, *own, rules, at, snapshotMaxAge, why);
    if (!plan) {
        SnapshotFailed(why);
        return;
    }
    snapshotMeta_ = meta;
    snapshotItems_.clear();
    snapshotFailed_ = false;
    // The full count stands before the first load starts, so an item answered at once is not taken
    // for the last one.
    snapshotPending_ = plan->itemIds.size();
    if (snapshotPending_ == 0) {
        // With no items to wait for, an empty id goes straight to the build without counting
        // anything.
        OnSnapshotItem({}, nullptr);
        return;
    }
    for (const std::string& id : plan->itemIds) {
        shell->Load<NuvBackend::NuvRank>(
            id, DelegateGeneric<std::shared_ptr<NuvBackend::NuvRank>, AWSShell::LoadResult>(
                    [this, id](const std::shared_ptr<NuvBackend::NuvRank>& item,
                               const AWSShell::LoadResult&) { OnSnapshotItem(id, item); }));
    }
}

// Gathers the items in whatever order they come and builds after the last. With three items and
// the second unreadable, snapshotPending_ goes 3, 2, 1, 0; the failure is only noted on the way,
// and at 0 the build is skipped and the table is read instead.
void GetPlayerGeneralRank::OnSnapshotItem(const std::string& id,
                                          const std::shared_ptr<NuvBackend::NuvRank>& item) {
    if (loaded || !snapshotMeta_) {
        return;
    }
    if (!id.empty()) {
        if (item) {
            snapshotItems_[id] = *item;
        } else if (!snapshotFailed_) {
            snapshotFailed_ = true;
            failedItem_ = id;
        }
        if (snapshotPending_ > 0) {
            --snapshotPending_;
        }
    }
    if (snapshotPending_ > 0) {
        return;
    }
    const auto own = Player();
    std::string why = "the item " + failedItem_ + " could not be read";
    std::optional<Ranking::Model> built;
    if (!snapshotFailed_ && own) {
        built = Ranking::ModelFromSnapshot(*snapshotMeta_, snapshotItems_, *own, rules, names, why);
    }
    snapshotMeta_.reset();
    snapshotItems_.clear();
    if (!built) {
        SnapshotFailed(why);
        return;
    }
    engine::Log::Info("Ranking: read from the snapshot");
    Publish(std::move(*built));
}

void GetPlayerGeneralRank::SnapshotFailed(const std::string& why) {
    engine::Log::Warning("Ranking snapshot skipped: " + why + "; reading the players instead");
    inFlight_ = false;
    ForceLoad();
}
