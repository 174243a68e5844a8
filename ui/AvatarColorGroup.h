#pragma once
// Paints the world sprites of a character part with the selected colour of a palette,
// following the palette while active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Subscriptions.h"
#include "gamedata/AvatarConfigurator.h"

namespace engine::render {
class WorldSprite;
}

class AvatarColorGroup : public engine::Component {
public:
    ColorGroup* colorGroup = nullptr;
    std::vector<engine::render::WorldSprite*> applyTo;

    void ApplyColor(const engine::Color& color);
    // A check of the wiring: warns of every sprite listed twice, then paints the
    // palette's default colour.
    void ApplyTest();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
