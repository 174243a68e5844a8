#pragma once
// The shared variables that carry the current level, area and stage. They sit
// beside IntVar and the other variable assets, outside the GameData namespace.
#include <memory>

#include "framework/DomainVariable.h"
#include "gamedata/Area.h"
#include "gamedata/Level.h"
#include "gamedata/Stage.h"

using LevelVar = DomainVariable<std::shared_ptr<GameData::Level>>;
using AreaVar = DomainVariable<std::shared_ptr<GameData::Area>>;
using StageVar = DomainVariable<std::shared_ptr<GameData::Stage>>;
