#pragma once
// The choice pop-up: a question with two answers, opened from anywhere with the
// static Add; choices queue while one is showing. The queue and the showing flag
// belong to the program, not to the pop-up that shows them.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/Delegate.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Label;
}

namespace UI {

class Strings;

class UIChoicePopUp : public UIBaseInit {
public:
    struct Message {
        std::string text;
        std::string option0;
        std::string option1;
        DelegateGeneric<int> onSelect;
        // Called when the back key dismisses the choice unanswered; may be empty.
        DelegateVoid onDismiss;
    };

    static std::deque<Message> messages;
    engine::ui::Label* stringMessage = nullptr;
    engine::ui::Label* option0 = nullptr;
    engine::ui::Label* option1 = nullptr;
    engine::anim::Animator* animator = nullptr;
    int animatorShowID = -1;
    int animatorHideID = -1;
    static bool showing;
    std::optional<Message> currentMessage;
    static UIChoicePopUp* instance;

    static void Add(const std::string& text, const std::string& option0, const std::string& option1,
                    DelegateGeneric<int> onSelect);
    static void Add(const std::string& text, const std::string& option0, const std::string& option1,
                    DelegateGeneric<int> onSelect, DelegateVoid onDismiss);
    // Forgets the queue and the flag, as at program start (tests).
    static void ResetShared();

    void Init() override;
    void OnClick(int option);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetMessage(Message message);
    void Hide();
};

struct ChoicePopUpScreen {
    engine::SceneObject* root = nullptr;
    UIChoicePopUp* popup = nullptr;
};
// A dimmed overlay with the question and two answer buttons, named "Choice"; its
// look follows the "Show" and "Hide" triggers.
ChoicePopUpScreen BuildChoicePopUp(engine::SceneObject& screens);

}  // namespace UI
