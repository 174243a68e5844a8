/*
 * Turns presses into a callback that carries the button and its configured data, and drives the
 * view's look through triggers. Press checks the enabled flag and invokes onClick, whose first
 * listener is OnClick. SetNormal and SetRightDelayed share the looks_ counter, which tells a
 * pending reveal whether it still applies.
 */
#include "quiz/QuestionButton.h"

#include "framework/Invoker.h"
#include "quiz/TextTrim.h"

namespace Quiz {

QuestionButton::QuestionButton() {
    onClick.AddListener([this] { OnClick(); });
}

void QuestionButton::Configure(const std::string& text,
                               DelegateGeneric<QuestionButton*, std::intptr_t> cb,
                               std::intptr_t data) {
    callback = std::move(cb);
    dataPtr = data;
    SetNormal();
    if (button) {
        button->SetLabel(TrimWhiteSpace(text));
    }
}

void QuestionButton::SetNormal() {
    // Counted even without a view: a reveal scheduled at count 3 does nothing once a reset has
    // made it 4.
    ++looks_;
    if (button) {
        button->SetTrigger(NORMAL_TRIGGER);
    }
}

void QuestionButton::SetRight(bool right) {
    if (button) {
        button->SetTrigger(right ? rightTrigger : wrongTrigger);
    }
}

void QuestionButton::SetButtonEnabled(bool enabled) {
    enabled_ = enabled;
    if (button) {
        button->SetInteractable(enabled);
    }
}

void QuestionButton::OnClick() {
    if (callback) {
        QuestionButton* self = this;
        callback(self, dataPtr);
    }
}

void QuestionButton::SetRightDelayed(float seconds) {
    // A reveal that comes after the button was reset for the next question is stale.
    std::weak_ptr<int> alive = alive_;
    const std::uint64_t look = looks_;
    Invoker::Delayed(Invokable([this, alive, look] {
                         // The alive check must come first, since looks_ can be read only while
                         // the button exists.
                         if (!alive.expired() && look == looks_) {
                             SetRight(true);
                         }
                     }),
                     seconds, 1, UpdateMode::Normal);
}

void QuestionButton::Press() {
    if (enabled_) {
        onClick.Invoke();
    }
}

}  // namespace Quiz
