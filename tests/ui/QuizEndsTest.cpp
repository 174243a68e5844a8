// How a quiz ends: the summary after its last answer, and leaving it with the back
// key, on the real play screen and choice pop-up.
#include <gtest/gtest.h>

#include "UiRig.h"
#include "engine/ui/Label.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/PlayChannels.h"
#include "tests/support/WaitFor.h"
#include "ui/MainScreensWiring.h"
#include "ui/QuizLeave.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIQuizSummary.h"
#include "widgets/NumberCurves.h"

namespace {

using namespace AwsApi::Questions;
using QState = Quiz::QuestionBaseUI::State;
using UI::CoreState;

std::shared_ptr<BooleanQuestion> Statement(const std::string& id, bool answer) {
    auto q = std::make_shared<BooleanQuestion>();
    q->Id = id;
    q->Question = "Afirmação " + id;
    q->Answer = answer;
    return q;
}

// The session's channels are the fixture's own members, as the game holds them.
class QuizEndsTest : public Quiz::PlayChannels, public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        UI::UIChoicePopUp::ResetShared();
        play = Quiz::BuildPlayScreen(program->world(), Assets());
        choice = UI::BuildChoicePopUp(*screens);
        choice.popup->Init();
        // As in the game, the screens and pop-ups draw over the play screen.
        screens->GetComponent<engine::ui::Canvas>()->sortOrder = play.canvas->sortOrder + 10;

        leave = &UI::BuildQuizLeave(program->world(), strings, play.core, coreState, *this);
        leave->onLeave.AddListener([this] { ++leaves; });

        questionResult.ValueSet += Delegate<Quiz::QuestionResultPtr>(
            [this](const Quiz::QuestionResultPtr&) { ++answers; });
        gameResult.ValueSet += Delegate<std::shared_ptr<Quiz::QuizResult>>(
            [this](const std::shared_ptr<Quiz::QuizResult>&) { ++quizResults; });
        gameEnd.Event += DelegateVoid([this] { ++ends; });
    }
    void TearDown() override {
        ScreensRig::TearDown();
        UI::UIChoicePopUp::ResetShared();
    }
    void Key(const char* name) {
        engine::render::InputEvent e;
        e.kind = engine::render::InputEvent::Kind::Key;
        e.key = name;
        program->Inject(e);
        program->Frame();
    }
    void WaitInPlay() {
        ASSERT_TRUE(nuvtest::FramesUntil([this] { return InPlay(); }, [this] { Frames(1); }, 600,
                                         "the question in play"));
    }
    bool InPlay() const {
        return play.core->currentQuestionBaseUI &&
               play.core->currentQuestionBaseUI->state == QState::Ingame;
    }
    void TapLook(const Quiz::AnswerButtonLook* look) {
        const auto c = look->gameObject().GetComponent<engine::ui::UINode>()->screenCenter();
        engine::render::InputEvent down;
        down.kind = engine::render::InputEvent::Kind::PointerDown;
        down.position = c;
        auto up = down;
        up.kind = engine::render::InputEvent::Kind::PointerUp;
        program->Inject(down);
        program->Inject(up);
        program->Frame();
    }

    Quiz::PlayScreen play;
    UI::ChoicePopUpScreen choice;
    UI::QuizLeave* leave = nullptr;
    int answers = 0, quizResults = 0, ends = 0, leaves = 0;
};

TEST_F(QuizEndsTest, TheBackKeyAsksStayingResumesAndLeavingReportsNothingUnanswered) {
    auto first = Statement("1", true), second = Statement("2", false), third = Statement("3", true);
    questionListInit.SetLists(
        std::make_shared<QuestionSequence>(QuestionSequence{first, second, third}), nullptr);
    WaitInPlay();
    // The first is answered and its page goes; the second comes into play.
    TapLook(play.trueLook);
    for (int i = 0; i < 600 && answers == 0; ++i) {
        Frames(1);
    }
    ASSERT_EQ(answers, 1);
    // The page shows while the presenter plays out.
    coreState = UI::ToInt(CoreState::ResultCorrect);
    Seconds(1);
    coreState = UI::ToInt(CoreState::None);
    onResultHide.Rise();
    WaitInPlay();
    ASSERT_EQ(play.core->currentQuestionBase, second);

    // Asked: the countdown halts while the question is up.
    Key("Escape");
    ASSERT_TRUE(leave->asking());
    EXPECT_TRUE(UI::UIChoicePopUp::showing);
    const float halted = timerProgress.Value();
    Frames(120);
    EXPECT_EQ(timerProgress.Value(), halted);

    // The back key again stays: the same frame's key does not ask at once again, and the
    // countdown runs on.
    Key("Escape");
    EXPECT_FALSE(leave->asking());
    EXPECT_FALSE(UI::UIChoicePopUp::showing);
    Frames(60);
    EXPECT_LT(timerProgress.Value(), halted);
    EXPECT_TRUE(InPlay());

    // Asked again, "stay" again.
    Key("Escape");
    ASSERT_TRUE(leave->asking());
    Frames(20);
    Tap("Choice/Card/Option1");
    EXPECT_FALSE(leave->asking());
    EXPECT_TRUE(InPlay());

    // Leaving: the question on show goes without a result and the quiz without its end.
    Key("Escape");
    ASSERT_TRUE(leave->asking());
    Frames(20);
    Capture("quiz_leave_asked");
    Tap("Choice/Card/Option0");
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(play.core->CurrentState(), Quiz::Core::State::Idle);
    EXPECT_FALSE(play.trueFalse->gameObject().activeSelf());
    Frames(60 * 45);  // long past the time limit
    EXPECT_EQ(answers, 1) << "no answer row for the question left unanswered";
    EXPECT_EQ(quizResults, 0) << "no quiz-ended report";
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(play.core->HasQuestionsLeft());

    // Out of a quiz the back key asks nothing.
    Key("Escape");
    EXPECT_FALSE(leave->asking());
    EXPECT_FALSE(UI::UIChoicePopUp::showing);

    // The next quiz plays as usual, from its own start.
    questionListInit.SetLists(std::make_shared<QuestionSequence>(QuestionSequence{third}), nullptr);
    WaitInPlay();
    EXPECT_EQ(play.core->currentQuestionBase, third);
    EXPECT_FALSE(play.core->HasQuestionsLeft()) << "the only question is the last";
}

TEST_F(QuizEndsTest, ABackKeyBetweenAnAnswerAndItsPageAsksOnThePage) {
    questionListInit.SetLists(
        std::make_shared<QuestionSequence>(QuestionSequence{Statement("1", true)}), nullptr);
    WaitInPlay();
    TapLook(play.falseLook);  // wrong: the page comes after the wrong-answer wait
    Key("Escape");
    EXPECT_FALSE(leave->asking()) << "not while the answer plays";
    EXPECT_TRUE(leave->pending());
    for (int i = 0; i < 600 && answers == 0; ++i) {
        Frames(1);
    }
    coreState = UI::ToInt(CoreState::ResultIncorrect);
    Frames(1);
    EXPECT_TRUE(leave->asking());
    // Staying on a page starts no countdown: that question is over.
    initTimer.Event += DelegateVoid([] { ADD_FAILURE() << "the countdown was started again"; });
    Key("Escape");
    EXPECT_FALSE(leave->asking());
    EXPECT_EQ(answers, 1);

    // On the summary, after the last answer, the back key asks nothing.
    coreState = UI::ToInt(CoreState::QuizSummary);
    Key("Escape");
    Frames(1);
    EXPECT_FALSE(leave->asking());
    EXPECT_FALSE(leave->pending());
}

class SummaryTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        auto& o = program->world().CreateObject("Session");
        session = &o.AddComponent<Quiz::Core>();
        summary = UI::BuildQuizSummaryScreen(*screens, strings, coreState);
        summary.screen->session = session;
        summary.screen->currentStage = &stage;
        summary.screen->currentArea = &area;
        auto a = std::make_shared<GameData::Area>();
        for (int i = 0; i < 3; ++i) {
            a->stages.push_back(std::make_shared<GameData::Stage>());
        }
        a->stages[0]->SetComplete(true);
        area = a;
        stage = a->stages[1];
    }
    void Answer(Quiz::QuestionResult::Type type, float points) {
        auto r = std::make_shared<Quiz::QuestionResult>();
        r->Result = type;
        r->Points = points;
        session->questionResults->push_back(r);
    }
    const std::string& TextOf(const std::string& path) {
        return Find(path).GetComponent<engine::ui::Label>()->text();
    }

    Quiz::Core* session = nullptr;
    UI::QuizSummaryScreen summary;
    StageVar stage;
    AreaVar area;
};

TEST_F(SummaryTest, RightOfTotalPointsCountingUpAndTheStageDone) {
    using Type = Quiz::QuestionResult::Type;
    Answer(Type::Correct, 20);
    Answer(Type::Incorrect, 0);
    Answer(Type::TimeOut, 0);
    Answer(Type::Correct, 10);
    Show(*summary.screen);
    Capture("quiz_summary");
    EXPECT_EQ(TextOf("QuizSummary/Band/Right"), "2 de 4");
    EXPECT_EQ(TextOf("QuizSummary/Card/Stage"), "\u2713 Etapa 2 concluída");
    EXPECT_EQ(TextOf("QuizSummary/Card/Area"), "2 de 3 etapas da área");
    EXPECT_TRUE(Near(At(Find("QuizSummary/Band"), 16, 16), UI::Kit::PRIMARY));
    // The points count up and stop on the quiz's own.
    Seconds(2);
    EXPECT_EQ(TextOf("QuizSummary/Card/Points"), "30");

    // The next quiz counts from nothing again, not from the last one's points.
    coreState = 0;
    Seconds(1);
    session->questionResults->clear();
    Answer(Type::Correct, 30);
    Answer(Type::Correct, 10);
    coreState = UI::ToInt(CoreState::QuizSummary);
    Frames(2);
    const int early = std::stoi(TextOf("QuizSummary/Card/Points"));
    EXPECT_LT(early, 40) << "counting, not there at once";
    Seconds(2);
    EXPECT_EQ(TextOf("QuizSummary/Card/Points"), "40");
    EXPECT_EQ(TextOf("QuizSummary/Band/Right"), "2 de 2");
    EXPECT_EQ(summary.screen->tally().points, 40);
}

}  // namespace
