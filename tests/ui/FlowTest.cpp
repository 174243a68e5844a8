// Every screen of this folder under one state machine, wired by the game's own
// wiring: login, nickname, status, the stage's dialog, a result
// page, and back to the status page after the quiz.
#include <gtest/gtest.h>

#include "BackendRig.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "ui/MainScreensWiring.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace {

using UI::CoreState;

class FlowTest : public BackendRig {
protected:
    void SetUp() override {
        BackendRig::SetUp();
        UI::UIChoicePopUp::ResetShared();
        auto l = std::make_shared<GameData::Level>();
        l->levelName = "Nível 1 - Primeiros Passos";
        l->progressionType = GameData::ProgressionType::None;
        auto a = std::make_shared<GameData::Area>();
        a->name = "Recepção e Acolhimento";
        a->primaryColor = engine::Color::FromHex(0x1E88E5);
        a->secondaryColor = engine::Color::FromHex(0x90CAF9);
        auto st = std::make_shared<GameData::Stage>();
        st->sequenceID = "dlg_recepcao_intro";
        a->stages = {st, std::make_shared<GameData::Stage>()};
        l->areas = {a};
        progress.level = l;
        progress.area = a;
        progress.stage = st;
        progress.clean = std::make_shared<GameData::Area>();

        // The screens live under the state machine, which starts them all.
        screens->SetActive(false);
        const UI::ScreenChannels channels{&coreState, &progress,  &player, &gameEnd,
                                          &awsObj,    &playerObj, &prefs};
        auto entry = UI::BuildEntryScreens(*screens, strings, channels);
        core = entry.core;
        login = entry.login;
        avatar = entry.avatar;
        status = entry.status;
        avatar.avatar->onSubmit.AddListener([this] { core->OnClickSubmitAvatar(); });

        auto stageScreens = UI::BuildStageScreens(*screens, program->world(), strings, channels,
                                                  dialogChannels, questionResult);
        ASSERT_TRUE(stageScreens.content.ok()) << stageScreens.content.error;
        dialog = stageScreens.dialog;
        correct = stageScreens.correct;
        incorrect = stageScreens.incorrect;
        timeout = stageScreens.timeout;
        // The end of the dialog starts the stage's quiz (here: stands in for it).
        dialog.dialog->onDialogSystemEnd.AddListener([this] {
            coreState = UI::ToInt(CoreState::None);
            ++quizzes;
        });

        for (auto* next :
             {correct.parts.next.button, incorrect.parts.next.button, timeout.parts.next.button}) {
            next->onClick.AddListener([this] {
                coreState = UI::ToInt(CoreState::None);
                onResultHide.Rise();
            });
        }
        popup = UI::BuildPopUp(*screens, strings, popupSet);
        choice = UI::BuildChoicePopUp(*screens);

        // The progression answers the post-quiz update at once.
        progress.postQuizUpdate.Event += DelegateVoid([this] {
            progress.stage.Value()->SetComplete(true);
            progress.progressUpdate.Rise();
        });
        screens->SetActive(true);
        Frames(2);
    }
    void TearDown() override {
        BackendRig::TearDown();
        UI::UIChoicePopUp::ResetShared();
    }
    std::string State() const { return std::to_string(coreState.Value()); }

    engine::Preferences prefs;
    GameData::ProgressChannels progress;
    GameData::PlayerChannels player;
    UI::DialogChannels dialogChannels;
    StringVar popupSet;
    Callback gameEnd, onResultHide;
    QuestionResultVar questionResult;
    UI::UICore* core = nullptr;
    UI::LoginScreen login;
    UI::AvatarScreen avatar;
    UI::StatusScreen status;
    UI::DialogScreen dialog;
    UI::ResultCorrectScreen correct;
    UI::ResultIncorrectScreen incorrect;
    UI::ResultTimeoutScreen timeout;
    UI::PopUpScreen popup;
    UI::ChoicePopUpScreen choice;
    int quizzes = 0;
};

TEST_F(FlowTest, FromTheLoginThroughADialogAndAResultBackToTheStatusPage) {
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Login));
    EXPECT_FALSE(popup.root->activeSelf()) << "the state machine started the pop-ups";
    Seconds(1);
    login.cpf->SetText("52998224725");
    login.registration->SetText("10234");
    Tap("Login/Submit");
    Frames(3);
    // A new player has no avatar yet: the avatar editor's state comes next.
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::AvatarSelection));
    // The editor's submit leads to the nickname page.
    coreState = UI::ToInt(CoreState::Avatar);
    Seconds(1);
    avatar.avatar->field->SetText("Aninha");
    Tap("Avatar/Submit");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Status));
    Seconds(1);
    EXPECT_FALSE(login.page->activeSelf());
    EXPECT_EQ(status.status->nicknameLabel->text(), "Aninha");
    Capture("flow_status");

    Tap("Status/Play");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Dialog));
    Seconds(1);
    EXPECT_NE(dialog.dialog->text->text().find("Olá, Aninha!"), std::string::npos);
    for (int i = 0; i < 3; ++i) {
        Tap("Dialog/Continue");
    }
    EXPECT_EQ(quizzes, 1);

    // One answer of the quiz: wrong, with its page.
    auto q = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    q->Answer = true;
    q->Explanation = "Explicação.";
    auto r = std::make_shared<Quiz::QuestionResult>();
    r->Question = q;
    r->Result = Quiz::QuestionResult::Type::Incorrect;
    questionResult = r;
    coreState = UI::ToInt(CoreState::ResultIncorrect);
    Seconds(1);
    int hides = 0;
    onResultHide.Event += DelegateVoid([&] { ++hides; });
    Tap("ResultIncorrect/Continue");
    EXPECT_EQ(hides, 1);

    // The quiz ends: a level of type None goes straight on to the status page.
    gameEnd.Rise();
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Status)) << State();
    Seconds(1);
    EXPECT_EQ(status.status->progressLabel->text(), "1 de 2 etapas");
}

}  // namespace
