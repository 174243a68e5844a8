#pragma once
// The avatar editor: a row of group buttons, the items of the chosen group and the
// colours of a palette, linked only through pointer variables; and the character
// drawn from its layered parts, each tinted with its palette's colour.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "framework/Delegate.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "gamedata/AvatarConfigurator.h"
#include "gamedata/AvatarContent.h"
#include "widgets/UIAnimatedImageButton.h"

namespace UI {

class UIColorButton : public engine::Component {
public:
    engine::ui::Image* image = nullptr;
    DelegateGeneric<int> callback;
    std::int32_t index = 0;

    void Configure(const engine::Color& color, std::int32_t colorIndex);
    void SetEnable(bool enableObject);
    void SetCallback(DelegateGeneric<int> onClick) { callback = std::move(onClick); }
    void OnClick();
    bool shown() const;
};

class UIColorButtons : public engine::Component {
public:
    IntPtrVar* colorArray = nullptr;
    SceneEvent<> onShow;
    SceneEvent<> onSelectColor;
    std::vector<UIColorButton*> buttons;
    std::int32_t buttonsLenght = 0;
    ColorGroup* colorGroup = nullptr;

    void ShowPalette(const std::intptr_t& handle);
    void OnButtonColor(const int& index);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

class UIAvatarItens : public engine::Component {
public:
    IntPtrVar* itensArray = nullptr;
    SceneEvent<> onShow;
    SceneEvent<> onSelect;
    IntPtrVar* colorArray = nullptr;
    std::vector<UIAnimatedImageButton*> buttons;
    AvatarConfigurator::Group* group = nullptr;
    // The icon pictures by path; shared with the other panels.
    std::function<std::shared_ptr<engine::render::Picture>(const std::string&)> pictures;

    void ShowGroup(const std::intptr_t& handle);
    void ButtonCallback(const UIAnimatedImageButton& button);
    // The item a button of this panel stands for; null before it is configured.
    static AvatarConfigurator::Subgroup* ItemOf(const UIAnimatedImageButton& button);
    void OnSelectColor() { onSelect.Invoke(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

class UIAvatarGroups : public engine::Component {
public:
    IntPtrVar* avatarPointer = nullptr;
    AvatarConfigurator* avatar = nullptr;
    IntPtrVar* colorArray = nullptr;
    IntPtrVar* itensArray = nullptr;
    SceneEvent<> onShow;
    std::vector<UIAnimatedImageButton*> buttonsGroup;
    std::function<std::shared_ptr<engine::render::Picture>(const std::string&)> pictures;

    void ShowAvatar(const std::intptr_t& handle);
    void ButtonBottonClick(const UIAnimatedImageButton& button);
    void DisableMenus();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// The character: one image per layer and part, showing the selected items and
// multiplied by their palette colours (the parts are drawn in neutral greys).
class AvatarView : public engine::Component {
public:
    AvatarConfigurator* avatar = nullptr;
    const GameData::AvatarContent::Character* character = nullptr;
    struct Part {
        std::size_t group = 0;
        std::size_t item = 0;
        engine::ui::Image* image = nullptr;
    };
    std::vector<Part> parts;

    // Makes the images under this object, back to front, from the content.
    void Build(const GameData::AvatarContent& content, const std::string& contentDir, float width,
               float height);
    void Refresh();

protected:
    void LateUpdate() override { Refresh(); }
};

}  // namespace UI
