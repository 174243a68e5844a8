/*
 * Adds two components to the caller's scene object and hands them addresses of shared channels.
 * Given the same progress group, both work on one storeEvent, levelIndex and clean variable, so
 * neither needs a direct link to the other.
 */
#include "gamedata/EventsWiring.h"

namespace GameData {

StoreCleanManager& AddCleaning(engine::SceneObject& object, ProgressChannels& progress,
                               PlayerChannels& player, EventChannels& events) {
    auto& cleaning = object.AddComponent<StoreCleanManager>();
    // The component keeps pointers into all three groups, so they have to outlive it.
    cleaning.currentEvent = &progress.storeEvent;
    cleaning.cleanWeekIndex = &player.cleanWeekIndex;
    cleaning.maxLevel = &progress.maxLevel;
    cleaning.currentLevel = &progress.levelIndex;
    cleaning.areaVar = &progress.clean;
    cleaning.quizEnd = &events.cleanQuizEnd;
    cleaning.cutoutDirt = &events.cutoutDirt;
    return cleaning;
}

ActionsEvent::NewStoreEvent& AddAnnouncements(engine::SceneObject& object,
                                              ProgressChannels& progress, IntVar& uiState) {
    auto& announce = object.AddComponent<ActionsEvent::NewStoreEvent>();
    announce.currentLevel = &progress.levelIndex;
    announce.uiState = &uiState;
    announce.onDataLoaded = &progress.dataLoaded;
    announce.currentEvent = &progress.storeEvent;
    announce.areaClean = &progress.clean;
    return announce;
}

}  // namespace GameData
