#pragma once
// Buttons and toggles. A button shows normal, pressed and disabled colours on its
// graphic (the one on its object unless set) and scales down a little while pressed;
// click callbacks are added at run time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Selectable : public Component, public PointerHandler {
public:
    Color normalColor = Color::FromHex(0x2F6FEB);
    Color pressedColor = Color::FromHex(0x2458BF);
    Color disabledColor = Color::FromHex(0xB8C4DA);
    float pressedScale = 0.96f;
    // Leaves the graphic's colour alone (for looks driven by an animator).
    bool colorTransition = true;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool pressed() const { return pressed_; }
    void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
    Graphic* targetGraphic() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // Shows the current state's colour and scale (after changing the colours).
    void Refresh();

protected:
    void OnEnable() override;
    void Start() override { Refresh(); }
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Graphic* target_ = nullptr;
};

class Button : public Selectable {
public:
    UIEvent<> onClick;
    void OnPointerClick(const PointerEvent& e) override;
    // A click from code: the same as a tap when interactable.
    void Click();
};

class Toggle : public Selectable {
public:
    Toggle() {
        normalColor = Color::White();
        pressedColor = Color::FromHex(0xE3E7EF);
        disabledColor = Color::FromHex(0xF4F6FA);
    }
    UIEvent<bool> onValueChanged;
    // The check mark shown while on.
    Graphic* checkmark = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Sets the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_; }
    void OnPointerClick(const PointerEvent& e) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowCheck();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

// At most one toggle of the group is on; with allowSwitchOff false, one always is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

protected:
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
