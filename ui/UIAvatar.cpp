/*
 * Keeps a nickname field, its caption and two animators in step with what is typed, and stores the
 * name as soon as it is valid. OnEnable loads the stored name into the field; after that each edit
 * reaches OnNicknameChange, which sets `ready`, and OnClickSubmit goes by that flag without
 * checking the text again. BuildAvatarScreen creates the page and connects these parts, but leaves
 * `nickname` and the listeners of `onSubmit` to its caller.
 */
#include "ui/UIAvatar.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    // A blank string must leave here: substr throws when its start is npos.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

void SetReady(engine::anim::Animator* a, bool value) {
    if (a) {
        a->SetBool("Ready", value);
    }
}

}  // namespace

// Trims first, so "  Al  " counts as 2 and fails, while "Ana" counts as 3 and passes.
bool UIAvatar::NicknameIsValid(const std::string& nick) {
    // Characters, not bytes: "Zé" is two.
    return engine::ui::Utf8Length(Trim(nick)) > 2;
}

std::string UIAvatar::CharsLeftText(const Strings& strings, const std::string& typed) {
    // Held at 0 for text longer than the limit. With 23 characters typed 1 is left, which takes
    // the singular text; with 10 typed, 14 are left.
    const int left = std::max(0, NICKNAME_LIMIT - engine::ui::Utf8Length(typed));
    if (left == 0) {
        return strings.Get("avatar.charsLeft.none");
    }
    return strings.Format(left == 1 ? "avatar.charsLeft.one" : "avatar.charsLeft.other",
                          {{"n", std::to_string(left)}});
}

void UIAvatar::ShowCharsLeft(const std::string& typed) {
    if (charsLeftLabel && strings) {
        charsLeftLabel->SetText(CharsLeftText(*strings, typed));
    }
}

void UIAvatar::OnEnable() {
    const std::string stored = nickname ? nickname->Value() : std::string();
    if (field) {
        // Set without notifying, since an empty stored name sent through OnNicknameChange would
        // mark the field invalid before the player types.
        field->SetTextWithoutNotify(stored);
    }
    ShowCharsLeft(field ? field->text() : stored);
    ready = NicknameIsValid(stored);
    SetReady(buttonSubmit, ready);
    // The field starts as ready even when the stored name is too short; only the button shows
    // that.
    SetReady(nickField, true);
}

void UIAvatar::OnNicknameChange(const std::string& newNickname) {
    ShowCharsLeft(newNickname);
    const std::string trimmed = Trim(newNickname);
    ready = NicknameIsValid(trimmed);
    SetReady(buttonSubmit, ready);
    SetReady(nickField, ready);
    if (ready && nickname) {
        nickname->Value(trimmed);
    }
}

void UIAvatar::OnClickSubmit() {
    if (ready) {
        onSubmit.Invoke();
    } else {
        // Needed when nothing was edited yet, because OnEnable left the field marked as ready.
        SetReady(nickField, false);
    }
}

AvatarScreen BuildAvatarScreen(engine::SceneObject& screens, const Strings& strings,
                               IntVar& coreState) {
    using namespace Kit;
    using engine::render::TextAlign;
    AvatarScreen s;
    engine::SceneObject& page = Page(screens, "Avatar");
    s.page = &page;
    Text(page, "Title", MARGIN, 200, WIDTH, 128, strings.Get("avatar.title"), 48, true, TEXT,
         TextAlign::Center);
    Text(page, "Subtitle", MARGIN, 336, WIDTH, 80, strings.Get("avatar.subtitle"), 30, false,
         SECONDARY, TextAlign::Center);
    FieldParts nick = TextField(page, "Nickname", 464, "", strings.Get("avatar.placeholder"),
                                strings.Get("avatar.invalid"));
    nick.field->characterLimit = UIAvatar::NICKNAME_LIMIT;
    // On the message's line, at the right: the message is short and shows only when invalid.
    const float captionW = 320;
    // The first 464 is the field's own top, so both must change together.
    auto& charsLeft =
        Text(page, "NicknameCharsLeft", MARGIN + WIDTH - 8 - captionW, 464 + 44 + FIELD_H + 4,
             captionW, 40, "", 24, false, SECONDARY, TextAlign::Right);
    charsLeft.wrap = false;
    ButtonParts submit = PrimaryButton(page, "Submit", 720, strings.Get("avatar.submit"));
    submit.button->colorTransition = false;

    auto& avatar = page.AddComponent<UIAvatar>();
    avatar.IDState = CoreState::Avatar;
    avatar.coreState = &coreState;
    avatar.field = nick.field;
    avatar.charsLeftLabel = &charsLeft;
    avatar.strings = &strings;
    avatar.nickField =
        &ReadyAnimator(*nick.object, nick.border, nick.message->node(), BORDER, WRONG, true);
    avatar.buttonSubmit =
        &ReadyAnimator(*submit.object, submit.fill, nullptr, PRIMARY, DISABLED, false);
    // The listeners keep this plain pointer, so the component must live as long as the field and
    // the button can raise events.
    UIAvatar* a = &avatar;
    nick.field->onValueChanged.AddListener([a](const std::string& t) { a->OnNicknameChange(t); });
    submit.button->onClick.AddListener([a] { a->OnClickSubmit(); });
    s.avatar = &avatar;
    return s;
}

}  // namespace UI
