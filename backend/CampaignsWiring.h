#pragma once
// The store campaigns, their dates from the cloud campaign table, wired to the
// progress and the event channel groups.
#include "backend/BackendVariables.h"
#include "backend/StoreEventManager.h"
#include "engine/core/SceneObject.h"
#include "gamedata/EventChannels.h"
#include "gamedata/ProgressChannels.h"

namespace NuvBackend {

StoreEventManager& AddCampaigns(engine::SceneObject& object, GameData::ProgressChannels& progress,
                                GameData::EventChannels& events, AWSShellObj& aws);

}  // namespace NuvBackend
