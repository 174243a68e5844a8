#pragma once
// Sends the player's statistics after each quiz and fetches the averages over all
// players at login.
#include <memory>
#include <vector>

#include "backend/BackendVariables.h"
#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

class AWSSendPlayerStats : public engine::Component {
public:
    static constexpr const char* DAY_OF_YEAR = "DOY";
    static constexpr const char* SG = "SG";

    AWSShellObj* awsObj = nullptr;
    // Left empty when PlayerFollowers calls OnLogin.
    NuvPlayerObj* player = nullptr;
    std::vector<FloatVar*> stats;
    std::vector<FloatVar*> gerals;
    Callback* onQuizEnd = nullptr;

    void OnLogin(const std::shared_ptr<NuvBackend::NuvPlayer>& newPlayer);
    void LoadGeneralStats(const std::shared_ptr<NuvBackend::NuvStats>& entry);
    void OnQuizEnd();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
