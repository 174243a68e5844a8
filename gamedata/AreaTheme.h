#pragma once
// Publishes the current area's name and colours for the screens around the quiz:
// the play screen's top bar, the badge card and anything else in the area's look.
#include <memory>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"

namespace GameData {

class AreaTheme : public engine::Component {
public:
    AreaVar* areaVar = nullptr;
    StringVar* areaName = nullptr;
    ColorVar* areaPrimaryColor = nullptr;
    ColorVar* areaSecondaryColor = nullptr;
    Callback* onNewTheme = nullptr;

    // A missing area keeps the theme that is showing.
    void Apply(const std::shared_ptr<Area>& area);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace GameData
