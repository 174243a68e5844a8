#pragma once
// The progression and the save, wired to their channel groups.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "gamedata/AnswerFeed.h"
#include "gamedata/GameProgression.h"
#include "gamedata/Level.h"
#include "gamedata/PlayerChannels.h"
#include "gamedata/PlayerSave.h"
#include "gamedata/ProgressChannels.h"
#include "gamedata/StatisticsChannels.h"

namespace GameData {

// A "GameProgression" object over `levels`; `answers` scores each answer into the
// current stage (none: the quiz's answers are not followed).
GameProgression& BuildGameProgression(engine::World& world, ProgressChannels& progress,
                                      std::vector<std::shared_ptr<Level>> levels,
                                      AnswerFeed* answers);

// What the save holds besides the variables: sections that read and write themselves.
struct SaveSections {
    ActionsEvent::GenericActionsManager* actions = nullptr;
    SaveSection* questionThemes = nullptr;
    SaveSection* storeEvents = nullptr;
};

// A PlayerSave on `object` (enabled with it), over every variable that travels in the save.
PlayerSave& AddPlayerSave(engine::SceneObject& object, PlayerChannels& player,
                          ProgressChannels& progress, StatisticsChannels& stats,
                          std::vector<std::shared_ptr<Level>> levels, const SaveSections& sections);

}  // namespace GameData
