#pragma once
// The statistics component over the player's statistics channels.
#include "engine/core/SceneObject.h"
#include "framework/Callbacks.h"
#include "gamedata/StatisticsChannels.h"
#include "quiz/QuizAssets.h"
#include "quiz/Statistics.h"

namespace Quiz {

// Totals, averages and the question tables' three categories, counted from each finished
// quiz; `dataLoaded` (optional) recomputes the averages after a restore.
Statistics& AddStatistics(engine::SceneObject& object, GameData::StatisticsChannels& stats,
                          QuizResultVar& quizResult, Callback* dataLoaded);

}  // namespace Quiz
