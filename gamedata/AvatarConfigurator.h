#pragma once
// The two avatar characters: option groups of items and colour palettes, the
// selection that the save blob stores as indices, and the configuration text
// sent to the cloud.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Delegate.h"
#include "framework/GenericEvent.h"
#include "framework/IntPtrVar.h"
#include "framework/SubscriberList.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

// A palette with a selected index (a shared data asset).
class ColorGroup {
public:
    std::string name;
    std::int32_t defaultColor = 0;
    // Every painter of the palette listens; more than one figure may show it.
    SubscriberList<engine::Color> OnSetSelected;
    std::vector<engine::Color> colors;

    std::int32_t Index() const { return currentIndex; }
    // Clamped into the palette; tells the listeners the new colour.
    void Index(std::int32_t value);
    engine::Color CurrentColor() const;

private:
    std::int32_t currentIndex = 0;
};

class AvatarConfigurator : public engine::Component {
public:
    struct Subgroup {
        std::string name;
        std::string icon;
        GenericEvent* changes = nullptr;
        std::shared_ptr<ColorGroup> colorGroup;
        std::int32_t index = 0;
    };
    struct Group {
        std::string name;
        std::string icon;
        std::int32_t index = 0;
        std::vector<Subgroup> itens;
        std::int32_t defaultItem = 0;
        bool colorOnly = false;
        std::shared_ptr<ColorGroup> colorGroup;

        // The selected item, or null for a colour-only or empty group.
        const Subgroup* Selected() const;
        // The palette the group's colour index belongs to, or null.
        ColorGroup* ActivePalette() const;
        // Selects an item (clamped) and puts it on the character.
        void SelectItem(std::int32_t itemIndex);
    };

    std::vector<Group> options;

    // Puts every group's default item and colour on the character.
    void ApplyDefaults();
    // `"configs":{…}` without the surrounding braces.
    std::string ToString() const;

protected:
    void Start() override { ApplyDefaults(); }
};

class AvatarSelector : public engine::Component {
public:
    IntPtrVar* avatarPointer = nullptr;
    AvatarConfigurator* woman = nullptr;
    AvatarConfigurator* man = nullptr;
    IntVar* avatarSelection = nullptr;
    std::int32_t layerAvatar = 0;
    std::int32_t layerAvatarSupport01 = 0;
    std::int32_t layerAvatarSupport02 = 0;
    StringVar* avatarConfiguration = nullptr;
    StringVar* nickname = nullptr;
    // Puts an object and all its descendants on a render layer: the render side's
    // layer helper (ItenCamera::ApplyLayerToAllChildren), wired at composition.
    std::function<void(engine::SceneObject&, std::int32_t)> applyLayer;

    void SetAvatar(std::int32_t avatarIndex);
    AvatarConfigurator* Active() const;
    void DisableUnused();
    void EnableAll();
    void CompileAvatarString();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

namespace AvatarText {
// "#RRGGBB", each channel ×255 rounded half to even and clamped.
std::string ColorText(const engine::Color& color);
}  // namespace AvatarText
