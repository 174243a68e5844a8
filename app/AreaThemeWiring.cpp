/*
 * Sets up one scene object that carries the area theme and a text binding for each non-null label,
 * then returns the theme, which stays a component of that object.
 */
#include "app/AreaThemeWiring.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "widgets/TextBindings.h"

namespace app {

GameData::AreaTheme& BuildAreaTheme(engine::World& world, const AreaThemeChannels& channels,
                                    const std::vector<engine::ui::Label*>& nameLabels) {
    auto& o = world.CreateObject("AreaTheme");
    // Inactive while its components are added and given their channels, so it is switched on only
    // once all of them are filled in.
    o.SetActive(false);
    for (engine::ui::Label* label : nameLabels) {
        if (label) {
            auto& binding = o.AddComponent<UI::TMPTextStringVar>();
            binding.text = label;
            binding.stringVar = channels.name;
        }
    }
    auto& theme = o.AddComponent<GameData::AreaTheme>();
    theme.areaVar = channels.area;
    theme.areaName = channels.name;
    theme.areaPrimaryColor = channels.primaryColor;
    theme.areaSecondaryColor = channels.secondaryColor;
    theme.onNewTheme = channels.onNewTheme;
    o.SetActive(true);
    return theme;
}

}  // namespace app
