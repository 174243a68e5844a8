#pragma once
// Where the player is and how far they got: the variables the progression publishes
// and the save, the screens and the question road read. One owner holds them (the
// game's composition, or a test's rig) and hands the group to each wiring function,
// so the two wire the same fields the same way.
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"

namespace GameData {

struct ProgressChannels {
    LevelVar level;
    AreaVar area;
    // The weekly cleaning area, played on the event level.
    AreaVar clean;
    StageVar stage;
    IntVar totalLevels, levelIndex, areaIndex, stageIndex;
    IntVar maxLevel, maxArea, maxStage;
    IntVar stagePoints, points;
    FloatVar areaProgress, levelProgress, levelPointProgress;
    // The running campaign or cleaning week (0: none).
    IntPtrVar storeEvent;
    // After a quiz: the progression moves on (postQuizUpdate), then tells the screens.
    Callback postQuizUpdate, progressUpdate;
    // The save was restored (or there was none).
    Callback dataLoaded;
    CallbackInt levelSelect, levelSelectAndReset;
};

}  // namespace GameData
