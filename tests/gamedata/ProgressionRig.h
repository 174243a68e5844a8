// A GameProgression wired to its own set of variables, as composition would.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "gamedata/GameProgression.h"
#include "gamedata/StoreEvent.h"

namespace GameDataTest {

struct ProgressionRig {
    Callback onPostQuizEndUpdates, gameProgressionUpdate, onDataLoaded;
    CallbackInt onLevelSelect, onLevelSelectAndReset;
    LevelVar currentLevel;
    AreaVar currentArea, cleanArea;
    StageVar currentStage;
    IntVar totalLevels, currentLevelIndex, currentAreaIndex, currentStageIndex, maxLevel, maxArea,
        maxStage, stagePoints, points;
    FloatVar currentAreaProgress, currentLevelProgress, currentLevelPointProgress;
    IntPtrVar storeEventPointer;
    GameData::GameProgression* progression = nullptr;
    int gameOvers = 0, storeEventEnds = 0, cleaningEnds = 0, updates = 0, updateEvents = 0;
    // Last, so its components unsubscribe while the variables still exist.
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};

    explicit ProgressionRig(std::vector<std::shared_ptr<GameData::Level>> levels,
                            GameData::AnswerFeed* answers = nullptr) {
        auto& object = world.CreateObject("Progression");
        object.SetActive(false);
        auto& p = object.AddComponent<GameData::GameProgression>();
        p.onPostQuizEndUpdates = &onPostQuizEndUpdates;
        p.gameProgressionUpdate = &gameProgressionUpdate;
        p.levels = std::move(levels);
        p.currentLevel = &currentLevel;
        p.currentArea = &currentArea;
        p.currentStage = &currentStage;
        p.totalLevels = &totalLevels;
        p.currentLevelIndex = &currentLevelIndex;
        p.currentAreaIndex = &currentAreaIndex;
        p.currentStageIndex = &currentStageIndex;
        p.maxLevel = &maxLevel;
        p.maxArea = &maxArea;
        p.maxStage = &maxStage;
        p.currentAreaProgress = &currentAreaProgress;
        p.currentLevelProgress = &currentLevelProgress;
        p.currentLevelPointProgress = &currentLevelPointProgress;
        p.quizProgression = answers;
        p.stagePoints = &stagePoints;
        p.storeEventPointer = &storeEventPointer;
        p.cleanArea = &cleanArea;
        p.points = &points;
        p.onDataLoaded = &onDataLoaded;
        p.onLevelSelect = &onLevelSelect;
        p.onLevelSelectAndReset = &onLevelSelectAndReset;
        p.onGameOver.AddListener([this] { ++gameOvers; });
        p.onStoreEventEnd.AddListener([this] { ++storeEventEnds; });
        p.onCleaningEnd.AddListener([this] { ++cleaningEnds; });
        p.gameProgressionUpdateEvent.AddListener([this] { ++updateEvents; });
        gameProgressionUpdate.Event += DelegateVoid([this] { ++updates; });
        progression = &p;
        object.SetActive(true);
    }

    GameData::Level& level(int i) { return *progression->levels[static_cast<std::size_t>(i)]; }

    // Restores a position the way the save does, then raises the loaded event.
    void Load(int levelIndex, int areaIndex, int stageIndex) {
        currentLevelIndex.Value(levelIndex);
        currentAreaIndex.Value(areaIndex);
        currentStageIndex.Value(stageIndex);
        onDataLoaded.Rise();
    }

    // Answers every question of the current stage; `right` of them correctly,
    // easy first, then medium, then hard. Then ends the quiz.
    void PlayStage(int right) {
        const auto stage = currentStage.Value();
        stage->Reset();  // the quiz configurator clears the stage it prepares
        const char* kinds[] = {"Easy", "Medium", "Hard"};
        const int counts[] = {stage->questionsEasy, stage->questionsMedium, stage->questionsHard};
        for (int k = 0; k < 3; ++k) {
            for (int q = 0; q < counts[k]; ++q) {
                progression->OnQuizProgression(right-- > 0, kinds[k]);
            }
        }
        onPostQuizEndUpdates.Rise();
    }
    void PlayStagePerfect() { PlayStage(1000); }
};

}  // namespace GameDataTest
