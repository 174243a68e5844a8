#pragma once
// The login screen: CPF and registration number checked as they are typed, the
// CPF formatted, and the backend asked to authenticate, again every 5 seconds
// until a login succeeds. One attempt is in flight at a time, and only the first
// success logs the player in.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/BackendVariables.h"
#include "dynamo/Error.h"
#include "framework/SceneEvent.h"
#include "ui/UIBase.h"

namespace engine {
class Preferences;
class SceneObject;
}  // namespace engine
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class InputField;
class Label;
}  // namespace engine::ui

namespace UI {

class Strings;

class UILogin : public UIBase {
public:
    static constexpr const char* USER_KEY = "USERC";
    static constexpr const char* FUNC_LOGIN_REPEAT = "LoginRepeat";
    static constexpr float RETRY_SECONDS = 5.0f;
    static constexpr std::size_t CPF_LENGTH = 11;
    // Longer registrations are cut by the field; no real one comes near.
    static constexpr int REGISTRATION_LIMIT = 20;

    SceneEvent<> onAutenticate;
    SceneEvent<> onAutenticateFail;
    SceneEvent<> onAutenticateNotActive;
    // The backend failed, or the last attempt had no answer by the next retry.
    SceneEvent<> onAutenticateNoAnswer;
    // The read of the player record failed with an error (readError says which);
    // without a listener that is "no answer" too.
    SceneEvent<> onAutenticateReadFail;
    std::optional<dynamo::Error> readError;
    SceneEvent<> onLogin;
    engine::anim::Animator* buttonSubmit = nullptr;
    int buttonReadyID = -1;
    AWSAPIObj* aws = nullptr;
    NuvPlayerObj* nuvPlayer = nullptr;
    engine::ui::InputField* usernameField = nullptr;
    engine::anim::Animator* usernameFeedback = nullptr;
    engine::anim::Animator* passwordFeedback = nullptr;
    std::string username;
    std::string password;
    std::string finalUsername = "000.000.000-00";
    std::string compiledUserName;
    bool looged = false;
    // Where "USERC" is kept; the shared preferences when not set.
    engine::Preferences* preferences = nullptr;
    // What the player record's OS and AppVersion get on login; set by the composition.
    std::string platformName;
    std::string appVersion;

    UILogin();

    static bool UsernameIsValid(const std::string& username);
    static bool PasswordIsValid(const std::string& password);
    bool Valid() const;

    void OnChangeUsername(const std::string& newUsername);
    void OnChangePassword(const std::string& newPassword);
    void OnClickSubmit();
    void LoginRepeat();
    void OnLogin(const std::shared_ptr<NuvBackend::NuvPlayer>& callback);

    bool attemptInFlight() const { return inFlight_; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetReady(engine::anim::Animator* animator, bool ready);
    engine::Preferences& Prefs() const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool inFlight_ = false;
    std::uint64_t submits_ = 0;         // valid submits so far
    std::uint64_t inFlightSubmit_ = 0;  // the submit the attempt in flight belongs to
};

// The screen as laid out for the game, under the screens' root, named "Login".
struct LoginScreen {
    engine::SceneObject* page = nullptr;
    UILogin* login = nullptr;
    engine::ui::InputField* cpf = nullptr;
    engine::ui::InputField* registration = nullptr;
    engine::ui::Label* message = nullptr;
};
LoginScreen BuildLoginScreen(engine::SceneObject& screens, const Strings& strings,
                             IntVar& coreState);

}  // namespace UI
