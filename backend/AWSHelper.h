#pragma once
// Reports what the player does to the cloud: the login, where the player was last
// seen, the save blob, the highest level, the avatar, screen changes and the start
// and end of each quiz.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/BackendVariables.h"
#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"

class QuizResultVar;

class AWSHelper : public engine::Component {
public:
    enum class State : std::int32_t { Idle = 0, Processing = 1, Done = 2 };

    static constexpr const char* AVATAR_PREFERENCE = "AVConfig";

    AWSShellObj* awsObj = nullptr;
    // Left empty when the player's followers are run by PlayerFollowers, which
    // then calls OnNewPlayer first.
    NuvPlayerObj* nuvPlayerObj = nullptr;
    StringVar* stateNameObj = nullptr;
    StringVar* cityNameObj = nullptr;
    StringVar* playerPreferences = nullptr;
    IntVar* maxLevel = nullptr;
    StringVar* avatarConfiguration = nullptr;
    IntVar* uiState = nullptr;
    Callback* onQuizInit = nullptr;
    IntVar* currentLevelIndex = nullptr;
    AreaVar* currentArea = nullptr;
    IntVar* currentStageIndex = nullptr;
    QuizResultVar* onQuizEnd = nullptr;

    std::shared_ptr<AWSShell> aws;
    std::shared_ptr<NuvBackend::NuvPlayer> nuvPlayer;
    std::string stateName;
    std::string cityName;
    State lastSeenState = State::Idle;

    // The clock of the login time text (UTC); tests set a fixed one.
    std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };

    void OnAWSSet(const std::shared_ptr<AWSShell>& shell);
    void OnNewPlayer(const std::shared_ptr<NuvBackend::NuvPlayer>& player);
    void SendLastSeen();
    void OnChangeMaxLevel(const std::int32_t& newMaxLevel);
    void OnVatarConfigurationChange(const std::string& config);
    void OnSetUIState(const std::int32_t& ui);
    void OnQuizInit();
    // The ended quiz's text form; null for a result without question results.
    void OnQuizEnd(const std::string* resultText);

    // "HH:mm dd/MM/yy" of a UTC time.
    static std::string LoginTimeText(std::chrono::system_clock::time_point utc);
    // The name of a core screen state, or its decimal number.
    static std::string StateName(std::int32_t state);
    static std::string QuizInitText(std::int32_t levelIndex, const std::string& areaName,
                                    std::int32_t stageIndex);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateName(const std::string& text);
    void OnCityName(const std::string& text);
    void OnPreferences(const std::string& text);
    void OnLastSeenResult(const bool& ok);
    Subscriptions subscriptions_;
};
