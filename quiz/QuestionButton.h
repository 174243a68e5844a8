#pragma once
// One answer button: shows an answer text, reports its presses with the data it
// was configured with, and plays the right / wrong look.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/Delegate.h"
#include "framework/SceneEvent.h"
#include "quiz/QuizViews.h"

namespace Quiz {

class QuestionButton : public engine::Component {
public:
    static constexpr const char* NORMAL_TRIGGER = "Normal";

    // The clickable control, its label and its animator, as one widget binding.
    ButtonView* button = nullptr;
    std::string rightTrigger = "Right";
    std::string wrongTrigger = "Wrong";
    DelegateGeneric<QuestionButton*, std::intptr_t> callback;
    std::intptr_t dataPtr = 0;
    // The control's click list; it starts with OnClick, screens may add to it.
    SceneEvent<> onClick;

    QuestionButton();

    void Configure(const std::string& text, DelegateGeneric<QuestionButton*, std::intptr_t> cb,
                   std::intptr_t data);
    void SetNormal();
    void SetRight(bool right);
    void SetButtonEnabled(bool enabled);
    void OnClick();
    // SetRight(true) after `seconds` of game time, through the invoker; skipped if
    // the button is gone or has been reset to its normal look by then.
    void SetRightDelayed(float seconds);

    // A press on the control; a disabled control ignores it.
    void Press();
    bool buttonEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
    std::uint64_t looks_ = 0;  // counts resets to the normal look
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Quiz
