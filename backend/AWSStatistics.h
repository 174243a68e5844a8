#pragma once
// A time record every 30 seconds while a player is logged in, saying whether the
// screen was touched in that period.
#include <functional>
#include <memory>

#include "backend/BackendVariables.h"
#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

class AWSStatistics : public engine::Component {
public:
    static constexpr int ACTIVE_TIME = 30;
    static constexpr const char* INFORM_FUNC = "InformActive";

    AWSShellObj* awsObj = nullptr;
    // Left empty when PlayerFollowers calls OnPlayerLogged.
    NuvPlayerObj* nuvPlayerObj = nullptr;
    StringVar* state = nullptr;
    StringVar* city = nullptr;
    // Whether the player touches the screen this frame; the app passes the input's
    // answer in, so the backend never reads input itself.
    std::function<bool()> touching;
    bool logged = false;
    bool active = true;

    void OnPlayerLogged(const std::shared_ptr<NuvBackend::NuvPlayer>& player);
    void InformActive();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Subscriptions subscriptions_;
};
