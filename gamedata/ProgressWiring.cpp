/*
 * Connects GameProgression and PlayerSave to the shared channel groups by storing the addresses of
 * their variables. Both get the same position variables and the same dataLoaded callback, so what
 * the save restores is what the progression works with, and the save's event reaches it without
 * either knowing the other. The channel groups must outlive both components and must not move.
 */
#include "gamedata/ProgressWiring.h"

#include <utility>

#include "engine/core/SceneObject.h"

namespace GameData {

// The levels are shared pointers: passing the same ones here and to AddPlayerSave makes a load
// fill the very levels the progression uses, while separate ones would leave the restored progress
// unseen.
GameProgression& BuildGameProgression(engine::World& world, ProgressChannels& progress,
                                      std::vector<std::shared_ptr<Level>> levels,
                                      AnswerFeed* answers) {
    auto& o = world.CreateObject("GameProgression");
    // The object is inactive while the fields are filled, so the component is not enabled with its
    // pointers still null.
    o.SetActive(false);
    auto& p = o.AddComponent<GameProgression>();
    p.onPostQuizEndUpdates = &progress.postQuizUpdate;
    p.gameProgressionUpdate = &progress.progressUpdate;
    p.levels = std::move(levels);
    p.currentLevel = &progress.level;
    p.currentArea = &progress.area;
    p.currentStage = &progress.stage;
    p.totalLevels = &progress.totalLevels;
    p.currentLevelIndex = &progress.levelIndex;
    p.currentAreaIndex = &progress.areaIndex;
    p.currentStageIndex = &progress.stageIndex;
    p.maxLevel = &progress.maxLevel;
    p.maxArea = &progress.maxArea;
    p.maxStage = &progress.maxStage;
    p.currentAreaProgress = &progress.areaProgress;
    p.currentLevelProgress = &progress.levelProgress;
    p.currentLevelPointProgress = &progress.levelPointProgress;
    p.quizProgression = answers;
    p.stagePoints = &progress.stagePoints;
    p.points = &progress.points;
    p.storeEventPointer = &progress.storeEvent;
    p.cleanArea = &progress.clean;
    p.onDataLoaded = &progress.dataLoaded;
    p.onLevelSelect = &progress.levelSelect;
    p.onLevelSelectAndReset = &progress.levelSelectAndReset;
    // Activation comes last, after every field is set.
    o.SetActive(true);
    return p;
}

// Does not switch `object` off or on. PlayerSave subscribes in OnEnable only if
// savePlayerDataEvent is already set, so the object should become active after this call.
PlayerSave& AddPlayerSave(engine::SceneObject& object, PlayerChannels& player,
                          ProgressChannels& progress, StatisticsChannels& stats,
                          std::vector<std::shared_ptr<Level>> levels,
                          const SaveSections& sections) {
    auto& save = object.AddComponent<PlayerSave>();
    save.onPlayerDataLoaded = &progress.dataLoaded;
    save.savePlayerDataEvent = &player.saveEvent;
    save.stringToSend = &player.preferences;
    save.nicknameObj = &player.nickname;
    save.avatarSelection = &player.avatarSelection;
    save.avatarConfiguratorPointer = &player.avatarPointer;
    save.questionsAnswered = &stats.answered;
    save.questionsCorrect = &stats.correct;
    save.totalTime = &stats.totalTime;
    // The field names differ from the channels here: remainingTime stores the answered time, and
    // gainedPoints below stores gotPoints. The save depends on the pairing, not the names.
    save.remainingTime = &stats.answeredTime;
    save.totalPoints = &stats.totalPoints;
    save.gainedPoints = &stats.gotPoints;
    save.discernmentQuestionsAnswered = &stats.discernment.answered;
    save.discernmentQuestionsCorrect = &stats.discernment.correct;
    save.observationQuestionsAnswered = &stats.observation.answered;
    save.observationQuestionsCorrect = &stats.observation.correct;
    save.memoryQuestionsAnswered = &stats.memory.answered;
    save.memoryQuestionsCorrect = &stats.memory.correct;
    save.lastInfoUpdate = &player.lastInfoUpdate;
    save.maxLevel = &progress.maxLevel;
    save.maxArea = &progress.maxArea;
    save.maxStage = &progress.maxStage;
    save.currentLevelIndex = &progress.levelIndex;
    save.currentAreaIndex = &progress.areaIndex;
    save.currentStageIndex = &progress.stageIndex;
    save.levels = std::move(levels);
    // Each section may be null; PlayerSave then writes an empty one and skips over it when
    // loading. The sections are not owned and must outlive the save.
    save.questionThemes = sections.questionThemes;
    save.storeEventManager = sections.storeEvents;
    save.cleanWeekIndex = &player.cleanWeekIndex;
    save.actionsManager = sections.actions;
    return save;
}

}  // namespace GameData
