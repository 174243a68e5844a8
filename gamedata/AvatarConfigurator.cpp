/*
 * Keeps the player's choice of avatar items and colours and writes it out as JSON text. A group
 * resolves its selected item, the item or the group itself supplies the palette, and the palette
 * holds the chosen colour. The selector picks between two configurators by one shared number,
 * where 2 means the man and any other value the woman, then wraps the active one's text with
 * nickname and sex.
 */
#include "gamedata/AvatarConfigurator.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/platform/JsonEscape.h"

void ColorGroup::Index(std::int32_t value) {
    // An empty palette gives -1 here; raising it to 0 keeps the clamp bounds in order. Listeners
    // are still told, with a default colour.
    const auto last = static_cast<std::int32_t>(colors.size()) - 1;
    currentIndex = std::clamp(value, 0, std::max(last, 0));
    if (!OnSetSelected.Empty()) {
        OnSetSelected.Raise(CurrentColor());
    }
}

engine::Color ColorGroup::CurrentColor() const {
    if (colors.empty()) {
        return {};
    }
    return colors[static_cast<std::size_t>(currentIndex)];
}

// Null for a colour-only group or one without items. The index is clamped on reading too, so a
// stale value still gives an existing item.
const AvatarConfigurator::Subgroup* AvatarConfigurator::Group::Selected() const {
    if (colorOnly || itens.empty()) {
        return nullptr;
    }
    return &itens[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<std::int32_t>(itens.size()) - 1))];
}

// A colour-only group owns its palette; otherwise the palette belongs to the selected item and
// changes with it. Null if there is none.
ColorGroup* AvatarConfigurator::Group::ActivePalette() const {
    if (colorOnly) {
        return colorGroup.get();
    }
    const Subgroup* item = Selected();
    return item ? item->colorGroup.get() : nullptr;
}

void AvatarConfigurator::Group::SelectItem(std::int32_t itemIndex) {
    if (itens.empty()) {
        index = 0;
        return;
    }
    // Stored before the item's callback runs, so a handler that asks for Selected gets the new
    // item.
    index = std::clamp(itemIndex, 0, static_cast<std::int32_t>(itens.size()) - 1);
    const Subgroup& item = itens[static_cast<std::size_t>(index)];
    if (item.changes) {
        item.changes->Invoke();
    }
}

void AvatarConfigurator::ApplyDefaults() {
    for (Group& group : options) {
        if (group.colorOnly) {
            if (group.colorGroup) {
                group.colorGroup->Index(group.colorGroup->defaultColor);
            }
            continue;
        }
        // The item comes first because ActivePalette depends on it; the default colour must go to
        // the default item's palette.
        group.SelectItem(group.defaultItem);
        if (ColorGroup* palette = group.ActivePalette()) {
            palette->Index(palette->defaultColor);
        }
    }
}

// Returns a fragment without outer braces, such as
// "configs":{"hair":{"name":"short","color":"#FF0000"}}, which CompileAvatarString places inside
// its object. The color key is left out for an item without a palette.
std::string AvatarConfigurator::ToString() const {
    using AvatarText::ColorText;
    std::string out = "\"configs\":{";
    bool first = true;
    for (const Group& group : options) {
        if (!first) {
            out += ',';
        }
        first = false;
        engine::AppendJsonString(out, group.name);
        out += ":{";
        if (group.colorOnly) {
            out += "\"color\":\"";
            out += group.colorGroup ? ColorText(group.colorGroup->CurrentColor()) : ColorText({});
            out += '"';
        } else {
            const Subgroup* item = group.Selected();
            out += "\"name\":";
            engine::AppendJsonString(out, item ? item->name : std::string());
            if (item && item->colorGroup) {
                out += ",\"color\":\"" + ColorText(item->colorGroup->CurrentColor()) + '"';
            }
        }
        out += '}';
    }
    out += '}';
    return out;
}

AvatarConfigurator* AvatarSelector::Active() const {
    return avatarSelection && avatarSelection->Value() == 2 ? man : woman;
}

void AvatarSelector::SetAvatar(std::int32_t avatarIndex) {
    const bool manChosen = avatarIndex == 2;
    AvatarConfigurator* active = manChosen ? man : woman;
    // The chosen avatar gets the main layer and the other one a support layer, each with its own,
    // so both can stay active at once.
    if (applyLayer) {
        if (man) {
            applyLayer(man->gameObject(), manChosen ? layerAvatar : layerAvatarSupport02);
        }
        if (woman) {
            applyLayer(woman->gameObject(), manChosen ? layerAvatarSupport01 : layerAvatar);
        }
    }
    // Publishes a null pointer if the chosen configurator is missing.
    if (avatarPointer) {
        // The configurators belong to their scene objects; the pointer only refers.
        avatarPointer->Set(std::shared_ptr<AvatarConfigurator>(std::shared_ptr<void>(), active));
    }
}

void AvatarSelector::DisableUnused() {
    const bool manChosen = avatarSelection && avatarSelection->Value() == 2;
    if (woman)
        woman->gameObject().SetActive(!manChosen);
    if (man)
        man->gameObject().SetActive(manChosen);
}

void AvatarSelector::EnableAll() {
    if (woman)
        woman->gameObject().SetActive(true);
    if (man)
        man->gameObject().SetActive(true);
}

void AvatarSelector::CompileAvatarString() {
    const bool manChosen = avatarSelection && avatarSelection->Value() == 2;
    std::string text = "{\"nickname\":";
    engine::AppendJsonString(text, nickname ? nickname->Value() : std::string());
    text += ",\"sex\":\"";
    text += manChosen ? "male" : "female";
    text += "\",";
    AvatarConfigurator* active = manChosen ? man : woman;
    // A missing configurator still yields an empty configs object, so the text stays complete
    // JSON.
    text += active ? active->ToString() : std::string("\"configs\":{}");
    text += '}';
    if (avatarConfiguration) {
        avatarConfiguration->Value(text);
    }
}

void AvatarSelector::OnEnable() {
    if (avatarSelection) {
        // Applies the present selection first, since the subscription reports only later changes.
        SetAvatar(avatarSelection->Value());
        subscriptions_.Add(avatarSelection->ValueSet,
                           DelegateGeneric<std::int32_t>::Bind<&AvatarSelector::SetAvatar>(this));
    }
}

void AvatarSelector::OnDisable() {
    subscriptions_.Clear();
}

namespace AvatarText {

// Gives #RRGGBB and ignores alpha. A channel of 0.5 scales to 127.5, rounds to 128 and prints as
// 80.
std::string ColorText(const engine::Color& color) {
    auto channel = [](float v) {
        const double scaled = std::nearbyint(static_cast<double>(v) * 255.0);  // half to even
        // NaN becomes 0 and the range is limited before the cast, because converting an
        // out-of-range double to int is undefined. It also keeps each channel at two digits, so
        // the text and its terminator fill the 8 bytes exactly.
        return static_cast<int>(std::clamp(std::isnan(scaled) ? 0.0 : scaled, 0.0, 255.0));
    };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(color.r), channel(color.g),
                  channel(color.b));
    return buffer;
}

}  // namespace AvatarText
