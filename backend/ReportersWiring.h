#pragma once
// The activity reports (logins, menus, quizzes), the answers, the statistics and the
// time records, and the one follower of the logged-in player, wired to the player's,
// the progress and the statistics channel groups.
#include <functional>
#include "backend/AWSHelper.h"
#include "backend/AWSQuestionResult.h"
#include "backend/AWSSendPlayerStats.h"

#include "backend/AWSStatistics.h"
#include "backend/BackendVariables.h"
#include "backend/PlayerFollowers.h"
#include "engine/core/SceneObject.h"
#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "gamedata/PlayerChannels.h"
#include "gamedata/ProgressChannels.h"
#include "gamedata/StatisticsChannels.h"
#include "quiz/QuizAssets.h"

namespace NuvBackend {

// The reporters' channels outside the three groups; all required.
struct ReporterChannels {
    AWSShellObj* aws = nullptr;
    NuvPlayerObj* player = nullptr;
    IntVar* uiState = nullptr;
    Callback* quizInit = nullptr;
    QuizResultVar* quizResult = nullptr;
    QuestionResultVar* questionResult = nullptr;
    // After a quiz: the player's averages go to the statistics entry.
    Callback* quizEnd = nullptr;
    // Whether the screen is touched this frame (the time records count active play).
    std::function<bool()> touching;
};

struct Reporters {
    AWSHelper* helper = nullptr;
    AWSQuestionResult* answers = nullptr;
    AWSSendPlayerStats* stats = nullptr;
    AWSStatistics* time = nullptr;
    // Reports the login; its restoreSave and prepareQuiz are the caller's.
    PlayerFollowers* followers = nullptr;
};

// Adds the reporters to `object`, in the order the game runs them.
Reporters AddReporters(engine::SceneObject& object, const ReporterChannels& channels,
                       GameData::PlayerChannels& player, GameData::ProgressChannels& progress,
                       GameData::StatisticsChannels& stats);

}  // namespace NuvBackend
