// The quiz session: results then the quiz announced in order, empty lists, spares, kinds without a
// presenter.
#include <gtest/gtest.h>

#include "QuizRig.h"
#include "quiz/PictureRegistry.h"

namespace {

using namespace quiztest;

// A registry where only the listed questions' pictures are missing.
class FakeRegistry : public Quiz::PictureRegistry {
public:
    // Holds plain addresses, so the test has to keep the listed questions alive for as long as the
    // session may ask about them.
    std::vector<const BasicQuestion*> missing;
    // Registers itself as the current registry on construction, which is how the session finds it
    // without being handed it.
    FakeRegistry() { SetCurrent(this); }
    // Matches by address and not by Id, so a second question with the same Id would count as
    // ready.
    bool QuestionAssetsReady(const BasicQuestion& q) const override {
        return std::find(missing.begin(), missing.end(), &q) == missing.end();
    }
    // Gives out an empty holder, not null, so a caller has an object to work with.
    std::shared_ptr<Quiz::ImagePathHolder> GetImagePath(const std::string&) override {
        return std::make_shared<Quiz::ImagePathHolder>();
    }
};

// Drives a session through the rig's channels in stepped time and reads the outcome from its log,
// state and result list. The registry is declared after the rig and so becomes current once the
// rig stands; its missing list starts empty, which makes each question's pictures count as ready
// until a test says otherwise.
class Session : public ::testing::Test {
protected:
    QuizRig rig;
    FakeRegistry registry;

    // Answers the question on show once play has started and lets the feedback go.
    void AnswerRight() {
        rig.Step(0.6);
        // Only two presenters are told apart here: whatever is not true-or-false is answered
        // through the objective one, so a test must not call this with another kind on show.
        if (rig.core->currentQuestionBaseUI == rig.trueFalse) {
            (rig.trueFalse->data->Answer ? rig.trueFalse->questionButtonTrue
                                         : rig.trueFalse->questionButtonFalse)
                ->Press();
        } else {
            rig.objective->OnButtonPress(rig.objective->correctIndex);
        }
        // Gives the answer time to be reported before the hide signal, which is what moves the
        // session to the next question or to the end.
        rig.Step(1.6);
        rig.onResultHide.Rise();
    }
    std::string Shown() const {
        return rig.core->currentQuestionBase ? rig.core->currentQuestionBase->IdText() : "";
    }
};

TEST_F(Session, AnnouncesEachResultThenTheQuizInOrder) {
    rig.Start({MakeObjective("a", 1, {"x", "y"}), MakeBoolean("b", true)});
    EXPECT_EQ(rig.state.Value(), 1);
    EXPECT_EQ(Shown(), "a");
    EXPECT_TRUE(rig.mainList->empty() == false);
    EXPECT_EQ(rig.mainList->size(), 1u);  // consumed in place
    AnswerRight();
    EXPECT_EQ(Shown(), "b");
    EXPECT_TRUE(rig.mainList->empty());
    AnswerRight();
    EXPECT_EQ(rig.state.Value(), 0);
    EXPECT_EQ(rig.Filter("g").front(), "gameStart");
    // The number in quizProgression counts the results kept before this one, 0 and then 1, so a
    // result is announced before it joins the list.
    const std::vector<std::string> announcements = {"gameStart",
                                                    "questionResult Correct:a",
                                                    "quizProgression Correct:a after 0",
                                                    "questionResult Correct:b",
                                                    "quizProgression Correct:b after 1",
                                                    "gameResult 2",
                                                    "gameEnd"};
    std::vector<std::string> got;
    for (const auto& l : rig.log) {
        // Log entries with a dot in them are not announcements and are left out; ids used in this
        // test must therefore contain none.
        if (l.find('.') == std::string::npos) {
            got.push_back(l);
        }
    }
    EXPECT_EQ(got, announcements);
    ASSERT_TRUE(rig.gameResult.Value());
    EXPECT_EQ(rig.gameResult.Value()->QuestionResults, rig.core->questionResults);  // not a copy
}

TEST_F(Session, ProgressionListenersCanFillThePointsBeforeTheResultIsKept) {
    rig.quizProgression.OnRise += Delegate<Quiz::QuestionResultPtr, Quiz::QuestionResultListPtr>(
        [](const Quiz::QuestionResultPtr& r, const Quiz::QuestionResultListPtr& before) {
            // The listener sees the earlier results only. It holds the same object that is kept
            // afterwards, so the points written here appear in the final list.
            EXPECT_EQ(std::find(before->begin(), before->end(), r), before->end());
            r->Points = 5;
            r->TotalPoints = 5;
        });
    rig.Start({MakeBoolean("a", false)});
    AnswerRight();
    ASSERT_EQ(rig.gameResult.Value()->QuestionResults->size(), 1u);
    EXPECT_EQ((*rig.gameResult.Value()->QuestionResults)[0]->Points, 5.0f);
}

TEST_F(Session, EmptyOrAbsentListEndsOneSecondLater) {
    // The second round runs on the same session, which also shows that it can start again after an
    // empty quiz.
    for (bool absent : {false, true}) {
        rig.log.clear();
        if (absent) {
            rig.questionListInit.SetLists(nullptr, nullptr);
        } else {
            rig.Start({});
        }
        EXPECT_EQ(rig.log, std::vector<std::string>{"gameStart"});
        EXPECT_EQ(rig.state.Value(), 1);
        rig.Start({MakeBoolean("ignored", true)});  // running: ignored, list untouched
        EXPECT_EQ(rig.mainList->size(), 1u);
        // 0.9 and then 0.2 seconds step across the one-second mark: still running at 0.9, over at
        // 1.1.
        rig.Step(0.9);
        EXPECT_EQ(rig.state.Value(), 1);
        rig.Step(0.2);
        EXPECT_EQ(rig.log, (std::vector<std::string>{"gameStart", "gameResult 0", "gameEnd"}));
        EXPECT_EQ(rig.state.Value(), 0);
    }
}

// With the no-questions signal wired, a quiz in which nothing could be shown
// reports no result and no end (so no stage is done by it); a played one ends as ever.
TEST_F(Session, AQuizWithNothingShownRaisesNoQuestionsInsteadOfAnEnd) {
    Callback noQuestions;
    // The signal is optional. While it is unset, an empty quiz is reported as gameResult 0 and
    // gameEnd, as the test above expects.
    rig.core->noQuestions = &noQuestions;
    noQuestions.Event += DelegateVoid([this] { rig.log.push_back("noQuestions"); });
    auto correlation = std::make_shared<ConceptQuestion>();
    correlation->Id = "c";
    struct Case {
        const char* name;
        QuestionSequence questions;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"empty list", {}, {"gameStart", "noQuestions"}},
        {"only kinds without a presenter", {correlation, nullptr}, {"gameStart", "noQuestions"}},
        {"one question played",
         {MakeBoolean("b", true)},
         {"gameStart", "questionResult Correct:b", "gameResult 1", "gameEnd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.log.clear();
        rig.Start(c.questions);
        // Two of the cases put nothing on show, and AnswerRight needs a presenter.
        if (rig.core->currentQuestionBaseUI) {
            AnswerRight();
        }
        rig.Step(1.5);  // past the one-second end of an empty quiz
        std::vector<std::string> seen;
        for (const auto& l : rig.log) {
            for (const char* kind :
                 {"gameStart", "noQuestions", "questionResult", "gameResult", "gameEnd"}) {
                // A search limited to position 0 is a prefix test. quizProgression is not among
                // the kinds, so it stays out of the comparison.
                if (l.rfind(kind, 0) == 0) {
                    seen.push_back(l);
                }
            }
        }
        EXPECT_EQ(seen, c.log);
        // Even without an end being announced the session is back at rest, or the next case's
        // Start would be ignored.
        EXPECT_EQ(rig.state.Value(), 0);
    }
}

TEST_F(Session, SparesReplaceQuestionsWhosePicturesAreMissing) {
    auto a = MakeObjective("a", 1, {"x"});
    auto b = MakeObjective("b", 1, {"x"});
    auto spare = MakeBoolean("spare", true);
    // Two pictures are missing but there is one spare, so only the first gap can be filled.
    registry.missing = {a.get(), b.get()};
    auto extras = std::make_shared<QuestionSequence>(QuestionSequence{spare});
    rig.Start({a, b}, extras);
    EXPECT_EQ(Shown(), "spare");
    EXPECT_TRUE(extras->empty());
    AnswerRight();
    EXPECT_EQ(Shown(), "b");  // no spare left: shown as it is
    AnswerRight();
    EXPECT_EQ(rig.state.Value(), 0);
    ASSERT_EQ(rig.core->questionResults->size(), 2u);
    // The result belongs to the spare, since that is the question that was played in place of the
    // first.
    EXPECT_EQ((*rig.core->questionResults)[0]->Question, spare);
    EXPECT_EQ((*rig.core->questionResults)[1]->Question, b);
}

TEST_F(Session, KindsWithoutAPresenterAreSkippedWithoutAResult) {
    auto correlation = std::make_shared<ConceptQuestion>();
    correlation->Id = "c";
    // A null entry is passed over in the same way as a kind without a presenter.
    rig.Start({correlation, nullptr, MakeBoolean("b", true)});
    EXPECT_EQ(Shown(), "b");
    AnswerRight();
    EXPECT_EQ(rig.core->questionResults->size(), 1u);
    EXPECT_EQ(rig.state.Value(), 0);

    rig.log.clear();
    rig.Start({correlation});
    // Unlike an empty list, a list whose entries are all skipped ends without the one-second wait:
    // no time is stepped between Start and this check.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"gameStart", "gameResult 0", "gameEnd"}));
}

// With spares, a kind the screen cannot show is replaced, passing over spares of such
// kinds too, so the quiz is as long as it announced.
TEST_F(Session, SparesReplaceKindsWithoutAPresenter) {
    auto correlation = std::make_shared<ConceptQuestion>();
    correlation->Id = "c";
    auto unshowableSpare = std::make_shared<ConceptQuestion>();
    unshowableSpare->Id = "c2";
    // The spare that cannot be shown comes first, so it has to be used up before the second one is
    // taken. Both are gone afterwards although one question was replaced.
    auto extras = std::make_shared<QuestionSequence>(
        QuestionSequence{unshowableSpare, MakeBoolean("spare", true)});
    rig.Start({correlation, MakeBoolean("b", true)}, extras);
    EXPECT_EQ(Shown(), "spare");
    EXPECT_TRUE(extras->empty());
    AnswerRight();
    EXPECT_EQ(Shown(), "b");
    AnswerRight();
    EXPECT_EQ(rig.core->questionResults->size(), 2u);
}

TEST_F(Session, ResultsOutOfStateAndStrayHidesAreIgnored) {
    auto stray = std::make_shared<QuestionResult>();
    // No quiz is running, so the result is dropped without an announcement.
    rig.core->OnQuestionResult(stray);
    EXPECT_TRUE(rig.Filter("questionResult").empty());
    rig.onResultHide.Rise();  // nothing running: must not announce an end
    EXPECT_TRUE(rig.Filter("gameEnd").empty());

    rig.Start({MakeBoolean("a", true)});
    rig.core->OnQuestionResult(stray);  // recorded although it is not the question on show
    EXPECT_EQ(rig.core->questionResults->size(), 1u);
    AnswerRight();
    // The stray result and the real one: recording the stray did not end or replace the question
    // on show.
    EXPECT_EQ(rig.core->questionResults->size(), 2u);
    rig.onResultHide.Rise();
    // AnswerRight already ended the quiz with its hide signal, so the extra one must not add a
    // second gameEnd.
    EXPECT_EQ(rig.Filter("gameEnd").size(), 1u);
}

TEST_F(Session, EarlyEndOfAnEmptyQuizDoesNotEndTheNextOne) {
    rig.Start({});
    // The hide signal cuts the one-second wait short, while the end that was due then still lies
    // ahead in time.
    rig.onResultHide.Rise();  // ends it now
    EXPECT_EQ(rig.state.Value(), 0);
    rig.Start({MakeBoolean("a", true)});
    rig.Step(1.5);  // the old one-second end must not touch this quiz
    EXPECT_EQ(rig.state.Value(), 1);
    // The single gameEnd is the one from the empty quiz; the second quiz is still waiting for its
    // answer.
    EXPECT_EQ(rig.Filter("gameEnd").size(), 1u);
}

TEST_F(Session, ANewQuizEmptiesTheResultListItHandedOver) {
    rig.Start({MakeBoolean("a", true)});
    AnswerRight();
    auto first = rig.gameResult.Value();
    ASSERT_EQ(first->QuestionResults->size(), 1u);
    rig.Start({MakeBoolean("b", true)});
    // The handed-over result shares the session's own list, so whoever needs the results after the
    // next start has to copy them first.
    EXPECT_TRUE(first->QuestionResults->empty());
}

TEST_F(Session, InactiveSessionNoLongerListens) {
    rig.root->SetActive(false);
    rig.Start({MakeBoolean("a", true)});
    EXPECT_TRUE(rig.log.empty());
    rig.root->SetActive(true);
    // The start sent while inactive was not stored up: waking the session leaves it at rest, and
    // only a new list starts a quiz.
    EXPECT_EQ(rig.state.Value(), 0);
    rig.Start({MakeBoolean("a", true)});
    EXPECT_EQ(rig.log.front(), "gameStart");
}

}  // namespace
