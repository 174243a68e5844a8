/*
 * Shows messages one at a time over the screens, queueing those that arrive while one is up. A
 * value set on the channel reaches OnSetMessage, which displays it or appends it to messagesIDs;
 * closing by button or back key goes through Hide, which moves on to the next message or starts
 * the fade-out. The object is switched off by a delayed Disable once the fade has had its time.
 * The showing flag decides between queueing and displaying, and it drops as soon as the fade-out
 * begins.
 */
#include "ui/UIPopUp.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

UIPopUp::UIPopUp() {
    // Registered by name because the delayed call is started, looked up and cancelled under that
    // name.
    RegisterOperation(DISABLE_FUNC, [this] { Disable(); });
}

void UIPopUp::Init() {
    // Once, and for good: the pop-up is hidden until a message arrives.
    if (popupSet && messageSubscription_.Empty()) {
        messageSubscription_.Add(popupSet->ValueSet,
                                 Delegate<std::string>::Bind<&UIPopUp::OnSetMessage>(this));
    }
    animatorShowID = engine::anim::Animator::StringToHash("Show");
    animatorHideID = engine::anim::Animator::StringToHash("Hide");
    gameObject().SetActive(false);
}

void UIPopUp::OnDestroy() {
    // Released here and not when the object is disabled: a hidden pop-up must still hear the
    // channel, as the next message is what switches it on again.
    messageSubscription_.Clear();
}

void UIPopUp::OnSetMessage(const std::string& messageID) {
    if (showing) {
        messagesIDs.push_back(messageID);
    } else {
        SetMessage(messageID);
    }
}

void UIPopUp::SetMessage(const std::string& message) {
    // A message may arrive during the fade-out. Without the cancel, the pending Disable would hide
    // it a moment after it appeared.
    if (IsInvoking(DISABLE_FUNC)) {
        CancelInvoke(DISABLE_FUNC);
    }
    showing = true;
    animator.SetTrigger(animatorShowID);
    gameObject().SetActive(true);
    bool matched = false;
    // Runs through the whole list even after a match, which turns off the layout of the previous
    // message and lets several layouts share one name.
    for (engine::SceneObject* layout : messages) {
        if (!layout) {
            continue;
        }
        const bool match = layout->name() == message;
        layout->SetActive(match);
        matched = matched || match;
    }
    if (stringMessage) {
        stringMessage->gameObject().SetActive(!matched);
        if (!matched) {
            stringMessage->SetText(message);
        }
    }
}

void UIPopUp::Update() {
    if (showing && engine::ui::Input::GetBackKeyDown()) {
        Hide();
    }
}

void UIPopUp::OnClick() {
    if (showing) {
        Hide();
    }
}

// With A on screen and B and C queued, the first close shows B, the second C, and the third fades
// out. There is no fade-out between queued messages.
void UIPopUp::Hide() {
    if (!messagesIDs.empty()) {
        // Copied before the pop, since pop_front destroys the string that front() refers to.
        const std::string next = messagesIDs.front();
        messagesIDs.pop_front();
        SetMessage(next);
        return;
    }
    // Cleared before the fade ends, so a message arriving in that time is displayed at once and
    // not left in a queue nobody would empty.
    showing = false;
    animator.SetTrigger(animatorHideID);
    if (!IsInvoking(DISABLE_FUNC)) {
        Invoke(DISABLE_FUNC, hiddenAnimationTime);
    }
}

void UIPopUp::Disable() {
    gameObject().SetActive(false);
}

namespace {

// Fades the overlay in on "Show" and out on "Hide".
std::shared_ptr<engine::anim::AnimatorController> ShowHideController(float seconds) {
    auto c = std::make_shared<engine::anim::AnimatorController>();
    c->AddParameter("Show", engine::anim::ParameterType::Trigger);
    c->AddParameter("Hide", engine::anim::ParameterType::Trigger);
    auto& in = c->AddState("Shown", seconds);
    in.alpha = 1.0f;
    in.alphaFrom = 0.0f;
    in.ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto& out = c->AddState("Hidden", seconds);
    out.alpha = 0.0f;
    c->SetEntryState("Shown");
    c->AddTransition("", "Shown").WhenTrigger("Show");
    c->AddTransition("", "Hidden").WhenTrigger("Hide");
    return c;
}

}  // namespace

PopUpScreen BuildPopUp(engine::SceneObject& screens, const Strings& strings, StringVar& channel) {
    namespace ui = engine::ui;
    using namespace Kit;
    PopUpScreen s;
    engine::SceneObject& root = screens.CreateChild("PopUp");
    root.AddComponent<ui::UINode>().Stretch();
    auto& dim = Fill(root, engine::Color::FromHex(0x1E2430, 0.55f));
    dim.raycastTarget = true;
    s.root = &root;
    const float cardH = 480, cardY = (CANVAS_H - cardH) / 2;
    engine::SceneObject& card = Card(root, "Card", MARGIN, cardY, WIDTH, cardH);
    // The height leaves out 40 above, 40 below, the button and a gap of 32 between text and
    // button.
    auto& text = Text(card, "Text", 40, 40, WIDTH - 80, cardH - 80 - BUTTON_H - 32, "", 30, false,
                      TEXT, engine::render::TextAlign::Center);
    text.minFontSize = 26;
    ButtonParts close = PrimaryButton(card, "Close", cardH - 40 - BUTTON_H,
                                      strings.Get("popup.close"), 40, WIDTH - 80);
    auto& popup = root.AddComponent<UIPopUp>();
    // Init subscribes only if the channel is already set, so this has to be wired before Init
    // runs. The messages list starts empty, so until layouts are added every identifier is shown
    // as text.
    popup.popupSet = &channel;
    popup.stringMessage = &text;
    auto& animator = root.AddComponent<engine::anim::Animator>();
    // The fade length is read from hiddenAnimationTime here, once. Changing that field later moves
    // the moment of Disable but not the length of the fade.
    animator.SetController(ShowHideController(popup.hiddenAnimationTime));
    popup.animator.animator = &animator;
    UIPopUp* p = &popup;
    close.button->onClick.AddListener([p] { p->OnClick(); });
    s.popup = &popup;
    s.close = close.button;
    return s;
}

}  // namespace UI
