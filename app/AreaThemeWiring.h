#pragma once
// The current area's name and colours for the screens: an AreaTheme that follows the
// current area, and the labels that name the area following its name.
#include <vector>

#include "engine/core/World.h"
#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "gamedata/AreaTheme.h"
#include "gamedata/GameDataVariables.h"

namespace engine::ui {
class Label;
}

namespace app {

struct AreaThemeChannels {
    AreaVar* area = nullptr;
    StringVar* name = nullptr;
    ColorVar* primaryColor = nullptr;
    ColorVar* secondaryColor = nullptr;
    Callback* onNewTheme = nullptr;
};

GameData::AreaTheme& BuildAreaTheme(engine::World& world, const AreaThemeChannels& channels,
                                    const std::vector<engine::ui::Label*>& nameLabels);

}  // namespace app
