#include "backend/StoreEventManager.h"

#include "engine/platform/Log.h"

using GameData::LocalDateTime;
using GameData::StoreEvent;

void StoreEventManager::Awake() {
    // The variables hand the manager around without owning it.
    self_ = std::shared_ptr<StoreEventManager>(std::shared_ptr<void>(), this);
    if (storeManager) {
        storeManager->Set(self_);
    }
    if (currentEvent) {
        currentEvent->Value(0);
    }
    if (newEvent) {
        newEvent->Value(0);
    }
    const LocalDateTime today = now();
    for (const auto& definition : scheduled) {
        if (!definition) {
            continue;
        }
        auto it = scheduleDic.find(definition->id);
        if (it != scheduleDic.end()) {
            engine::Log::Error("Cannot process event: " + definition->assetName +
                               ". It's ID conflicts with event: " + it->second->assetName);
            continue;
        }
        scheduleDic.emplace(definition->id, definition);
        definition->Setup(today);
    }
    if (awsShellObj) {
        if (awsShellObj->Value()) {
            OnShell(awsShellObj->Value());
        } else {
            shellWait_.Add(
                awsShellObj->ValueSet,
                Delegate<std::shared_ptr<AWSShell>>::Bind<&StoreEventManager::OnShell>(this));
        }
    }
}

void StoreEventManager::OnDestroy() {
    *alive_ = false;
    shellWait_.Clear();
}

void StoreEventManager::OnShell(const std::shared_ptr<AWSShell>& shell) {
    if (!shell || asked_) {
        return;
    }
    asked_ = true;
    // Unsubscribing inside the raise is safe: the list is copied on write.
    shellWait_.Clear();
    shell->LoadTableInExtra<NuvBackend::NuvCampaigns>(
        DelegateGeneric<std::vector<NuvBackend::NuvCampaigns>>(
            [this, alive = alive_](const std::vector<NuvBackend::NuvCampaigns>& campaigns) {
                if (*alive) {
                    ApplyCloudCampaigns(campaigns);
                }
            }),
        std::nullopt);
}

void StoreEventManager::ApplyCloudCampaigns(
    const std::vector<NuvBackend::NuvCampaigns>& campaigns) {
    for (const auto& record : campaigns) {
        if (!record.Id || record.Id->empty()) {
            continue;
        }
        std::int64_t begin = record.Begin;
        std::int64_t end = record.End;
        // Dates from 1970 to the end of year 9999; anything else was not written
        // as a date, and its arithmetic would overflow.
        constexpr std::int64_t LAST_SECOND = 253'402'300'799;
        if (begin < 0 || begin > LAST_SECOND || end < 0 || end > LAST_SECOND) {
            engine::Log::Warning("Campaign " + *record.Id + " has Begin " + std::to_string(begin) +
                                 " and End " + std::to_string(end) +
                                 ", not dates from 1970 to 9999: its dates are not used");
            continue;
        }
        if (end - begin < ONE_DAY) {
            end = begin + ONE_DAY;  // a campaign lasts at least one day
        }
        const LocalDateTime start = LocalDateTime::FromUnixSeconds(begin);
        const LocalDateTime finish = LocalDateTime::FromUnixSeconds(end);
        for (const auto& definition : scheduled) {
            if (definition && !definition->databaseId.empty() &&
                definition->databaseId == *record.Id) {
                definition->startCurrent = start;
                definition->endCurrent = finish;
                definition->eventName = record.Name.value_or(std::string());
            }
        }
    }
}

void StoreEventManager::ToByteArray(GameData::ByteForm::Bytes& out) const {
    GameData::WriteStoreEvents(out, events);
}

bool StoreEventManager::FromByteArray(GameData::ByteForm::ByteView in, std::size_t& pos) {
    const LocalDateTime today = now();
    // All of the section or nothing: a cut section leaves the list and the running
    // campaign as they were.
    GameData::StoreEventList saved;
    if (!GameData::ReadStoreEvents(in, pos, saved)) {
        return false;
    }
    // The save holds the player's whole list: a second load (another login in the
    // same run) replaces it rather than adding the same campaigns again.
    events.clear();
    std::shared_ptr<StoreEvent> candidate;
    for (const auto& ev : saved) {
        events.push_back(ev);
        if (auto it = scheduleDic.find(ev->eventScheduredID); it != scheduleDic.end()) {
            ev->SetEvent(it->second);
            if (ev->DateIsInRange(today)) {
                candidate = ev;  // a later saved campaign in range wins
            }
        }
    }
    if (candidate) {
        if (currentEvent) {
            currentEvent->Set(candidate);
        }
        return true;
    }
    for (const auto& definition : scheduled) {
        if (definition && scheduleDic.count(definition->id) &&
            scheduleDic.at(definition->id) == definition && definition->DateIsInRange(today)) {
            auto ev = std::make_shared<StoreEvent>();
            ev->FromEvent(definition);
            events.push_back(ev);
            if (newEvent) {
                newEvent->Set(ev);
            }
            if (currentEvent) {
                currentEvent->Set(ev);
            }
            break;
        }
    }
    return true;
}
