/*
 * Subscribes to the palette's OnSetSelected while enabled and copies each colour it sends to the
 * listed sprites, skipping null entries. OnDisable drops the subscription, so the bound pointer to
 * this component is not called while it is disabled, and OnEnable makes up for the gap by painting
 * the current colour.
 */
#include "ui/AvatarColorGroup.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/World2D.h"

namespace {
DelegateGeneric<engine::Color> Listener(AvatarColorGroup* self) {
    return DelegateGeneric<engine::Color>::Bind<&AvatarColorGroup::ApplyColor>(self);
}
}  // namespace

void AvatarColorGroup::OnEnable() {
    if (!colorGroup) {
        return;
    }
    subscriptions_.Add(colorGroup->OnSetSelected, Listener(this));
    // A colour chosen while this was inactive (a restored save) shows at once.
    if (!colorGroup->colors.empty()) {
        ApplyColor(colorGroup->CurrentColor());
    }
}

void AvatarColorGroup::OnDisable() {
    subscriptions_.Clear();
}

void AvatarColorGroup::ApplyColor(const engine::Color& color) {
    for (engine::render::WorldSprite* sprite : applyTo) {
        if (sprite) {
            sprite->color = color;
        }
    }
}

void AvatarColorGroup::ApplyTest() {
    const std::string palette = colorGroup ? colorGroup->name : std::string();
    // j starts after i, so each pair is compared once: a sprite at 0, 2 and 5 gives three
    // warnings.
    for (std::size_t i = 0; i < applyTo.size(); ++i) {
        for (std::size_t j = i + 1; j < applyTo.size(); ++j) {
            if (applyTo[i] && applyTo[i] == applyTo[j]) {
                engine::Log::Warning(std::to_string(i) + " " + std::to_string(j) + " are equals. " +
                                     applyTo[i]->gameObject().name() + " " + palette);
            }
        }
    }
    // The empty check keeps last at 0 or more, as clamp needs. With 5 colours, a default of 9
    // paints colour 4 and -1 paints colour 0.
    if (colorGroup && !colorGroup->colors.empty()) {
        const auto last = static_cast<std::int32_t>(colorGroup->colors.size()) - 1;
        ApplyColor(
            colorGroup
                ->colors[static_cast<std::size_t>(std::clamp(colorGroup->defaultColor, 0, last))]);
    }
}
