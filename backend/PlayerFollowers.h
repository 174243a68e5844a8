#pragma once
// The one subscriber of the player variable. Whoever follows a login runs from
// here, in a fixed order: activity reporting, then the save restore, then the quiz
// configurator. Separate subscriptions would run in whatever order the
// components became active, and a configurator that prepares its quiz before the
// restore sees the stage of the previous player and is then reset.
#include <memory>

#include "backend/BackendVariables.h"
#include "engine/core/Component.h"
#include "framework/Delegate.h"
#include "framework/Subscriptions.h"

class PlayerFollowers : public engine::Component {
public:
    using Follower = DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>;

    NuvPlayerObj* nuvPlayerObj = nullptr;
    Follower reportActivity;  // AWSHelper, AWSSendPlayerStats, AWSStatistics
    Follower restoreSave;     // PlayerSave: the record's Preferences
    Follower prepareQuiz;     // the quiz configurator

    void OnPlayer(const std::shared_ptr<NuvBackend::NuvPlayer>& player);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
