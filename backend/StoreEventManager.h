#pragma once
// Owns the store campaign definitions and the campaigns the player has met. At
// start it computes this year's dates and lets the cloud campaign table move a
// definition's dates and rename it; when a save is loaded it finds the running
// campaign among the saved ones, or starts one from the first definition in range.
#include <map>
#include <memory>
#include <vector>

#include "backend/AWSShell.h"
#include "backend/BackendVariables.h"
#include "backend/Records.h"
#include "engine/core/Component.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "gamedata/ByteForm.h"
#include "gamedata/LocalDateTime.h"
#include "gamedata/StoreEvent.h"

class StoreEventManager : public engine::Component {
public:
    static constexpr std::int64_t ONE_DAY = 86400;

    IntPtrVar* storeManager = nullptr;
    std::vector<std::shared_ptr<GameData::StoreEventSchedule>> scheduled;
    std::map<std::uint8_t, std::shared_ptr<GameData::StoreEventSchedule>> scheduleDic;
    std::vector<std::shared_ptr<GameData::StoreEvent>> events;
    IntPtrVar* currentEvent = nullptr;
    IntPtrVar* newEvent = nullptr;
    AWSShellObj* awsShellObj = nullptr;
    // The local time; tests fix it.
    std::function<GameData::LocalDateTime()> now = [] { return GameData::LocalDateTime::Now(); };

    void ToByteArray(GameData::ByteForm::Bytes& out) const;
    // Reads the saved campaigns and chooses the running one; false on a short
    // section, which changes nothing.
    bool FromByteArray(GameData::ByteForm::ByteView in, std::size_t& pos);

    // The cloud campaign table's dates and names applied to the definitions.
    void ApplyCloudCampaigns(const std::vector<NuvBackend::NuvCampaigns>& campaigns);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnShell(const std::shared_ptr<AWSShell>& shell);
    bool asked_ = false;
    std::shared_ptr<StoreEventManager> self_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // A one-time wait for the first shell, from Awake until it comes: the campaigns are
    // asked for once, whether or not the manager is enabled then.
    Subscriptions shellWait_;
};
