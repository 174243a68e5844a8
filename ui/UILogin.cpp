/*
 * Runs the login: it checks the two fields as they change, formats the CPF on submit, and asks the
 * backend on a repeating timer until a player is accepted. A valid submit starts the timer, each
 * tick goes through LoginRepeat, and a usable answer ends in OnLogin, which publishes the player
 * and stops the timer. A flag for the attempt in flight and a submit counter keep attempts from
 * overlapping and stale answers from counting. The builder lays out the page and turns each
 * outcome event into a message in the box.
 */
#include "ui/UILogin.h"

#include "backend/Aws.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "ui/ReadFailure.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

namespace {

std::string Trim(const std::string& s) {
    // Text of whitespace alone has no first character to keep; without the early return, substr
    // would get npos as its start and throw.
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

}  // namespace

UILogin::UILogin() {
    // The timer calls in OnClickSubmit refer to the operation by this name, so it is bound here,
    // before a submit can happen.
    RegisterOperation(FUNC_LOGIN_REPEAT, [this] { LoginRepeat(); });
}

bool UILogin::UsernameIsValid(const std::string& username) {
    // Length after trimming is what counts, so 11 characters with a trailing space still pass.
    return !username.empty() && Trim(username).size() == CPF_LENGTH;
}

bool UILogin::PasswordIsValid(const std::string& password) {
    return !password.empty();
}

bool UILogin::Valid() const {
    return !username.empty() && !password.empty() && UsernameIsValid(username) &&
           PasswordIsValid(password);
}

engine::Preferences& UILogin::Prefs() const {
    return preferences ? *preferences : engine::Preferences::Shared();
}

void UILogin::SetReady(engine::anim::Animator* animator, bool ready) {
    if (animator) {
        animator->SetBool(buttonReadyID, ready);
    }
}

void UILogin::OnEnable() {
    RequireWires("UILogin", {{"aws", aws}, {"nuvPlayer", nuvPlayer}});
    // The value -1 means the hash has not been taken yet. The change handlers make the same test,
    // so they also work if a field notifies before the first enable.
    if (buttonReadyID == -1) {
        buttonReadyID = engine::anim::Animator::StringToHash("Ready");
    }
    username = Prefs().GetString(USER_KEY);
    if (usernameField) {
        // Like typing: the field's change notification runs OnChangeUsername.
        usernameField->SetText(username);
    }
    // These come after SetText because its notification sets the same looks. With nothing saved,
    // the empty name would otherwise show as an error before the player has typed.
    SetReady(buttonSubmit, false);
    SetReady(usernameFeedback, true);
    SetReady(passwordFeedback, true);
}

void UILogin::OnDestroy() {
    *alive_ = false;
    UIBase::OnDestroy();
}

void UILogin::OnChangeUsername(const std::string& newUsername) {
    if (buttonReadyID == -1) {
        buttonReadyID = engine::anim::Animator::StringToHash("Ready");
    }
    username = newUsername;
    SetReady(usernameFeedback, UsernameIsValid(newUsername));
    SetReady(buttonSubmit, Valid());
}

void UILogin::OnChangePassword(const std::string& newPassword) {
    if (buttonReadyID == -1) {
        buttonReadyID = engine::anim::Animator::StringToHash("Ready");
    }
    password = newPassword;
    SetReady(passwordFeedback, PasswordIsValid(newPassword));
    SetReady(buttonSubmit, Valid());
}

void UILogin::OnClickSubmit() {
    // An invalid submit refreshes the looks and sends nothing; the submit counter and the timer
    // stay as they were.
    if (!Valid()) {
        SetReady(passwordFeedback, PasswordIsValid(password));
        SetReady(usernameFeedback, UsernameIsValid(username));
        SetReady(buttonSubmit, false);
        return;
    }
    onAutenticate.Invoke();
    // The check trims, so the formatting takes the same trimmed characters.
    const std::string cpf = Trim(username);
    // Each entry is the position in the CPF that fills that place of the mask, and -1 keeps the
    // mask's punctuation: 12345678901 becomes 123.456.789-01. Valid has ensured 11 characters, so
    // index 10 exists. The punctuation is never overwritten, so finalUsername can serve as the
    // mask again on the next submit.
    static constexpr int FROM[] = {0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10};
    for (std::size_t i = 0; i < finalUsername.size() && i < std::size(FROM); ++i) {
        if (FROM[i] >= 0) {
            finalUsername[i] = cpf[static_cast<std::size_t>(FROM[i])];
        }
    }
    // Leading zeros are dropped from what is sent, so 00123 goes out as 123. The member changes,
    // not the text in the field.
    while (!password.empty() && password.front() == '0') {
        password.erase(0, 1);
    }
    compiledUserName = finalUsername;
    // A new submit replaces the running cycle rather than starting a second one.
    ++submits_;
    CancelInvoke(FUNC_LOGIN_REPEAT);
    // Starts with no delay and then ticks every 5 seconds. If an older attempt is still in flight,
    // the first tick only reports no answer, and the arrival of that older answer triggers the new
    // request.
    InvokeRepeating(FUNC_LOGIN_REPEAT, 0, RETRY_SECONDS);
}

void UILogin::LoginRepeat() {
    if (looged) {
        return;
    }
    if (inFlight_) {
        // Still no answer to the last attempt: say so, and wait for it.
        onAutenticateNoAnswer.Invoke();
        return;
    }
    // A missing service counts as no answer. inFlight_ is still false here, so the next tick can
    // try again.
    const auto service = aws ? aws->Value() : nullptr;
    if (!service) {
        onAutenticateNoAnswer.Invoke();
        return;
    }
    inFlight_ = true;
    inFlightSubmit_ = submits_;
    // The callback may arrive after this screen is destroyed, so it holds its own share of the
    // alive flag and tests it before touching any member. It also holds service, so the error is
    // read from the service that was asked even if aws has changed since.
    service->AuthenticateAsync(
        compiledUserName, password,
        [this, alive = alive_, service](const std::shared_ptr<NuvBackend::NuvPlayer>& player) {
            if (!*alive) {
                return;
            }
            // Cleared before anything else, because the LoginRepeat call below would otherwise
            // take this finished attempt for one still running.
            inFlight_ = false;
            // If attempt 1 is in flight when a second valid submit raises submits_ to 2, its
            // answer is dropped, even a success.
            if (inFlightSubmit_ != submits_) {
                // An answer for what was typed before the last submit: ask again now.
                LoginRepeat();
                return;
            }
            // A null player with a service error means the question was not answered, while a null
            // player without one is a refusal and goes to OnLogin. The error is stored before the
            // event because the listener reads it.
            if (!player && service->lastAuthenticateServiceError) {
                readError = service->lastAuthenticateError;
                if (looged) {
                    return;
                }
                if (readError && onAutenticateReadFail.Count() > 0) {
                    onAutenticateReadFail.Invoke();
                } else {
                    onAutenticateNoAnswer.Invoke();
                }
                return;
            }
            OnLogin(player);
        });
}

// Neither refusal below cancels the timer, so the backend is asked again on the next tick; only an
// active player ends the cycle.
void UILogin::OnLogin(const std::shared_ptr<NuvBackend::NuvPlayer>& callback) {
    if (looged) {
        return;  // the player is already in; a late answer changes nothing
    }
    if (!callback) {
        onAutenticateFail.Invoke();
        return;
    }
    if (!callback->Active) {
        onAutenticateNotActive.Invoke();
        return;
    }
    if (nuvPlayer) {
        nuvPlayer->Value(callback);
    }
    // Saves the name as typed, not the formatted one: OnEnable puts it back into the field, where
    // the 14 characters of the mask would fail the length check. It must be saved before username
    // is cleared.
    Prefs().SetString(USER_KEY, username);
    Prefs().Save();
    username.clear();
    password.clear();
    onLogin.Invoke();
    CancelInvoke(FUNC_LOGIN_REPEAT);
    looged = true;
    callback->OS = platformName;
    callback->AppVersion = appVersion;
}

// The caller still has to set aws, nuvPlayer, platformName and appVersion through the returned
// login.
LoginScreen BuildLoginScreen(engine::SceneObject& screens, const Strings& strings,
                             IntVar& coreState) {
    namespace ui = engine::ui;
    using namespace Kit;
    LoginScreen s;
    engine::SceneObject& page = Page(screens, "Login", effects::PageTone::PrimaryTop);
    s.page = &page;

    // A friendly mark above the title.
    engine::SceneObject& mark = Node(page, "Mark", CANVAS_W / 2 - 64, 120, 128, 128);
    Fill(mark, PRIMARY, ui::Shape::Circle);
    auto& q = Text(mark, "Symbol", 0, 0, 128, 128, "?", 80, true, SURFACE,
                   engine::render::TextAlign::Center);
    q.wrap = false;
    Text(page, "Title", MARGIN, 280, WIDTH, 64, strings.Get("login.title"), 48, true, TEXT,
         engine::render::TextAlign::Center);
    Text(page, "Subtitle", MARGIN, 352, WIDTH, 80, strings.Get("login.subtitle"), 30, false,
         SECONDARY, engine::render::TextAlign::Center);

    FieldParts cpf =
        TextField(page, "Cpf", 464, strings.Get("login.cpf"), strings.Get("login.cpf.placeholder"),
                  strings.Get("login.cpf.invalid"));
    cpf.field->contentType = ui::InputField::ContentType::IntegerNumber;
    cpf.field->characterLimit = static_cast<int>(UILogin::CPF_LENGTH);
    FieldParts reg = TextField(page, "Registration", 672, strings.Get("login.registration"),
                               strings.Get("login.registration.placeholder"),
                               strings.Get("login.registration.invalid"));
    reg.field->characterLimit = UILogin::REGISTRATION_LIMIT;
    ButtonParts submit = PrimaryButton(page, "Submit", 896, strings.Get("login.submit"));
    submit.button->colorTransition = false;  // the "Ready" look colours it

    // What the backend said, in a soft box with a symbol, so it never rests on colour.
    engine::SceneObject& box = Node(page, "MessageBox", MARGIN, 1016, WIDTH, 144);
    auto& boxFill = Fill(box, PAGE, ui::Shape::RoundedRect, 24);
    auto& symbol =
        Text(box, "Symbol", 24, 0, 56, 144, "", 40, true, WRONG, engine::render::TextAlign::Center);
    symbol.wrap = false;
    // The message is a child of the page, not of the box, so the box's alpha does not hide it. It
    // starts 8 after the symbol, which ends at 80, and stops 24 short of the box's right edge.
    auto& message = Text(page, "Message", MARGIN + 88, 1016, WIDTH - 112, 144, "", 30, false, TEXT);
    message.minFontSize = 24;
    box.GetComponent<ui::UINode>()->groupAlpha = 0;

    auto& login = page.AddComponent<UILogin>();
    login.IDState = CoreState::Login;
    login.coreState = &coreState;
    login.usernameField = cpf.field;
    login.usernameFeedback =
        &ReadyAnimator(*cpf.object, cpf.border, cpf.message->node(), BORDER, WRONG, true);
    login.passwordFeedback =
        &ReadyAnimator(*reg.object, reg.border, reg.message->node(), BORDER, WRONG, true);
    login.buttonSubmit =
        &ReadyAnimator(*submit.object, submit.fill, nullptr, PRIMARY, DISABLED, false);

    UILogin* l = &login;
    ui::Label* m = &message;
    cpf.field->onValueChanged.AddListener([l](const std::string& t) { l->OnChangeUsername(t); });
    reg.field->onValueChanged.AddListener([l](const std::string& t) { l->OnChangePassword(t); });
    submit.button->onClick.AddListener([l] { l->OnClickSubmit(); });
    ui::UINode* boxNode = box.GetComponent<ui::UINode>();
    ui::Image* fill = &boxFill;
    ui::Label* sym = &symbol;
    // Makes a listener for one fixed message. The text is looked up now and stored in the
    // listener, so the returned lambda does not need strings later.
    auto say = [m, fill, sym, boxNode, &strings](const char* key, engine::Color tint,
                                                 engine::Color ink, const char* sign) {
        return [m, fill, sym, boxNode, tint, ink, sign, text = strings.Get(key)] {
            m->SetText(text);
            fill->color = tint;
            sym->color = ink;
            sym->SetText(sign);
            boxNode->groupAlpha = 1;
        };
    };
    const engine::Color wrongTint = engine::Color::FromHex(0xFDECEA);
    const engine::Color infoTint = engine::Color::FromHex(0xE8F0FE);
    const engine::Color waitTint = engine::Color::FromHex(0xEEF0F4);
    login.onAutenticate.AddListener(say("login.checking", infoTint, PRIMARY, "\u2026"));
    login.onAutenticateFail.AddListener(say("login.fail", wrongTint, WRONG, CROSS));
    login.onAutenticateNotActive.AddListener(say("login.inactive", wrongTint, WRONG, "!"));
    login.onAutenticateNoAnswer.AddListener(say("login.retrying", waitTint, SECONDARY, "\u21BB"));
    // A failed read names the table and the reason, not just "no answer".
    login.onAutenticateReadFail.AddListener([l, m, fill, sym, boxNode, waitTint, &strings] {
        const std::string reason =
            l->readError ? ReadFailureReason(strings, *l->readError) : std::string();
        m->SetText(strings.Format(
            "login.readFailed",
            {{"table", NuvBackend::NuvPlayer::Schema().tableName()}, {"reason", reason}}));
        fill->color = waitTint;
        sym->color = WRONG;
        sym->SetText("!");
        boxNode->groupAlpha = 1;
    });
    // Empties the text as well as hiding the box, as the two are separate nodes.
    auto clear = [m, boxNode] {
        m->SetText("");
        boxNode->groupAlpha = 0;
    };
    login.onLogin.AddListener(clear);
    login.onIntro.AddListener(clear);

    s.login = &login;
    s.cpf = cpf.field;
    s.registration = reg.field;
    s.message = &message;
    return s;
}

}  // namespace UI
