/*
 * Listens to the wired variables and callbacks and turns what they report into saves on the shell
 * held in aws. OnEnable fills in start values and subscribes, the handlers forward each change,
 * and OnDisable drops the subscriptions. Most handlers do nothing while no shell is there. The
 * last-seen save is different: it needs the shell, the player, the state and the city, which can
 * arrive in any order, so each arrival calls SendLastSeen and the one that completes the set sends
 * it.
 */
#include "backend/AWSHelper.h"

#include <cstdio>
#include <ctime>

#include "backend/AWSEvent.h"
#include "backend/AWSShell.h"
#include "backend/QuizBridge.h"
#include "engine/platform/Preferences.h"
#include "framework/RequiredWires.h"

namespace {
using PlayerPtr = std::shared_ptr<NuvBackend::NuvPlayer>;
using ShellPtr = std::shared_ptr<AWSShell>;
using StringDelegate = DelegateGeneric<std::string>;
using IntDelegate = DelegateGeneric<std::int32_t>;

// Indexed by the screen state's number, so the order is the mapping: an entry put in the middle
// would shift the text recorded for each later state.
const char* const STATE_NAMES[] = {"None",
                                   "Login",
                                   "Avatar",
                                   "Status",
                                   "Statistics",
                                   "ResultCorrect",
                                   "ResultIncorrect",
                                   "ResultTimeout",
                                   "PersonalDevelopment",
                                   "RankingChooser",
                                   "Dialog",
                                   "LevelProgression",
                                   "AreaProgression",
                                   "AvatarSelection",
                                   "LevelSelection",
                                   "Ranking",
                                   "RankingGroup",
                                   "QuizSummary"};
}  // namespace

std::string AWSHelper::LoginTimeText(std::chrono::system_clock::time_point utc) {
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm parts{};
    // Fills the caller's own struct, in UTC, rather than the shared buffer that plain gmtime
    // returns.
    gmtime_r(&t, &parts);
    char buffer[32];
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024, 07:09 has month 2 and year 124,
    // which gives "07:09 05/03/24".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d %02d/%02d/%02d", parts.tm_hour, parts.tm_min,
                  parts.tm_mday, parts.tm_mon + 1, parts.tm_year % 100);
    return buffer;
}

std::string AWSHelper::StateName(std::int32_t state) {
    // Both ends are checked before the table is indexed: 17 gives "QuizSummary", while 18 gives
    // "18" and -1 gives "-1".
    if (state >= 0 && state < static_cast<std::int32_t>(std::size(STATE_NAMES))) {
        return STATE_NAMES[state];
    }
    return std::to_string(state);
}

std::string AWSHelper::QuizInitText(std::int32_t levelIndex, const std::string& areaName,
                                    std::int32_t stageIndex) {
    // Indices count from 0 and the text from 1: level index 0, area "North" and stage index 2 give
    // "Level 1, North, Stage 3."
    return "Level " + std::to_string(levelIndex + 1) + ", " + areaName + ", Stage " +
           std::to_string(stageIndex + 1) + ".";
}

void AWSHelper::OnEnable() {
    RequireWires("AWSHelper", {{"awsObj", awsObj}});
    if (awsObj) {
        // A shell set before this component was enabled raises no event for it, so the present
        // value is picked up by hand.
        if (awsObj->Value()) {
            aws = awsObj->Value();
            SendLastSeen();
        }
        subscriptions_.Add(awsObj->ValueSet,
                           DelegateGeneric<ShellPtr>::Bind<&AWSHelper::OnAWSSet>(this));
    }
    if (nuvPlayerObj) {
        subscriptions_.Add(nuvPlayerObj->ValueSet,
                           DelegateGeneric<PlayerPtr>::Bind<&AWSHelper::OnNewPlayer>(this));
    }
    if (stateNameObj) {
        subscriptions_.Add(stateNameObj->ValueSet,
                           StringDelegate::Bind<&AWSHelper::OnStateName>(this));
    }
    if (cityNameObj) {
        subscriptions_.Add(cityNameObj->ValueSet,
                           StringDelegate::Bind<&AWSHelper::OnCityName>(this));
    }
    if (playerPreferences) {
        subscriptions_.Add(playerPreferences->ValueSet,
                           StringDelegate::Bind<&AWSHelper::OnPreferences>(this));
    }
    if (uiState) {
        subscriptions_.Add(uiState->ValueChange, IntDelegate::Bind<&AWSHelper::OnSetUIState>(this));
    }
    if (avatarConfiguration) {
        // The stored avatar goes into the variable before the subscription, so that restoring it
        // is not recorded as a CONFIG_AVATAR activity.
        avatarConfiguration->Value(
            engine::Preferences::Shared().GetString(AVATAR_PREFERENCE, std::string()));
        subscriptions_.Add(avatarConfiguration->ValueChange,
                           StringDelegate::Bind<&AWSHelper::OnVatarConfigurationChange>(this));
    }
    if (onQuizInit) {
        subscriptions_.Add(onQuizInit->Event, DelegateVoid::Bind<&AWSHelper::OnQuizInit>(this));
    }
    if (onQuizEnd) {
        QuizBridge::SubscribeQuizEnd(subscriptions_, *onQuizEnd,
                                     [this](const std::string* text) { OnQuizEnd(text); });
    }
    if (maxLevel) {
        // Reset before subscribing as well; the other way round, the -1 would reach
        // OnChangeMaxLevel and be saved as level 0.
        maxLevel->Value(-1);
        subscriptions_.Add(maxLevel->ValueChange,
                           IntDelegate::Bind<&AWSHelper::OnChangeMaxLevel>(this));
    }
}

// The shell, the player and lastSeenState are kept, so a last-seen save that is done is not
// repeated after the component is enabled again.
void AWSHelper::OnDisable() {
    subscriptions_.Clear();
}

void AWSHelper::OnAWSSet(const std::shared_ptr<AWSShell>& shell) {
    aws = shell;
    SendLastSeen();
}

// The login activity goes out for each player set here, whereas the last-seen save stops once one
// has succeeded.
void AWSHelper::OnNewPlayer(const std::shared_ptr<NuvBackend::NuvPlayer>& player) {
    nuvPlayer = player;
    if (aws) {
        aws->SaveActivityAsync(AWSEvent::GAME_LOGGED, LoginTimeText(utcNow()));
    }
    SendLastSeen();
}

void AWSHelper::OnStateName(const std::string& text) {
    stateName = text;
    SendLastSeen();
}

void AWSHelper::OnCityName(const std::string& text) {
    cityName = text;
    SendLastSeen();
}

void AWSHelper::OnPreferences(const std::string& text) {
    if (aws) {
        aws->SavePreferencesAsync(text);
    }
}

void AWSHelper::SendLastSeen() {
    if (lastSeenState != State::Idle || !aws || !nuvPlayer || stateName.empty() ||
        cityName.empty()) {
        return;
    }
    // Set before the call, so that another arrival during the save cannot start a second one, and
    // a result that comes at once is not overwritten.
    lastSeenState = State::Processing;
    aws->SaveLastSeenAsync(stateName, cityName,
                           DelegateGeneric<bool>::Bind<&AWSHelper::OnLastSeenResult>(this));
}

void AWSHelper::OnLastSeenResult(const bool& ok) {
    // After a failure nothing is sent from here; the next shell, player, state or city to arrive
    // tries again. Done is never left.
    lastSeenState = ok ? State::Done : State::Idle;
}

void AWSHelper::OnChangeMaxLevel(const std::int32_t& newMaxLevel) {
    if (aws) {
        // The variable counts levels from 0 and the stored record from 1: index 4 is saved as
        // level 5.
        aws->SaveLevelAsync(newMaxLevel + 1);
    }
}

void AWSHelper::OnVatarConfigurationChange(const std::string& config) {
    // Kept locally first, so the choice is remembered even when there is no shell to report it to.
    engine::Preferences::Shared().SetString(AVATAR_PREFERENCE, config);
    if (aws) {
        aws->SaveActivityAsync(AWSEvent::CONFIG_AVATAR, config);
    }
}

void AWSHelper::OnSetUIState(const std::int32_t& ui) {
    // States 0 and 1, None and Login, are not recorded as entered menus.
    if (ui < 2 || !aws) {
        return;
    }
    aws->SaveActivityAsync(AWSEvent::ENTER_MENU, StateName(ui));
}

void AWSHelper::OnQuizInit() {
    if (!aws) {
        return;
    }
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // method. An unwired index counts as 0 and a missing area as an empty name.
    const auto& area = currentArea ? currentArea->Value() : nullptr;
    aws->SaveActivityAsync(AWSEvent::INIT_QUIZ,
                           QuizInitText(currentLevelIndex ? currentLevelIndex->Value() : 0,
                                        area ? area->name : std::string(),
                                        currentStageIndex ? currentStageIndex->Value() : 0));
}

void AWSHelper::OnQuizEnd(const std::string* resultText) {
    if (!aws || !resultText) {
        return;
    }
    aws->SaveActivityAsync(AWSEvent::ENDED_QUIZ, *resultText);
}
