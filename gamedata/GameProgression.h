#pragma once
// Owns the player's position in the level tree and moves it on: scores each
// answer into the current stage, after each quiz picks the next stage, area or
// level and judges a finished level against its pass mark, serves the level
// selection and restores the position after a save was loaded.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/AnswerFeed.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/Level.h"

namespace GameData {

class StoreEvent;

// What an answer was worth, for the quiz result record: `Points` earned and
// `TotalPoints` the question could have earned.
struct AnswerScore {
    float Points = 0;
    float TotalPoints = 0;
};

class GameProgression : public engine::Component {
public:
    static constexpr const char* EASY = "Easy";
    static constexpr const char* MEDIUM = "Medium";
    static constexpr const char* HARD = "Hard";
    // Level indices above this one are the event level.
    static constexpr int LAST_REGULAR_LEVEL = 2;
    static constexpr int EVENT_LEVEL = 3;

    // Wired at composition. The variables are required; the events may stay empty.
    Callback* onPostQuizEndUpdates = nullptr;
    Callback* gameProgressionUpdate = nullptr;
    SceneEvent<> gameProgressionUpdateEvent;
    std::vector<std::shared_ptr<Level>> levels;
    LevelVar* currentLevel = nullptr;
    AreaVar* currentArea = nullptr;
    StageVar* currentStage = nullptr;
    IntVar* totalLevels = nullptr;
    IntVar* currentLevelIndex = nullptr;
    IntVar* currentAreaIndex = nullptr;
    IntVar* currentStageIndex = nullptr;
    IntVar* maxLevel = nullptr;
    IntVar* maxArea = nullptr;
    IntVar* maxStage = nullptr;
    FloatVar* currentAreaProgress = nullptr;
    FloatVar* currentLevelProgress = nullptr;
    FloatVar* currentLevelPointProgress = nullptr;
    // The quiz's answers, scored by OnQuizProgression while this is active.
    AnswerFeed* quizProgression = nullptr;
    IntVar* stagePoints = nullptr;
    IntPtrVar* storeEventPointer = nullptr;  // optional: no campaigns without it
    AreaVar* cleanArea = nullptr;            // optional: no cleaning area without it
    IntVar* points = nullptr;
    Callback* onDataLoaded = nullptr;
    CallbackInt* onLevelSelect = nullptr;
    CallbackInt* onLevelSelectAndReset = nullptr;
    SceneEvent<> onGameOver;
    SceneEvent<> onStoreEventEnd;
    SceneEvent<> onCleaningEnd;

    // Scores one answered question into the current stage. `quizProgression`
    // calls it with whether the result is Correct and the question's difficulty
    // text, and writes the returned values into the result's Points and TotalPoints.
    AnswerScore OnQuizProgression(bool correct, std::string_view difficulty);
    void CalculateProgress();
    // A quiz starts on the current stage: what its answers add can be taken back.
    void BeginStageAttempt();
    // The player left the quiz: the stage gets back the counts it had when the quiz
    // started, so an attempt that does not count adds nothing and a replay of the
    // stage cannot score more answers than it has.
    void AbandonStageAttempt();
    void OnLoadData();
    void SelectLevel(int levelIndex);
    void SelectLevelAndReset(int levelIndex);

    // True when every required variable is wired.
    bool IsWired() const;
    // Total points over all levels, each level truncated separately.
    std::int32_t TotalPointsOfAllLevels() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<StoreEvent> RunningCampaign() const;
    bool CampaignRunningNotCompleted() const;
    std::shared_ptr<Area> CleaningArea() const;
    int ClampLevelIndex(int index, int upper, const char* what) const;
    void PublishAreaProgress();
    void PublishLevelProgress();
    void PublishPointProgress();
    void PublishTotalPoints();

    struct StageCounts {
        std::weak_ptr<Stage> stage;
        float easy = 0, medium = 0, hard = 0;
    };
    StageCounts attempt_;
    Subscriptions subscriptions_;
};

}  // namespace GameData
