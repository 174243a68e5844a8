/*
 * Awards a stage's badge when the stage was incomplete on becoming current and is complete when
 * play leaves it. OnEnable records the starting stage before subscribing; the area and stage
 * handlers then judge the old stage before replacing it.
 */
#include "gamedata/BadgesManager.h"

#include <algorithm>

#include "framework/RequiredWires.h"

namespace GameData {

void BadgesManager::OnEnable() {
    RequireWires("BadgesManager", {{"currentArea", currentArea},
                                   {"currentStage", currentStage},
                                   {"badgeList", badgeList},
                                   {"badge", badge}});
    // The area goes first: OnAreaSet clears oldStage, which the next block fills.
    if (currentArea) {
        OnAreaSet(currentArea->Value());
    }
    // The stage being played when this starts may still be finished in play.
    if (currentStage) {
        oldStage = currentStage->Value();
        oldStageWasComplete_ = oldStage && oldStage->Complete();
    }
    subs_.AddIf(currentArea, &AreaVar::ValueSet,
                [this](const std::shared_ptr<Area>& a) { OnAreaSet(a); });
    subs_.AddIf(quizEnd, &Callback::Event,
                [this] { playedStage_ = currentStage ? currentStage->Value() : nullptr; });
    subs_.AddIf(currentStage, &StageVar::ValueSet,
                [this](const std::shared_ptr<Stage>& s) { OnStageSet(s); });
}

void BadgesManager::OnDisable() {
    subs_.Clear();
}

std::shared_ptr<const Badge> BadgesManager::EarnedOnOldStage() const {
    if (!oldStage || !oldStage->badge || oldStageWasComplete_ || !oldStage->Complete()) {
        return nullptr;
    }
    // An expired playedStage_ locks to null and so matches no old stage.
    if (quizEnd && playedStage_.lock() != oldStage) {
        return nullptr;
    }
    return oldStage->badge;
}

bool BadgesManager::Listed(const std::shared_ptr<const Badge>& b) const {
    return std::find(badges->begin(), badges->end(), b) != badges->end();
}

void BadgesManager::OnAreaSet(const std::shared_ptr<Area>& newArea) {
    // The progression sets the next area before its stage: the last stage of the
    // area left behind is announced here, or never.
    const auto earned = EarnedOnOldStage();
    // Cleared so that the stage event that follows cannot award the same stage again.
    oldStage.reset();
    oldStageWasComplete_ = false;
    badges->clear();
    if (newArea) {
        for (const auto& s : newArea->stages) {
            if (s && s->Complete() && s->badge) {
                badges->push_back(s->badge);
            }
        }
    }
    PublishList();
    // The earned badge is announced but not added, as the list now belongs to the new area.
    if (earned && !Listed(earned)) {
        Announce(earned);
    }
}

void BadgesManager::OnStageSet(const std::shared_ptr<Stage>& newStage) {
    // Setting the same stage again skips the award but still refreshes the flag below, so a stage
    // complete by then earns nothing later.
    if (newStage != oldStage) {
        if (const auto earned = EarnedOnOldStage(); earned && !Listed(earned)) {
            badges->push_back(earned);
            PublishList();
            Announce(earned);
        }
    }
    oldStage = newStage;
    oldStageWasComplete_ = newStage && newStage->Complete();
}

void BadgesManager::PublishList() {
    if (badgeList) {
        badgeList->Set(badges);
    }
}

void BadgesManager::Announce(const std::shared_ptr<const Badge>& b) {
    if (badge) {
        // The pointer carries plain objects; the card only reads it.
        badge->Set(std::const_pointer_cast<Badge>(b));
    }
}

}  // namespace GameData
