// The login screen against the demo players in an embedded store: validation,
// the formatted CPF, retries, the inactive player, one attempt at a time.
#include <gtest/gtest.h>

#include "BackendRig.h"
#include "engine/anim/Animator.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "ui/ScreenKit.h"
#include "ui/UILogin.h"

namespace {

using UI::UILogin;

// Fixture with the login screen wired to the backend rig. Each outcome has its own counter, so a
// test can tell a wrong registration from an inactive player or a missing answer, and can count
// the retries.
class LoginTest : public BackendRig {
protected:
    void SetUp() override {
        BackendRig::SetUp();
        screen = UI::BuildLoginScreen(*screens, strings, coreState);
        login = screen.login;
        login->aws = &awsObj;
        login->nuvPlayer = &playerObj;
        login->preferences = &prefs;
        login->appVersion = "1.2.3";
        login->platformName = "Android";
        login->onLogin.AddListener([this] {
            ++logins;
            // Handlers see the player before OS and AppVersion are filled in.
            seenOs = playerObj.Value()->OS.value_or("");
        });
        login->onAutenticateFail.AddListener([this] { ++fails; });
        login->onAutenticateNotActive.AddListener([this] { ++notActive; });
        login->onAutenticateNoAnswer.AddListener([this] { ++noAnswer; });
        // Counts how often the player variable is set, to show that a login publishes the player
        // once even with several attempts under way.
        playerObj.ValueSet += DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>(
            [this](const auto&) { ++playerSets; });
        // Comes after the wiring, so the screen starts with its services, preferences and
        // listeners in place.
        Show(*login);
    }
    // Goes through the input fields, so their filters and length limits apply. Tests that need raw
    // text call the change handlers directly.
    void Type(const std::string& cpf, const std::string& registration) {
        screen.cpf->SetText(cpf);
        screen.registration->SetText(registration);
    }
    bool Ready(engine::anim::Animator* a) const { return a->GetBool("Ready"); }
    std::string Message() const { return screen.message->text(); }

    engine::Preferences prefs;
    UI::LoginScreen screen;
    UILogin* login = nullptr;
    int logins = 0, fails = 0, notActive = 0, noAnswer = 0, playerSets = 0;
    std::string seenOs;
};

// A CPF is judged by its length alone, 11 characters after trimming: 10 and 12 fail, and eleven
// letters pass, because keeping to digits is the field's job. A registration only has to be
// non-empty and is not trimmed, so three spaces count.
TEST(LoginRules, Validation) {
    struct Case {
        std::string cpf;
        bool valid;
    } cases[] = {{"", false},
                 {"1234567890", false},
                 {"12345678901", true},
                 {" 12345678901 ", true},
                 {"123456789012", false},
                 {"abcdefghijk", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(UILogin::UsernameIsValid(c.cpf), c.valid) << "[" << c.cpf << "]";
    }
    EXPECT_FALSE(UILogin::PasswordIsValid(""));
    EXPECT_TRUE(UILogin::PasswordIsValid("   "));
}

TEST_F(LoginTest, FieldsTakeWhatTheyShouldAndTheLooksFollow) {
    // Untouched, empty fields are not marked wrong, yet the button is not ready.
    EXPECT_TRUE(Ready(login->usernameFeedback));
    EXPECT_TRUE(Ready(login->passwordFeedback));
    EXPECT_FALSE(Ready(login->buttonSubmit));
    // The text holds 14 digits; the punctuation and letters drop out and the last three digits
    // exceed the limit of 11.
    screen.cpf->SetText("529.982.247-25 e mais 999");
    EXPECT_EQ(screen.cpf->text(), "52998224725") << "digits only, at most 11";
    EXPECT_TRUE(Ready(login->usernameFeedback));
    EXPECT_FALSE(Ready(login->buttonSubmit));
    screen.registration->SetText(std::string(200, 'x'));
    EXPECT_EQ(screen.registration->text().size(), std::size_t(UILogin::REGISTRATION_LIMIT));
    EXPECT_TRUE(Ready(login->buttonSubmit));

    // Ten digits: the button is not ready, and a submit marks the CPF wrong.
    screen.cpf->SetText("5299822472");
    EXPECT_FALSE(Ready(login->buttonSubmit));
    // Called directly, and it has to hold the attempt back by itself although the button is not
    // ready. Only the field at fault loses its Ready flag.
    login->OnClickSubmit();
    EXPECT_FALSE(Ready(login->usernameFeedback));
    EXPECT_TRUE(Ready(login->passwordFeedback));
    Frames(30);
    EXPECT_EQ(store->gets.load(), 0) << "no attempt for invalid input";
    Capture("login_invalid_cpf");
    EXPECT_TRUE(Near(At(Find("Login/Cpf"), 1, 48), UI::Kit::WRONG))
        << Hex(At(Find("Login/Cpf"), 1, 48));
    EXPECT_TRUE(Near(At(Find("Login/Submit"), 40, 10), UI::Kit::DISABLED));
    // The messages come and go by their alpha; the 30 frames above gave the fade its time.
    EXPECT_GT(Find("Login/CpfMessage").GetComponent<engine::ui::UINode>()->groupAlpha, 0.9f);
    EXPECT_LT(Find("Login/RegistrationMessage").GetComponent<engine::ui::UINode>()->groupAlpha,
              0.1f);
}

TEST_F(LoginTest, DemoLoginWithTrimmedCpfAndLeadingZeros) {
    // The check trims; the formatting must use the same trimmed digits.
    login->OnChangeUsername(" 52998224725");
    // The handlers are called directly because the field would strip the leading space. With it
    // the text has 12 characters, and the right format depends on cutting after the trim. The
    // registration loses its leading zeros: "0010234" becomes "10234".
    login->OnChangePassword("0010234");
    login->OnClickSubmit();
    EXPECT_EQ(login->compiledUserName, "529.982.247-25");
    EXPECT_EQ(login->password, "10234");
    EXPECT_EQ(Message(), strings.Get("login.checking"));
    Frames(3);
    ASSERT_EQ(logins, 1);
    ASSERT_TRUE(playerObj.Value());
    EXPECT_EQ(playerObj.Value()->Name, "Ana Paula Souza");
    // Compares pointers: the game's player is the very object the service keeps, not an equal
    // copy.
    EXPECT_EQ(playerObj.Value(), aws->_Player);
    EXPECT_TRUE(login->looged);
    // Stored as entered, space included; the field removes it when the text is filled in again.
    EXPECT_EQ(prefs.GetString("USERC"), " 52998224725");
    EXPECT_TRUE(login->username.empty());
    EXPECT_TRUE(login->password.empty());
    EXPECT_EQ(seenOs, "") << "set only after the handlers ran";
    EXPECT_EQ(playerObj.Value()->OS, "Android");
    EXPECT_EQ(playerObj.Value()->AppVersion, "1.2.3");
    // Long enough for two more attempts at 5 s apart, had the cycle not stopped.
    Seconds(11);
    EXPECT_EQ(store->gets.load(), 1) << "no retries after the login";
    EXPECT_EQ(playerSets, 1);

    // Next time the screen shows, the CPF is filled in (as the field takes it).
    coreState = 0;
    Seconds(1);
    coreState = UI::ToInt(UI::CoreState::Login);
    Frames(2);
    EXPECT_EQ(screen.cpf->text(), "52998224725");
    EXPECT_EQ(login->username, "52998224725");
}

// A failed attempt is repeated each 5 s without a new submit, with whatever the fields hold by
// then.
TEST_F(LoginTest, WrongRegistrationRetriesAndTheNextAttemptTakesTheEdit) {
    Type("11144477735", "20872");
    login->OnClickSubmit();
    Frames(3);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(Message(), strings.Get("login.fail"));
    EXPECT_FALSE(playerObj.Value());
    Frames(40);
    Capture("login_wrong");
    Seconds(5);
    EXPECT_EQ(fails, 2) << "tried again 5 s later";
    // Nothing is submitted after this edit; the attempt due within the next 5 s reads it and logs
    // in.
    screen.registration->SetText("20871");
    Seconds(5);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(playerObj.Value()->Name, "Bruno Henrique Lima");
}

TEST_F(LoginTest, InactivePlayerNeverLogsIn) {
    Type("86420975310", "73069");
    login->OnClickSubmit();
    Frames(3);
    EXPECT_EQ(notActive, 1);
    EXPECT_EQ(Message(), strings.Get("login.inactive"));
    // Attempts at the start, after 5 s and after 10 s make the count of 3: an inactive player is
    // asked about again but not let in.
    Seconds(10);
    EXPECT_EQ(notActive, 3);
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(playerObj.Value());
    EXPECT_FALSE(aws->ConfirmAuthenticated()) << "the service keeps no inactive player";
    Capture("login_inactive");
}

// Holds back the store's answer while the retry clock runs. The attempts that come due meanwhile
// must report a missing answer and not start a second read.
TEST_F(LoginTest, OneAttemptInFlightAndOnlyTheFirstSuccessCounts) {
    Hold(true);
    Type("52998224725", "10234");
    login->OnClickSubmit();
    login->OnClickSubmit();  // pressed twice
    Frames(2);
    EXPECT_TRUE(login->attemptInFlight());
    // The clock runs on only once the worker holds the first read, so the attempts
    // below are counted against a read that is really unanswered.
    ASSERT_TRUE(store->reads.WaitFor(1, "the first login read at the store"));
    // Passes the marks at 5 s and 10 s: two missing answers are noted while the store still counts
    // one read.
    Seconds(10.5);
    EXPECT_EQ(store->gets.load(), 1) << "no second attempt while one is unanswered";
    EXPECT_EQ(noAnswer, 2);
    EXPECT_EQ(Message(), strings.Get("login.retrying"));
    Capture("login_no_answer");
    Hold(false);
    Frames(3);
    // The answer came for the first submit; the second asks once more and logs in.
    Frames(3);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(playerSets, 1);
    EXPECT_FALSE(login->attemptInFlight());

    // A late answer after the success changes nothing.
    auto again = std::make_shared<NuvBackend::NuvPlayer>();
    again->Active = true;
    // Active and valid, so only the earlier success can be the reason it is ignored.
    login->OnLogin(again);
    EXPECT_EQ(logins, 1);
    EXPECT_NE(playerObj.Value(), again);
}

// Each kind of error has to reach the player as its own reason in the same sentence. A read that
// fails was still answered, so the no-answer count stays at 0 throughout.
TEST_F(LoginTest, AFailedReadNamesTheTableAndWhyThenTheNextAttemptLogsIn) {
    using dynamo::ErrorKind;
    struct Case {
        dynamo::Error error;
        std::string reason;
    } cases[] = {
        {dynamo::Error(ErrorKind::Service, "ResourceNotFoundException", "no table", 400),
         "a tabela não existe no servidor"},
        {dynamo::Error(ErrorKind::Service, "UnrecognizedClientException", "bad key", 400),
         "o servidor recusou as credenciais do jogo"},
        {dynamo::Error(ErrorKind::Service, "ThrottlingException", "slow down", 400, true),
         "o servidor está ocupado"},
        {dynamo::Error(ErrorKind::Service, "InternalServerError", "broke", 500, true),
         "o servidor teve um erro"},
        {dynamo::Error(ErrorKind::Transport, "Timeout", "no answer in 14 s", 0, true),
         "o servidor demorou demais para responder"},
        {dynamo::Error(ErrorKind::Transport, "ConnectionRefused", "refused", 0, true),
         "não foi possível conectar ao servidor"},
        {dynamo::Error(ErrorKind::Decode, "SerializationException", "not JSON", 200),
         "a resposta do servidor não pôde ser lida"},
    };
    for (const auto& c : cases) {
        // Set before the submit, so the read that follows fails with this case's error.
        store->FailReads(c.error);
        Type("52998224725", "10234");
        login->OnClickSubmit();
        Frames(2);
        EXPECT_EQ(Message(), "Não foi possível ler o seu cadastro na tabela NUV_Players: " +
                                 c.reason + ". Tentando de novo a cada 5 segundos…")
            << c.error.what();
        EXPECT_EQ(noAnswer, 0) << "an error is not a missing answer";
    }
    Capture("login_read_failed");
    // Reads work again from here, and the running cycle logs in without another submit.
    store->FailReads(std::nullopt);
    Seconds(5.5);  // the next attempt of the cycle
    EXPECT_EQ(logins, 1);
}

// "000" passes the check for a non-empty registration, then loses its zeros and becomes "". Such
// an attempt fails without asking the store, so the reads stay at 0 while the retries go on.
TEST_F(LoginTest, OnlyZerosMakeAnEmptyRegistrationThatAlwaysFails) {
    Type("52998224725", "000");
    login->OnClickSubmit();
    Frames(2);
    EXPECT_EQ(fails, 1);
    Seconds(5);
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(store->gets.load(), 0);
}

}  // namespace

namespace {

// The screen driven like a person would, by the names automation scripts use.
TEST_F(LoginTest, AutomationScriptByPath) {
    // The script types the CPF with its punctuation and expects plain digits. It then corrects the
    // registration in place: Backspace turns "20872" into "2087" and the 1 makes "20871". The
    // first submit fails, so one login is expected from two taps.
    engine::automation::ScriptRunner runner(*program);
    const auto result = runner.Run(
        "expect-visible Login/Submit\n"
        "tap Login/Cpf\n"
        "type 111.444.777-35\n"
        "expect-text Login/Cpf/Text 11144477735\n"
        "tap Login/Registration\n"
        "type 20872\n"
        "tap Login/Submit\n"
        "wait-for-text Login/Message " +
        strings.Get("login.fail") +
        "\n"
        "tap Login/Registration\n"
        "key Backspace\n"
        "type 1\n"
        "tap Login/Submit\n");
    EXPECT_TRUE(result.ok) << engine::automation::ScriptRunner::Describe(result, "login");
    Frames(3);  // the second answer, delivered once the store read has finished
    EXPECT_EQ(logins, 1);
    ASSERT_TRUE(playerObj.Value());
    EXPECT_EQ(playerObj.Value()->Name, "Bruno Henrique Lima");
}

}  // namespace
