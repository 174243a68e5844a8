#pragma once
// The weekly cleaning area of the event level: every calendar week since the
// player last cleaned adds one cleaning stage, and the dirt drawn over the store
// follows the share of stages still to play.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/Area.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/LocalDateTime.h"

namespace GameData {

class StoreCleanManager : public engine::Component {
public:
    static constexpr float MIN = 0.0f;
    static constexpr float MAX_DIRT = 0.75f;
    // Name of the global shader value that draws the dirt; composition binds
    // `cutoutDirt` to it.
    static constexpr const char* CUTOUT_DIRT = "_CutoutDirt";
    static constexpr std::int32_t CLEAN_QUESTIONS_EASY = 4;
    static constexpr std::int32_t CLEAN_QUESTIONS_MEDIUM = 1;
    static constexpr std::int32_t CLEAN_QUESTIONS_HARD = 1;
    static constexpr std::int32_t CLEAN_POINTS_EASY = 10;
    static constexpr std::int32_t CLEAN_POINTS_MEDIUM = 15;
    static constexpr std::int32_t CLEAN_POINTS_HARD = 20;

    // Wired at composition.
    IntPtrVar* currentEvent = nullptr;
    IntVar* cleanWeekIndex = nullptr;
    IntVar* maxLevel = nullptr;
    IntVar* currentLevel = nullptr;
    AreaVar* areaVar = nullptr;
    Callback* quizEnd = nullptr;
    FloatVar* cutoutDirt = nullptr;  // the "_CutoutDirt" shader value
    Area baseArea;                   // colours and portrait of the cleaning area
    // Local date and time now; replaceable so the week is deterministic in tests.
    std::function<LocalDateTime()> clock = [] { return LocalDateTime::Now(); };

    std::int32_t week = 0;
    std::int32_t weeks = 0;
    std::shared_ptr<Area> area;

    // Week of the year, weeks starting on Monday, week 1 the first with four days
    // in the year; late December stays in its own year (up to 53).
    static std::int32_t GetWeekNumber(LocalDateTime dtPassed);
    std::int32_t GetCurrentWeekNumber() const;

    void OnWeekLoaded(std::int32_t cleanWeek);
    void OnQuizEnd();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirt(float value);
    bool CampaignRunningNotCompleted() const;
    void OnLevelSet(std::int32_t level);
    Subscriptions subscriptions_;
};

}  // namespace GameData
