#pragma once
// The message pop-up over the screens. Assigning a message identifier to its
// StringVar shows it, or queues it while another message is up; an identifier
// that names prepared layouts shows those, any other is shown as text.
#include <deque>
#include <string>
#include <vector>

#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "ui/TriggerRelay.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace UI {

class Strings;

class UIPopUp : public UIBaseInit {
public:
    static constexpr const char* DISABLE_FUNC = "Disable";

    StringVar* popupSet = nullptr;
    engine::ui::Label* stringMessage = nullptr;
    std::vector<engine::SceneObject*> messages;
    float hiddenAnimationTime = 0.3f;
    TriggerRelay animator;
    int animatorShowID = -1;
    int animatorHideID = -1;
    bool showing = false;
    std::deque<std::string> messagesIDs;

    UIPopUp();
    void Init() override;
    void OnSetMessage(const std::string& messageID);
    void OnClick();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetMessage(const std::string& message);
    void Hide();
    void Disable();
    Subscriptions messageSubscription_;
};

struct PopUpScreen {
    engine::SceneObject* root = nullptr;
    UIPopUp* popup = nullptr;
    engine::ui::Button* close = nullptr;
};
// A dimmed overlay with a card, the text and a close button, named "PopUp".
PopUpScreen BuildPopUp(engine::SceneObject& screens, const Strings& strings, StringVar& channel);

}  // namespace UI
