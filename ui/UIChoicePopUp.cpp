/*
 * Shows one two-answer question at a time and keeps later ones in a first-in, first-out queue. Add
 * passes a message straight to SetMessage when nothing is showing and queues it otherwise. A click
 * and the back key both end in Hide, which brings up the next message or fires the hide trigger.
 * The queue, flag and instance are static, so callers need no pointer, but Init must have run
 * before Add has an effect.
 */
#include "ui/UIChoicePopUp.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"

namespace UI {

std::deque<UIChoicePopUp::Message> UIChoicePopUp::messages;
bool UIChoicePopUp::showing = false;
UIChoicePopUp* UIChoicePopUp::instance = nullptr;

// The instance goes too, so Add does nothing until another pop-up runs Init.
void UIChoicePopUp::ResetShared() {
    messages.clear();
    showing = false;
    instance = nullptr;
}

void UIChoicePopUp::Init() {
    instance = this;
    animatorShowID = engine::anim::Animator::StringToHash("Show");
    animatorHideID = engine::anim::Animator::StringToHash("Hide");
}

void UIChoicePopUp::OnDestroy() {
    // Destroying an older pop-up must not unregister a newer one that has run Init since.
    if (instance == this) {
        instance = nullptr;
    }
}

void UIChoicePopUp::Add(const std::string& text, const std::string& option0,
                        const std::string& option1, DelegateGeneric<int> onSelect) {
    Add(text, option0, option1, std::move(onSelect), DelegateVoid());
}

void UIChoicePopUp::Add(const std::string& text, const std::string& option0,
                        const std::string& option1, DelegateGeneric<int> onSelect,
                        DelegateVoid onDismiss) {
    // Without a live pop-up the question is dropped, not queued, and neither delegate is called.
    if (!instance || instance->destroyed()) {
        return;
    }
    Message message{text, option0, option1, std::move(onSelect), std::move(onDismiss)};
    if (showing) {
        messages.push_back(std::move(message));
    } else {
        instance->SetMessage(std::move(message));
    }
}

void UIChoicePopUp::SetMessage(Message message) {
    currentMessage = std::move(message);
    showing = true;
    if (animator) {
        animator->SetTrigger(animatorShowID);
    }
    if (stringMessage) {
        stringMessage->SetText(currentMessage->text);
    }
    if (option0) {
        option0->SetText(currentMessage->option0);
    }
    if (option1) {
        option1->SetText(currentMessage->option1);
    }
}

void UIChoicePopUp::OnClick(int option) {
    // A tap that lands after the last question has closed, while the overlay fades, answers
    // nothing.
    if (!showing) {
        return;
    }
    if (currentMessage && currentMessage->onSelect) {
        // A copy: a handler that calls Add must not see its own message change under it.
        const DelegateGeneric<int> handler = currentMessage->onSelect;
        // Runs while showing is still true, so a follow-up question added by the handler joins the
        // queue and the Hide below can bring it up.
        handler(option);
    }
    Hide();
}

void UIChoicePopUp::Update() {
    if (showing && engine::ui::Input::GetBackKeyDown()) {
        // No answer is given; the asker may still want to know the question went away.
        const DelegateVoid dismissed = currentMessage ? currentMessage->onDismiss : DelegateVoid();
        // Hide replaces or resets currentMessage, hence the copy above. Calling the delegate
        // afterwards lets a question it adds show at once if the queue was empty.
        Hide();
        if (dismissed) {
            dismissed();
        }
    }
}

// With messages waiting, showing stays true and the hide trigger is not set, so the overlay stays
// up from one question to the next.
void UIChoicePopUp::Hide() {
    if (!messages.empty()) {
        Message next = std::move(messages.front());
        messages.pop_front();
        SetMessage(std::move(next));
        return;
    }
    currentMessage.reset();
    showing = false;
    if (animator) {
        animator->SetTrigger(animatorHideID);
    }
}

ChoicePopUpScreen BuildChoicePopUp(engine::SceneObject& screens) {
    namespace ui = engine::ui;
    using namespace Kit;
    ChoicePopUpScreen s;
    engine::SceneObject& root = screens.CreateChild("Choice");
    root.AddComponent<ui::UINode>().Stretch();
    auto& dim = Fill(root, engine::Color::FromHex(0x1E2430, 0.55f));
    dim.raycastTarget = true;
    s.root = &root;
    const float cardH = 560, cardY = (CANVAS_H - cardH) / 2;
    engine::SceneObject& card = Card(root, "Card", MARGIN, cardY, WIDTH, cardH);
    // The height is what the card has left: 40 above, 40 below, two buttons, 16 between them and
    // 32 between the text and the upper button.
    auto& text = Text(card, "Text", 40, 40, WIDTH - 80, cardH - 80 - 2 * BUTTON_H - 48, "", 30,
                      false, TEXT, engine::render::TextAlign::Center);
    text.minFontSize = 26;
    ButtonParts yes =
        PrimaryButton(card, "Option1", cardH - 40 - 2 * BUTTON_H - 16, "", 40, WIDTH - 80);
    ButtonParts no = PrimaryButton(card, "Option0", cardH - 40 - BUTTON_H, "", 40, WIDTH - 80);
    // The second answer is the quiet one: white with a border and dark text.
    no.fill->color = SURFACE;
    no.fill->outlineWidth = 2;
    no.fill->outlineColor = BORDER;
    no.button->normalColor = SURFACE;
    no.button->pressedColor = BORDER;
    no.label->color = TEXT;

    auto& popup = root.AddComponent<UIChoicePopUp>();
    popup.stringMessage = &text;
    // Option 0 is the lower, quiet button and option 1 the upper one; the numbers passed to
    // OnClick below must keep to the same pairing.
    popup.option0 = no.label;
    popup.option1 = yes.label;
    auto controller = std::make_shared<engine::anim::AnimatorController>();
    // These names must match the strings hashed in Init, or SetTrigger would not reach the
    // transitions.
    controller->AddParameter("Show", engine::anim::ParameterType::Trigger);
    controller->AddParameter("Hide", engine::anim::ParameterType::Trigger);
    auto& hidden = controller->AddState("Hidden", 0.2f);
    hidden.alpha = 0.0f;
    auto& shown = controller->AddState("Shown", 0.3f);
    shown.alpha = 1.0f;
    controller->SetEntryState("Hidden");
    controller->AddTransition("", "Shown").WhenTrigger("Show");
    controller->AddTransition("", "Hidden").WhenTrigger("Hide");
    auto& animator = root.AddComponent<engine::anim::Animator>();
    animator.SetController(controller);
    // Agrees with the entry state's opacity, so the overlay is not seen before the animator first
    // runs.
    root.GetComponent<ui::UINode>()->groupAlpha = 0;
    popup.animator = &animator;
    UIChoicePopUp* p = &popup;
    yes.button->onClick.AddListener([p] { p->OnClick(1); });
    no.button->onClick.AddListener([p] { p->OnClick(0); });
    s.popup = &popup;
    return s;
}

}  // namespace UI
