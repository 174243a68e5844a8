/*
 * Turns the weeks since the last cleaning into an area with one stage per week, and the unfinished
 * share of those stages into a dirt value. Enabling fixes the current week and subscribes; the
 * first saved week to arrive then builds the area, and later quiz ends and level changes update
 * the dirt and the saved week from it.
 */
#include "gamedata/StoreCleanManager.h"

#include "engine/platform/Log.h"
#include "gamedata/StoreEvent.h"

namespace GameData {

// Finds the Monday that opens week 1 and counts whole weeks from it. If January 1 is weekday 4,
// offset is 11 % 7 = 4, moved back to -3, so that day is in week 1. If it is weekday 5, offset is
// 3 and day is -3, so it belongs to the last week of the year before.
std::int32_t StoreCleanManager::GetWeekNumber(LocalDateTime dtPassed) {
    constexpr int MONDAY = 1;
    constexpr int FULL_DAYS = 4;
    const int dayOfYear = dtPassed.DayOfYear() - 1;  // 0 for the first of January
    const int dayForJan1 = dtPassed.DayOfWeek() - dayOfYear % 7;
    // Adding 14 keeps the left side positive, as % in C++ keeps a minus sign: for weekday 6, 1 - 6
    // + 14 = 9 gives offset 2.
    int offset = (MONDAY - dayForJan1 + 14) % 7;
    if (offset != 0 && offset >= FULL_DAYS) {
        offset -= 7;
    }
    const int day = dayOfYear - offset;
    if (day >= 0) {
        return day / 7 + 1;
    }
    // Year 1 has no year before it to step back into.
    if (dtPassed.Year() <= 1) {
        return 1;
    }
    // Before week 1: the last week of the previous year.
    return GetWeekNumber(dtPassed.AddDays(-(dayOfYear + 1)));
}

std::int32_t StoreCleanManager::GetCurrentWeekNumber() const {
    return GetWeekNumber(clock ? clock() : LocalDateTime::Now());
}

void StoreCleanManager::OnEnable() {
    SetDirt(0.0f);
    // Written before OnWeekLoaded is attached, so this value is not taken for a loaded week.
    if (cleanWeekIndex != nullptr) {
        cleanWeekIndex->Value(-1);
    }
    // Must be known before the handlers run, since they count from it.
    week = GetCurrentWeekNumber();
    if (cleanWeekIndex != nullptr) {
        subscriptions_.Add(cleanWeekIndex->ValueSet,
                           Delegate<std::int32_t>::Bind<&StoreCleanManager::OnWeekLoaded>(this));
    }
    if (quizEnd != nullptr) {
        subscriptions_.Add(quizEnd->Event, DelegateVoid::Bind<&StoreCleanManager::OnQuizEnd>(this));
    }
    if (currentLevel != nullptr) {
        subscriptions_.Add(currentLevel->ValueSet,
                           Delegate<std::int32_t>::Bind<&StoreCleanManager::OnLevelSet>(this));
    }
}

void StoreCleanManager::OnDisable() {
    subscriptions_.Clear();
}

void StoreCleanManager::OnWeekLoaded(std::int32_t cleanWeek) {
    // Handles one value per enabling. Otherwise the writes to this variable below and in OnQuizEnd
    // could rebuild the area and lose its finished stages.
    if (cleanWeekIndex != nullptr) {
        cleanWeekIndex->ValueSet -=
            Delegate<std::int32_t>::Bind<&StoreCleanManager::OnWeekLoaded>(this);
    }
    const bool belowEventLevel = maxLevel == nullptr || maxLevel->Value() < 3;
    // In these cases the count starts afresh at the current week, so no cleaning is due. A missing
    // maxLevel counts as below the event level.
    if (cleanWeek > 52 || cleanWeek < 0 || CampaignRunningNotCompleted() || belowEventLevel) {
        cleanWeek = week;
        if (cleanWeekIndex != nullptr) {
            cleanWeekIndex->Value(week);
        }
    }
    // Current week 20 and saved week 17 give three stages.
    weeks = week - cleanWeek;

    area = Area::NewFromClone(baseArea);
    area->stages.clear();
    if (weeks <= 0) {
        // With nothing due, the area still gets one stage, already complete and without questions,
        // so it is never empty.
        auto stage = std::make_shared<Stage>();
        stage->Configure(CLEAN_POINTS_EASY, CLEAN_POINTS_MEDIUM, CLEAN_POINTS_HARD, false);
        stage->SetComplete(true);
        area->stages.push_back(std::move(stage));
    } else {
        for (std::int32_t i = 0; i < weeks; ++i) {
            auto stage = std::make_shared<Stage>();
            stage->questionsEasy = CLEAN_QUESTIONS_EASY;
            stage->questionsMedium = CLEAN_QUESTIONS_MEDIUM;
            stage->questionsHard = CLEAN_QUESTIONS_HARD;
            stage->Configure(CLEAN_POINTS_EASY, CLEAN_POINTS_MEDIUM, CLEAN_POINTS_HARD, false);
            area->stages.push_back(std::move(stage));
        }
        if (currentLevel != nullptr && currentLevel->Value() > 2) {
            SetDirt(MAX_DIRT);
        }
    }
    if (areaVar != nullptr) {
        areaVar->Value(area);
    }
}

void StoreCleanManager::OnQuizEnd() {
    if (!area || currentLevel == nullptr || currentLevel->Value() < 3 || area->stages.empty()) {
        SetDirt(0.0f);
        return;
    }
    const int done = area->CompleteStageCount();
    if (cleanWeekIndex != nullptr) {
        // The saved week moves on by the dirty weeks cleaned, so a reload in the
        // same week rebuilds only the stages still to play and a later week adds
        // only the weeks since.
        cleanWeekIndex->Value(weeks > 0 ? week - weeks + done : week);
    }
    const float remaining =
        1.0f - static_cast<float>(done) / static_cast<float>(area->stages.size());
    // With 1 of 3 stages done, two thirds remain and the dirt is 0.5.
    SetDirt(MIN + (MAX_DIRT - MIN) * remaining);
}

void StoreCleanManager::OnLevelSet(std::int32_t) {
    OnQuizEnd();
}

void StoreCleanManager::SetDirt(float value) {
    if (cutoutDirt != nullptr) {
        cutoutDirt->Value(value);
    }
}

bool StoreCleanManager::CampaignRunningNotCompleted() const {
    if (currentEvent == nullptr || currentEvent->Value() == 0) {
        return false;
    }
    // A value that cannot be read as a StoreEvent is logged and treated as no campaign, so
    // cleaning goes on.
    try {
        const auto ev = currentEvent->Get<StoreEvent>();
        return ev && !ev->completed;
    } catch (const std::exception&) {
        engine::Log::Warning("StoreCleanManager: the running campaign is not a StoreEvent");
        return false;
    }
}

}  // namespace GameData
