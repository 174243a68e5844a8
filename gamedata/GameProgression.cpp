/*
 * Moves the player through the tree of levels, areas and stages, and scores quiz answers on the
 * current stage. The state lives in the shared variables: the current level, area and stage
 * objects, their indices, the furthest level, area and stage reached, and the progress and point
 * totals that are published from them. OnEnable checks the wires, configures the levels and
 * subscribes. After that, answers add to the stage's counts, the end of a quiz picks the next
 * stage, and a data load or level selection puts the position in place. The event level takes its
 * area from the running campaign or the weekly cleaning.
 */
#include "gamedata/GameProgression.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"
#include "gamedata/StoreEvent.h"

namespace GameData {

namespace {

// The cast comes before the subtraction, so an empty list gives -1 instead of wrapping round to a
// huge unsigned number.
int LastIndex(std::size_t size) {
    return static_cast<int>(size) - 1;
}

// The element at `index` of a stage or area list, clamped with a warning; null for an
// empty list.
template <class T>
std::shared_ptr<T> ElementAt(const std::vector<std::shared_ptr<T>>& list, int& index,
                             const char* what, const char* owner) {
    // The index is both input and output: it leaves here as the position really used, and the
    // caller must store that one. With 5 stages, 7 becomes 4 and -1 becomes 0; an empty list gives
    // index 0 and a null element.
    if (list.empty()) {
        engine::Log::Warning(std::string("GameProgression: the current ") + owner + " has no " +
                             what + "s");
        index = 0;
        return nullptr;
    }
    const int last = LastIndex(list.size());
    if (index < 0 || index > last) {
        const int clamped = std::clamp(index, 0, last);
        engine::Log::Warning(std::string("GameProgression: ") + what + " index " +
                             std::to_string(index) + " does not exist in the current " + owner +
                             "; using " + std::to_string(clamped));
        index = clamped;
    }
    return list[static_cast<std::size_t>(index)];
}

std::shared_ptr<Stage> StageAt(const Area& area, int& index) {
    return ElementAt(area.stages, index, "stage", "area");
}

std::shared_ptr<Area> AreaAt(const Level& level, int& index) {
    return ElementAt(level.areas, index, "area", "level");
}

}  // namespace

// The same fifteen wires that OnEnable requires, so a new required wire belongs in both lists. The
// public entry points ask again because they can be called even when OnEnable gave up. Optional
// wires, such as the campaign pointer and the cleaning area, are tested where they are used.
bool GameProgression::IsWired() const {
    return currentLevel && currentArea && currentStage && totalLevels && currentLevelIndex &&
           currentAreaIndex && currentStageIndex && maxLevel && maxArea && maxStage &&
           currentAreaProgress && currentLevelProgress && currentLevelPointProgress &&
           stagePoints && points;
}

void GameProgression::OnEnable() {
    // Giving up here or at the level check below leaves nothing subscribed, so no event can reach
    // a progression that is only half wired.
    if (!RequireWires("GameProgression", {{"currentLevel", currentLevel},
                                          {"currentArea", currentArea},
                                          {"currentStage", currentStage},
                                          {"totalLevels", totalLevels},
                                          {"currentLevelIndex", currentLevelIndex},
                                          {"currentAreaIndex", currentAreaIndex},
                                          {"currentStageIndex", currentStageIndex},
                                          {"maxLevel", maxLevel},
                                          {"maxArea", maxArea},
                                          {"maxStage", maxStage},
                                          {"currentAreaProgress", currentAreaProgress},
                                          {"currentLevelProgress", currentLevelProgress},
                                          {"currentLevelPointProgress", currentLevelPointProgress},
                                          {"stagePoints", stagePoints},
                                          {"points", points}})) {
        engine::Log::Error("GameProgression: progression is off");
        return;
    }
    if (levels.empty()) {
        engine::Log::Error("GameProgression: there are no levels; progression is off");
        return;
    }
    if (onPostQuizEndUpdates) {
        subscriptions_.Add(onPostQuizEndUpdates->Event,
                           DelegateVoid::Bind<&GameProgression::CalculateProgress>(this));
    }
    // Levels are configured before the answer, load and selection events are followed, so those
    // handlers work on configured levels.
    for (auto& level : levels) {
        level->Configure();
    }
    totalLevels->Value(static_cast<std::int32_t>(levels.size()));
    if (quizProgression) {
        quizProgression->Follow(*this, subscriptions_);
    }
    if (onDataLoaded) {
        subscriptions_.Add(onDataLoaded->Event,
                           DelegateVoid::Bind<&GameProgression::OnLoadData>(this));
    }
    if (onLevelSelect) {
        subscriptions_.Add(onLevelSelect->Event,
                           Delegate<int>::Bind<&GameProgression::SelectLevel>(this));
    }
    if (onLevelSelectAndReset) {
        subscriptions_.Add(onLevelSelectAndReset->Event,
                           Delegate<int>::Bind<&GameProgression::SelectLevelAndReset>(this));
    }
}

void GameProgression::OnDisable() {
    subscriptions_.Clear();
}

std::shared_ptr<StoreEvent> GameProgression::RunningCampaign() const {
    // A pointer value of 0 means that no campaign is running, which is normal and gives no
    // warning. A value that refers to another type is caught below and treated as no campaign.
    if (storeEventPointer == nullptr || storeEventPointer->Value() == 0) {
        return nullptr;
    }
    try {
        return storeEventPointer->Get<StoreEvent>();
    } catch (const std::exception&) {
        engine::Log::Warning("GameProgression: the running campaign is not a StoreEvent");
        return nullptr;
    }
}

bool GameProgression::CampaignRunningNotCompleted() const {
    const auto ev = RunningCampaign();
    return ev && !ev->completed;
}

std::shared_ptr<Area> GameProgression::CleaningArea() const {
    return cleanArea ? cleanArea->Value() : nullptr;
}

// The highest index allowed is the smaller of `upper` and the last level. With 4 levels and
// `upper` 1, index 3 becomes 1. A null `what` clamps silently, for callers to whom an index past
// the end is ordinary.
int GameProgression::ClampLevelIndex(int index, int upper, const char* what) const {
    const int last = std::min(upper, LastIndex(levels.size()));
    if (index < 0 || index > last) {
        // The upper bound is kept at 0 or more because std::clamp is undefined when its upper
        // bound lies below its lower one, as it would with a last index of -1.
        const int clamped = std::clamp(index, 0, std::max(last, 0));
        if (what != nullptr) {
            engine::Log::Warning(std::string("GameProgression: ") + what + " level index " +
                                 std::to_string(index) + " does not exist; using " +
                                 std::to_string(clamped));
        }
        return clamped;
    }
    return index;
}

// Scores one answer on the current stage. The result carries what the question was worth in
// TotalPoints and what was earned in Points: a medium question worth 20 gives 20 and 20 when
// right, while a wrong answer sets only TotalPoints and adds nothing to the stage's counts.
AnswerScore GameProgression::OnQuizProgression(bool correct, std::string_view difficulty) {
    const auto stage = IsWired() ? currentStage->Value() : nullptr;
    if (!stage) {
        engine::Log::Warning("GameProgression: an answer arrived with no current stage");
        return {};
    }
    // Easy is the fallback: any difficulty text other than MEDIUM and HARD is worth the easy
    // points and, below, counts as an easy answer.
    std::int32_t perQuestion = stage->EasyPoints();
    if (difficulty == MEDIUM) {
        perQuestion = stage->MediumPoints();
    } else if (difficulty == HARD) {
        perQuestion = stage->HardPoints();
    }
    AnswerScore score;
    score.TotalPoints = static_cast<float>(perQuestion);
    if (correct) {
        if (difficulty == MEDIUM) {
            stage->AddCorrectMedium(1);
        } else if (difficulty == HARD) {
            stage->AddCorrectHard(1);
        } else {
            stage->AddCorrectEasy(1);
        }
        score.Points = static_cast<float>(perQuestion);
    }
    // Halves go to the even neighbour under the default rounding mode.
    stagePoints->Value(static_cast<std::int32_t>(std::nearbyint(stage->Points())));
    points->Value(TotalPointsOfAllLevels());
    return score;
}

std::int32_t GameProgression::TotalPointsOfAllLevels() const {
    std::int32_t total = 0;
    for (const auto& level : levels) {
        // Each level is cut to whole points before the sum, so levels with 10.6 and 5.7 points
        // total 15, not 16.
        total += static_cast<std::int32_t>(level->Points());
    }
    return total;
}

// Remembers the current stage's correct counts so that AbandonStageAttempt can put them back. It
// has to run before the attempt's first answer; answers counted earlier become part of the
// snapshot. Without a current stage the old snapshot is still dropped.
void GameProgression::BeginStageAttempt() {
    const auto stage = IsWired() ? currentStage->Value() : nullptr;
    attempt_ = {};
    if (stage) {
        attempt_ = {stage, stage->CorrectEasy, stage->CorrectMedium, stage->CorrectHard};
    }
}

void GameProgression::AbandonStageAttempt() {
    const StageCounts before = attempt_;
    // The snapshot is used up before anything is restored, so a second call finds no stage and
    // changes nothing.
    attempt_ = {};
    // The snapshot does not keep its stage alive; when the stage is gone, or no attempt was begun,
    // there is nothing to undo.
    const auto stage = before.stage.lock();
    if (!stage || !IsWired()) {
        return;
    }
    stage->CorrectEasy = before.easy;
    stage->CorrectMedium = before.medium;
    stage->CorrectHard = before.hard;
    stagePoints->Value(static_cast<std::int32_t>(std::nearbyint(stage->Points())));
    points->Value(TotalPointsOfAllLevels());
}

// Runs when a quiz has ended. It completes the current stage, then looks for the next one in the
// same area, then in another area of the level. When the level has none left, the points decide
// between moving up and repeating part of it. The published progress and the update events come
// last.
void GameProgression::CalculateProgress() {
    if (!IsWired() || levels.empty()) {
        return;
    }
    auto level = currentLevel->Value();
    auto area = currentArea->Value();
    const auto stage = currentStage->Value();
    if (!level || !area || !stage) {
        engine::Log::Warning("GameProgression: a quiz ended with no current stage");
        return;
    }
    level->Update();
    // Marked before the searches below, so that they see this stage as done.
    stage->SetComplete(true);

    int s = area->GetNextStageIndex();
    if (s < 0) {
        // No stage is left in this area. Play goes on at the first stage of another area, unless
        // the branch for a failed level picks a later one.
        s = 0;
        int a = level->GetNextAreaIndex();
        if (a < 0) {
            // The level is passed on its share of the possible points, not merely by finishing it:
            // 70 of 100 points is 0.7, which passes a pointZonePass of 0.6 and fails one of 0.8.
            const float ratio = level->Points() / level->PotentialPoints();
            if (ratio >= level->pointZonePass) {
                int next = currentLevelIndex->Value() + 1;
                // There is no level above the event level, so passing it ends the campaign, or the
                // cleaning when no unfinished campaign runs, and the level index stays where it
                // is.
                if (next > EVENT_LEVEL) {  // the event level was passed
                    if (CampaignRunningNotCompleted()) {
                        RunningCampaign()->completed = true;
                        onStoreEventEnd.Invoke();
                    } else {
                        onCleaningEnd.Invoke();
                    }
                    next = currentLevelIndex->Value();
                }
                // Content with fewer levels ends on its last one.
                next = ClampLevelIndex(next, LastIndex(levels.size()), nullptr);
                currentLevelIndex->Value(next);
                // The local level has to follow, because the next area is taken from it below.
                level = levels[static_cast<std::size_t>(next)];
                currentLevel->Value(level);
                // The furthest stage and area are counted within the furthest level, so they start
                // again at 0 when that level rises. Replaying a lower level leaves all three alone
                // here.
                if (next > maxLevel->Value()) {
                    maxStage->Value(0);
                    maxArea->Value(0);
                    maxLevel->Value(next);
                }
                a = 0;
            } else {
                // Too few points: the level is played on after CompressPoints, and the next area
                // and stage are searched again. Should the level still count as complete, there
                // would be nothing to play, so every level is reset and play returns to level 0.
                level->CompressPoints();
                if (level->IsComplete()) {
                    engine::Log::Error("Yup, i've fucked up!");
                    currentLevelIndex->Value(0);
                    level = levels[0];
                    currentLevel->Value(level);
                    for (auto& each : levels) {
                        each->Reset();
                    }
                }
                a = std::max(level->GetNextAreaIndex(), 0);
                if (static_cast<std::size_t>(a) < level->areas.size()) {
                    s = std::max(level->areas[static_cast<std::size_t>(a)]->GetNextStageIndex(), 0);
                }
                onGameOver.Invoke();
            }
        }
        area = AreaAt(*level, a);
        if (!area) {
            return;
        }
        currentAreaIndex->Value(a);
        currentArea->Value(area);
        // The furthest area moves only on the furthest level. With maxLevel 2, reaching area 3 of
        // level 0 changes nothing.
        if (currentLevelIndex->Value() >= maxLevel->Value() && maxArea->Value() < a) {
            maxStage->Value(0);
            maxArea->Value(a);
        }
    }
    const auto nextStage = StageAt(*area, s);
    currentStageIndex->Value(s);
    currentStage->Value(nextStage);
    if (currentAreaIndex->Value() >= maxArea->Value() && maxStage->Value() < s) {
        maxStage->Value(s);
    }
    PublishAreaProgress();
    PublishLevelProgress();
    PublishPointProgress();
    // Raised after the position and the progress values are stored, so listeners read the new
    // state.
    if (gameProgressionUpdate) {
        gameProgressionUpdate->Rise();
    }
    gameProgressionUpdateEvent.Invoke();
}

// Turns the restored indices into the objects they stand for. Indices that do not fit the content
// are corrected and written back, so variables and objects agree. The furthest marks stay as
// restored, and gameProgressionUpdateEvent is not raised.
void GameProgression::OnLoadData() {
    if (!IsWired() || levels.empty()) {
        return;
    }
    const int L = ClampLevelIndex(currentLevelIndex->Value(), LastIndex(levels.size()), "restored");
    if (L != currentLevelIndex->Value()) {
        currentLevelIndex->Value(L);
    }
    const auto level = levels[static_cast<std::size_t>(L)];
    currentLevel->Value(level);

    std::shared_ptr<Area> area;
    if (L <= LAST_REGULAR_LEVEL) {
        int a = currentAreaIndex->Value();
        area = AreaAt(*level, a);
        if (a != currentAreaIndex->Value()) {
            currentAreaIndex->Value(a);
        }
    } else if (CampaignRunningNotCompleted()) {
        area = RunningCampaign()->area;
        // A restored stage index is kept only for a campaign area already in progress; otherwise
        // the campaign opens at its first stage.
        if (!area->AreaInProgress()) {
            currentStageIndex->Value(0);
        }
    } else {
        // The cleaning area opens at its first stage whatever index was restored.
        area = CleaningArea();
        currentAreaIndex->Value(0);
        currentStageIndex->Value(0);
        if (!area) {
            engine::Log::Warning(
                "GameProgression: no cleaning area was built; using the event level's own area");
            int a = 0;
            area = AreaAt(*level, a);
        }
    }
    if (!area) {
        return;
    }
    currentArea->Value(area);
    int s = currentStageIndex->Value();
    const auto stage = StageAt(*area, s);
    if (s != currentStageIndex->Value()) {
        currentStageIndex->Value(s);
    }
    currentStage->Value(stage);

    PublishPointProgress();
    PublishAreaProgress();
    PublishLevelProgress();
    PublishTotalPoints();
}

// Goes to the next open stage of the chosen level, or starts the level over when it is complete or
// offers no area or stage to continue with. The choice is limited to maxLevel: with maxLevel 1,
// asking for level 3 selects level 1.
void GameProgression::SelectLevel(int levelIndex) {
    if (!IsWired() || levels.empty()) {
        return;
    }
    levelIndex = ClampLevelIndex(levelIndex, maxLevel->Value(), nullptr);
    currentLevelIndex->Value(levelIndex);
    const auto level = levels[static_cast<std::size_t>(levelIndex)];
    currentLevel->Value(level);

    bool startOver = level->IsComplete();
    if (!startOver) {
        std::shared_ptr<Area> area;
        int areaIndex = 0;
        if (levelIndex > LAST_REGULAR_LEVEL) {
            const auto ev = RunningCampaign();
            area = ev ? ev->area : CleaningArea();
        } else {
            // A negative index means the level has no area left to play; `area` then stays null
            // and leads to a fresh start.
            areaIndex = level->GetNextAreaIndex();
            if (areaIndex >= 0) {
                area = level->areas[static_cast<std::size_t>(areaIndex)];
            }
        }
        if (!area) {
            startOver = true;
        } else {
            currentArea->Value(area);
            currentAreaIndex->Value(areaIndex);
            const int s = area->GetNextStageIndex();
            if (s >= 0) {
                currentStage->Value(area->stages[static_cast<std::size_t>(s)]);
                currentStageIndex->Value(s);
            } else {
                startOver = true;
            }
        }
    }
    // Also replaces the area stored above when that area turned out to have no stage left.
    if (startOver) {
        level->Reset();
        level->Update();
        int a = 0;
        const auto first = AreaAt(*level, a);
        currentAreaIndex->Value(0);
        currentArea->Value(first);
        currentStageIndex->Value(0);
        int s = 0;
        currentStage->Value(first ? StageAt(*first, s) : nullptr);
    }
    PublishAreaProgress();
    PublishLevelProgress();
    PublishPointProgress();
    PublishTotalPoints();
    gameProgressionUpdateEvent.Invoke();
}

// Unlike SelectLevel, this clears the level's progress whatever its state and opens at the first
// stage.
void GameProgression::SelectLevelAndReset(int levelIndex) {
    if (!IsWired() || levels.empty()) {
        return;
    }
    levelIndex = ClampLevelIndex(levelIndex, maxLevel->Value(), nullptr);
    currentLevelIndex->Value(levelIndex);
    const auto level = levels[static_cast<std::size_t>(levelIndex)];
    currentLevel->Value(level);
    level->Reset();
    level->Update();
    currentAreaIndex->Value(0);

    std::shared_ptr<Area> area;
    if (levelIndex > LAST_REGULAR_LEVEL) {
        const auto ev = RunningCampaign();
        area = ev ? ev->area : CleaningArea();
        if (area) {
            // The campaign's or cleaning's area does not come from the level's own list, so it is
            // reset separately from the level.
            area->Reset();
        }
    }
    // Regular levels arrive here without an area and take their first one; so does the event level
    // when there is neither a campaign nor a cleaning area.
    if (!area) {
        int a = 0;
        area = AreaAt(*level, a);
    }
    currentArea->Value(area);
    currentStageIndex->Value(0);
    int s = 0;
    currentStage->Value(area ? StageAt(*area, s) : nullptr);

    PublishAreaProgress();
    PublishLevelProgress();
    PublishPointProgress();
    gameProgressionUpdateEvent.Invoke();
    PublishTotalPoints();
}

void GameProgression::PublishAreaProgress() {
    const auto area = currentArea->Value();
    currentAreaProgress->Value(area ? area->QuestionProgress() : 0.0f);
}

void GameProgression::PublishLevelProgress() {
    const auto level = currentLevel->Value();
    currentLevelProgress->Value(level ? level->QuestionProgress() : 0.0f);
}

// Without a current level the point progress reads 1, whereas area and level progress read 0 when
// theirs is missing.
void GameProgression::PublishPointProgress() {
    const auto level = currentLevel->Value();
    currentLevelPointProgress->Value(level ? level->PointProgress() : 1.0f);
}

void GameProgression::PublishTotalPoints() {
    points->Value(TotalPointsOfAllLevels());
}

}  // namespace GameData
