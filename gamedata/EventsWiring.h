#pragma once
// The weekly cleaning area and the event level's announcements, wired to the
// progress, the player's and the event channel groups.
#include "engine/core/SceneObject.h"
#include "framework/Variables.h"
#include "gamedata/EventChannels.h"
#include "gamedata/NewStoreEvent.h"
#include "gamedata/PlayerChannels.h"
#include "gamedata/ProgressChannels.h"
#include "gamedata/StoreCleanManager.h"

namespace GameData {

// The cleaning week's area on `object`; `events.cleanQuizEnd` counts a played stage.
StoreCleanManager& AddCleaning(engine::SceneObject& object, ProgressChannels& progress,
                               PlayerChannels& player, EventChannels& events);

// On the event level the status page announces a campaign that has not been started
// yet, or a week's cleaning still to do.
ActionsEvent::NewStoreEvent& AddAnnouncements(engine::SceneObject& object,
                                              ProgressChannels& progress, IntVar& uiState);

}  // namespace GameData
