/*
 * Turns pointer events into pressed looks, clicks and on/off state. Selectable keeps two flags,
 * and Refresh derives colour and scale from them, so each change of a flag is followed by a
 * Refresh. Button and Toggle act on the click that follows a press. A Toggle and its ToggleGroup
 * point at each other, and SetGroup and the two OnDestroy methods keep both sides in step.
 */
#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

Graphic* Selectable::targetGraphic() const {
    return target_ ? target_ : gameObject().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) {
        pressed_ = false;
    }
    Refresh();
}

// Disabled wins over pressed. A pressedScale of 1 leaves the node's scale untouched, so other code
// may drive it.
void Selectable::Refresh() {
    if (Graphic* g = targetGraphic(); g && colorTransition) {
        const Color c = !interactable_ ? disabledColor : (pressed_ ? pressedColor : normalColor);
        g->color = c;
    }
    if (UINode* n = gameObject().GetComponent<UINode>(); n && pressedScale != 1) {
        const float s = pressed_ && interactable_ ? pressedScale : 1.0f;
        n->scale = {s, s, 1};
    }
}

void Selectable::OnEnable() {
    pressed_ = false;
    Refresh();
}

// Only the scale is reset here; the colour returns with the Refresh in OnEnable.
void Selectable::OnDisable() {
    pressed_ = false;
    if (UINode* n = gameObject().GetComponent<UINode>(); n && pressedScale != 1) {
        n->scale = {1, 1, 1};
    }
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!interactable_) {
        return;
    }
    pressed_ = true;
    Refresh();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    Refresh();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (interactable() && isActiveAndEnabled()) {
        onClick.Invoke();
    }
}

void Toggle::ShowCheck() {
    if (checkmark) {
        checkmark->gameObject().SetActive(isOn_);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheck();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    if (!on && group_ && !group_->allowSwitchOff && group_->ActiveToggle() == this) {
        return;  // the group keeps one toggle on
    }
    isOn_ = on;
    ShowCheck();
    // The others go off before this toggle reports. With A on, turning B on raises false on A,
    // then true on B, and B already reads as on during both.
    if (on && group_) {
        group_->NotifyToggleOn(*this);
    }
    onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_) {
        group_->Unregister(*this);
    }
    group_ = group;
    if (group_) {
        group_->Register(*this);
        // A toggle that joins while on takes over, and the group's other toggles go off.
        if (isOn_) {
            group_->NotifyToggleOn(*this);
        }
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable() && isActiveAndEnabled()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

// Leaves the group so that its list holds no pointer to a destroyed toggle.
void Toggle::OnDestroy() {
    if (group_) {
        group_->Unregister(*this);
        group_ = nullptr;
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles_, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (Toggle* t : toggles_) {
        if (t != &toggle && t->isOn()) {
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.Invoke(false);
        }
    }
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_) {
        if (t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles_) {
        if (t->isOn()) {
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.Invoke(false);
        }
    }
}

void ToggleGroup::OnDestroy() {
    // Loops over a copy, because SetGroup(nullptr) calls Unregister, which erases from toggles_.
    const auto toggles = toggles_;
    for (Toggle* t : toggles) {
        if (t->group() == this) {
            t->SetGroup(nullptr);
        }
    }
    toggles_.clear();
}

}  // namespace engine::ui
