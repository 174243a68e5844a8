/*
 * Passes the user's choice from panel to panel by writing pointers into shared variables: a group
 * click writes the items or the colours variable, an item click may write the colours variable,
 * and the panel listening on that variable fills its buttons. A zero or unreadable pointer makes
 * the items and colours panels fire their "selected" event, which also serves as the request to
 * close. The panels write the chosen indices straight into the configurator's data, and AvatarView
 * reads them back every frame, so the two need no direct link.
 */
#include "ui/AvatarEditor.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/UINode.h"

namespace UI {

namespace {
using HandleDelegate = DelegateGeneric<std::intptr_t>;

// The aliasing constructor with an empty owner gives a non-null pointer with a use count of 0. It
// never deletes the object, so the object must outlive every variable that holds the result.
template <class T>
std::shared_ptr<T> Refer(T* object) {
    // The panels only refer to groups and palettes; their owners keep them.
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

// The panels' buttons carry plain pointers to the groups and items they stand for.
template <class T>
std::intptr_t HandleOf(T* object) {
    return reinterpret_cast<std::intptr_t>(object);
}
template <class T>
T* FromHandle(std::intptr_t handle) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the handle is a pointer HandleOf made
    return reinterpret_cast<T*>(handle);
}

void ShowButton(UIAnimatedImageButton& button, bool shown) {
    button.gameObject().SetActive(shown);
}

// A zero value, or a Get that throws, gives null, so the listeners treat a bad pointer the same
// way as an empty one.
template <class T>
T* Referred(const IntPtrVar& var) {
    if (var.Value() == 0) {
        return nullptr;
    }
    try {
        return var.Get<T>().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

void UIColorButton::Configure(const engine::Color& color, std::int32_t colorIndex) {
    if (image) {
        image->color = color;
    }
    index = colorIndex;
    SetEnable(true);
}

void UIColorButton::SetEnable(bool enableObject) {
    gameObject().SetActive(enableObject);
}

void UIColorButton::OnClick() {
    if (callback) {
        callback(index);
    }
}

bool UIColorButton::shown() const {
    return gameObject().activeSelf();
}

void UIColorButtons::OnEnable() {
    buttonsLenght = static_cast<std::int32_t>(buttons.size());
    for (UIColorButton* b : buttons) {
        b->SetCallback(DelegateGeneric<int>::Bind<&UIColorButtons::OnButtonColor>(this));
    }
    // The current value is shown before subscribing, because a palette set while the panel was
    // disabled raised no call here. If that value is zero, ShowPalette fires onSelectColor at
    // once.
    if (colorArray) {
        ShowPalette(colorArray->Value());
        subscriptions_.Add(colorArray->ValueSet,
                           HandleDelegate::Bind<&UIColorButtons::ShowPalette>(this));
    }
}

void UIColorButtons::OnDisable() {
    subscriptions_.Clear();
}

// The handle is only tested for zero; the palette itself is read from colorArray. An empty palette
// returns without an event and leaves the panel as it was, while a null or one-colour palette
// fires onSelectColor.
void UIColorButtons::ShowPalette(const std::intptr_t& handle) {
    ColorGroup* palette = handle == 0 ? nullptr : Referred<ColorGroup>(*colorArray);
    if (!palette) {
        onSelectColor.Invoke();
        return;
    }
    if (palette->colors.empty()) {
        return;
    }
    if (palette->colors.size() == 1) {
        onSelectColor.Invoke();  // nothing to choose
        return;
    }
    colorGroup = palette;
    // With 8 buttons, a palette of 3 colours fills buttons 0 to 2 and hides 3 to 7; one of 10
    // colours shows its first 8.
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (k < palette->colors.size()) {
            buttons[k]->Configure(palette->colors[k], static_cast<std::int32_t>(k));
        } else {
            buttons[k]->SetEnable(false);
        }
    }
    onShow.Invoke();
}

// The index is stored before the event fires, so listeners that read the palette's current colour
// already get the new one.
void UIColorButtons::OnButtonColor(const int& index) {
    if (colorGroup) {
        colorGroup->Index(index);
    }
    onSelectColor.Invoke();
}

void UIAvatarItens::OnEnable() {
    if (itensArray) {
        subscriptions_.Add(itensArray->ValueSet,
                           HandleDelegate::Bind<&UIAvatarItens::ShowGroup>(this));
    }
}

void UIAvatarItens::OnDisable() {
    subscriptions_.Clear();
}

// Unlike the colours panel, this one does not replay the current value when enabled; it acts only
// on values set while it is subscribed.
void UIAvatarItens::ShowGroup(const std::intptr_t& handle) {
    auto* chosen = handle == 0 ? nullptr : Referred<AvatarConfigurator::Group>(*itensArray);
    if (!chosen) {
        onSelect.Invoke();
        return;
    }
    group = chosen;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (k < group->itens.size()) {
            auto& item = group->itens[k];
            // The item's index is rewritten to its place in the list. The selection test below and
            // ButtonCallback both rely on it, and AvatarView matches group->index with the same
            // positions.
            item.index = static_cast<std::int32_t>(k);
            ShowButton(*buttons[k], true);
            buttons[k]->Configure(
                pictures ? pictures(item.icon) : nullptr,
                UIAnimatedImageButton::ClickCallback::Bind<&UIAvatarItens::ButtonCallback>(this),
                HandleOf(&item));
            // Only the button whose item matches the group's stored index starts out selected.
            buttons[k]->SetSelected(group->index == item.index);
        } else {
            ShowButton(*buttons[k], false);
        }
    }
    onShow.Invoke();
}

AvatarConfigurator::Subgroup* UIAvatarItens::ItemOf(const UIAnimatedImageButton& button) {
    return FromHandle<AvatarConfigurator::Subgroup>(button.CallbackDataPointer());
}

// Stores the choice first, so whatever item->changes calls sees the new index. An item without a
// palette ends the step with onSelect; one with a palette opens the colours through colorArray and
// leaves the items row open.
void UIAvatarItens::ButtonCallback(const UIAnimatedImageButton& button) {
    const auto* item = ItemOf(button);
    if (!item || !group) {
        return;
    }
    group->index = item->index;
    for (UIAnimatedImageButton* b : buttons) {
        b->SetSelected(b == &button);
    }
    if (item->changes) {
        item->changes->Invoke();
    }
    if (!item->colorGroup) {
        onSelect.Invoke();
    } else if (colorArray) {
        colorArray->Set(Refer(item->colorGroup.get()));
    }
}

void UIAvatarGroups::OnEnable() {
    if (avatarPointer) {
        // The test for zero skips a needless call; an avatar set before this panel was enabled is
        // shown here, since the subscription only hears later ones.
        if (avatarPointer->Value() != 0) {
            ShowAvatar(avatarPointer->Value());
        }
        subscriptions_.Add(avatarPointer->ValueSet,
                           HandleDelegate::Bind<&UIAvatarGroups::ShowAvatar>(this));
    }
}

void UIAvatarGroups::OnDisable() {
    subscriptions_.Clear();
}

// A null avatar is ignored, so the panel keeps its earlier avatar and buttons. Options beyond the
// number of buttons get no button.
void UIAvatarGroups::ShowAvatar(const std::intptr_t& handle) {
    auto* configurator = handle == 0 ? nullptr : Referred<AvatarConfigurator>(*avatarPointer);
    if (!configurator) {
        return;
    }
    avatar = configurator;
    for (std::size_t k = 0; k < buttonsGroup.size(); ++k) {
        if (k < avatar->options.size()) {
            auto& group = avatar->options[k];
            ShowButton(*buttonsGroup[k], true);
            buttonsGroup[k]->Configure(
                pictures ? pictures(group.icon) : nullptr,
                UIAnimatedImageButton::ClickCallback::Bind<&UIAvatarGroups::ButtonBottonClick>(
                    this),
                HandleOf(&group));
        } else {
            ShowButton(*buttonsGroup[k], false);
        }
    }
    onShow.Invoke();
}

void UIAvatarGroups::ButtonBottonClick(const UIAnimatedImageButton& button) {
    // Hidden buttons are left alone; the clicked one is not touched here either.
    for (UIAnimatedImageButton* b : buttonsGroup) {
        if (b != &button && b->gameObject().activeSelf()) {
            b->SetSelected(false);
        }
    }
    auto* group = FromHandle<AvatarConfigurator::Group>(button.CallbackDataPointer());
    if (!group) {
        return;
    }
    // The other panel's variable is zeroed before this one's is set, so the menu that is closing
    // goes first and at most one of the two is left with a pointer.
    if (group->colorOnly) {
        itensArray->Value(0);
        colorArray->Set(Refer(group->colorGroup.get()));
    } else {
        colorArray->Value(0);
        itensArray->Set(Refer(group));
    }
}

void UIAvatarGroups::DisableMenus() {
    itensArray->Value(0);
    colorArray->Value(0);
}

void AvatarView::Build(const GameData::AvatarContent& content, const std::string& contentDir,
                       float width, float height) {
    parts.clear();
    // The layers form the outer loop because children are made in drawing order: everything of one
    // layer lies behind the next. An item with pictures in two layers gets two images, such as
    // "hair_2_1" for item 1 of group 2 in a layer called "hair". The character must be set before
    // this call.
    for (const std::string& layer : content.layers) {
        for (std::size_t g = 0; g < character->parts.size(); ++g) {
            for (std::size_t i = 0; i < character->parts[g].size(); ++i) {
                const auto found = character->parts[g][i].find(layer);
                if (found == character->parts[g][i].end()) {
                    continue;
                }
                auto& o = gameObject().CreateChild(layer + "_" + std::to_string(g) + "_" +
                                                   std::to_string(i));
                o.AddComponent<engine::ui::UINode>().Place(0, 0, width, height);
                auto& image = o.AddComponent<engine::ui::Image>();
                image.sprite = engine::render::Picture::Load(contentDir + "/" + found->second);
                image.sprite->ReleasePixelsAfterUpload();  // only drawn: held once
                image.raycastTarget = false;
                parts.push_back({g, i, &image});
            }
        }
        if (layer == "face") {
            // The face is drawn in its own colours, on top of the skin.
            auto& o = gameObject().CreateChild("face");
            o.AddComponent<engine::ui::UINode>().Place(0, 0, width, height);
            auto& image = o.AddComponent<engine::ui::Image>();
            // The face's folder is taken from the first picture of the first item:
            // "x/woman/skin.png" is cut at its last slash to "x/woman", and "/face.png" is added.
            const std::string folder = character->parts.empty() || character->parts[0].empty()
                                           ? std::string()
                                           : character->parts[0][0].begin()->second;
            image.sprite = engine::render::Picture::Load(
                contentDir + "/" + folder.substr(0, folder.rfind('/')) + "/face.png");
            image.sprite->ReleasePixelsAfterUpload();
            image.raycastTarget = false;
            // The largest size_t is beyond any option index, so Refresh passes over this part, and
            // it stays visible and untinted.
            parts.push_back({static_cast<std::size_t>(-1), 0, &image});
        }
    }
    Refresh();
}

// Runs every LateUpdate, so edits to indices or palettes show without any notice. Parts of a
// colour-only group are shown whatever its index; without an active palette the tint is white,
// which leaves the picture's own colours.
void AvatarView::Refresh() {
    if (!avatar) {
        return;
    }
    for (const Part& part : parts) {
        if (part.group >= avatar->options.size()) {
            continue;  // the face
        }
        const auto& group = avatar->options[part.group];
        const bool shown = group.colorOnly || static_cast<std::size_t>(group.index) == part.item;
        part.image->gameObject().SetActive(shown);
        if (const ColorGroup* palette = group.ActivePalette()) {
            part.image->color = palette->CurrentColor();
        } else {
            part.image->color = engine::Color::White();
        }
    }
}

}  // namespace UI
