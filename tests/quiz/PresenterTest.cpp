// The question presenter's steps on game time: answers, time-outs, second presses.
#include <gtest/gtest.h>

#include <cmath>

#include "QuizRig.h"

namespace {

using namespace quiztest;
using State = Quiz::QuestionBaseUI::State;

// Steps a question and its countdown through game time and checks the state, the result and the
// signals at each point. Show starts a three-answer question whose right slot is 1; the presenter
// then goes through Intro, Ingame, Response, Outro and Idle. Its own result is set as soon as an
// answer is judged, while the results vector fills only when onResult announces it, and many tests
// measure that gap. The Timer tests drive the countdown directly: setTime loads it, initTimer
// starts it and stopTimer halts it.
class Presenter : public ::testing::Test {
protected:
    QuizRig rig;
    std::vector<Quiz::QuestionResultPtr> results;
    void SetUp() override {
        rig.objective->onResult.AddListener(
            [this](const Quiz::QuestionResultPtr& r) { results.push_back(r); });
    }
    void Show(std::int32_t limit = 40) {
        // Set before InitQuestion, which passes the limit on to setTime at once.
        rig.objective->questionTime = limit;
        rig.objective->InitQuestion(MakeObjective("q1", 2, {"a", "b", "c"}));
    }
};

TEST_F(Presenter, StepsRunInOrderOnGameTime) {
    Show();
    EXPECT_EQ(rig.objective->state, State::Intro);
    EXPECT_TRUE(rig.objective->gameObject().activeSelf());
    EXPECT_EQ(rig.setTime.Value(), 40);
    // This step and the next stop at 0.45 s and 0.55 s, on either side of the intro's end.
    rig.Step(0.45);
    EXPECT_EQ(rig.objective->state, State::Intro);
    rig.Step(0.1);
    EXPECT_EQ(rig.objective->state, State::Ingame);
    EXPECT_FALSE(rig.timer->stopped);

    rig.Step(10);
    rig.objective->buttons[1]->Press();  // right
    EXPECT_EQ(rig.objective->state, State::Response);
    EXPECT_TRUE(rig.timer->stopped);
    EXPECT_FALSE(rig.objectiveViews[0].interactable);  // onStop switched the answers off
    ASSERT_TRUE(rig.objective->result);
    // 40 s less the 10 s step leaves 30, or 0.75 of the limit. The tolerance covers the short
    // stretch already counted between the intro's end and that step.
    EXPECT_NEAR(rig.objective->result->TimeLeft, 30.0f, 0.1f);
    EXPECT_NEAR(rig.objective->result->RelativeTime, 0.75f, 0.002f);
    EXPECT_FLOAT_EQ(rig.objective->result->TotalTime, 40.0f);
    EXPECT_FLOAT_EQ(rig.objective->result->TimeLeft, rig.objective->result->RelativeTime * 40.0f);
    EXPECT_NEAR(rig.objective->result->TimeUsed(), 10.0f, 0.1f);
    EXPECT_EQ(rig.objective->result->ChosenAnswer, "b");

    rig.Step(0.95);  // correct wait is 1 s
    EXPECT_TRUE(results.empty());
    rig.Step(0.1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->Result, QuestionResult::Type::Correct);
    rig.Step(0.55);  // outro
    EXPECT_EQ(rig.objective->state, State::Idle);
    EXPECT_FALSE(rig.objective->gameObject().activeSelf());
    EXPECT_EQ(rig.Filter("Objective."),
              (std::vector<std::string>{"Objective.onShow", "Objective.onStart", "Objective.onStop",
                                        "Objective.onResult Correct:q1", "Objective.onHide"}));
}

TEST_F(Presenter, IncorrectAnswerWaitsLongerAndASecondPressChangesNothing) {
    Show();
    rig.Step(0.6);
    // Slot 0 is wrong and slot 1 is right, so the result would turn Correct if the second press
    // counted.
    rig.objective->OnButtonPress(0);
    rig.objective->OnButtonPress(1);
    EXPECT_EQ(rig.objective->result->Result, QuestionResult::Type::Incorrect);
    // Stops just short of the 1.5 s wait after a wrong answer; the 0.1 s below passes it.
    rig.Step(1.45);
    EXPECT_TRUE(results.empty());
    rig.Step(0.1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->Result, QuestionResult::Type::Incorrect);
}

TEST_F(Presenter, AnswerInTheFrameOfStartGetsTheWholeTime) {
    Show();
    // The press comes from inside onStart, before any frame has been counted down, so the full 40
    // s must remain.
    rig.objective->onStart.AddListener([this] { rig.objective->OnButtonPress(1); });
    rig.Step(0.6);
    ASSERT_TRUE(rig.objective->result);
    EXPECT_FLOAT_EQ(rig.objective->result->RelativeTime, 1.0f);
    EXPECT_FLOAT_EQ(rig.objective->result->TimeLeft, 40.0f);
    EXPECT_EQ(rig.objective->result->TimeUsed(), 0.0f);
}

// The time used is never negative and a time-out always used it all, whatever the
// fields say.
TEST(QuestionResultTime, UsedIsTotalLessLeftClampedAndAllOnATimeOut) {
    // The second row gives 40 - 40.5 = -0.5, which is clamped to 0. A TimeLeft that is not a
    // number also gives 0, and a time-out ignores the 12 s left and reports all 40.
    const struct {
        QuestionResult::Type type;
        float total, left, used;
    } cases[] = {
        {QuestionResult::Type::Correct, 40, 30, 10},
        {QuestionResult::Type::Incorrect, 40, 40.5f, 0},
        {QuestionResult::Type::Correct, 40, std::nanf(""), 0},
        {QuestionResult::Type::TimeOut, 40, 12, 40},
    };
    for (const auto& c : cases) {
        QuestionResult r;
        r.Result = c.type;
        r.TotalTime = c.total;
        r.TimeLeft = c.left;
        EXPECT_EQ(r.TimeUsed(), c.used) << c.left;
    }
}

TEST_F(Presenter, AnswersBeforePlayAreIgnored) {
    Show();
    rig.objective->OnButtonPress(1);
    EXPECT_EQ(rig.objective->state, State::Intro);
    EXPECT_FALSE(rig.objective->result);
}

TEST_F(Presenter, TimeOutAnnouncesAtOnceExactlyOnce) {
    Show(2);
    rig.Step(0.6);
    // About 1.9 s of the 2 s limit have been counted by now, as the intro took the first 0.5 s;
    // the next step runs it out.
    rig.Step(1.8);
    EXPECT_TRUE(results.empty());
    rig.Step(0.3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->Result, QuestionResult::Type::TimeOut);
    EXPECT_EQ(results[0]->TimeLeft, 0.0f);
    EXPECT_EQ(results[0]->RelativeTime, 0.0f);
    EXPECT_EQ(results[0]->TotalTime, 2.0f);
    EXPECT_EQ(results[0]->TimeUsed(), 2.0f);
    EXPECT_FALSE(results[0]->ChosenAnswer);
    // A time-out skips the wait after an answer and goes straight to the outro.
    EXPECT_EQ(rig.objective->state, State::Outro);
    EXPECT_EQ(rig.seconds.Value(), 0);
    EXPECT_EQ(rig.timerProgress.Value(), 0.0f);
    rig.Step(3);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(rig.objective->state, State::Idle);
}

TEST_F(Presenter, TimeOutDuringTheResponseWaitGivesASecondResult) {
    Show();
    rig.Step(0.6);
    rig.objective->OnButtonPress(1);
    rig.initTimer.Rise();  // the timer was left running
    rig.timeOut.Rise();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->Result, QuestionResult::Type::TimeOut);
    rig.Step(1.1);
    // The answer's pending announcement is not cancelled by the time-out. It reads the result when
    // it fires, so the right press of slot 1 is never announced as Correct.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]->Result, QuestionResult::Type::TimeOut);  // `result` was replaced
}

TEST_F(Presenter, HideImdReturnsToIdleAndDropsPendingSteps) {
    Show();
    rig.Step(0.6);
    rig.objective->OnButtonPress(1);
    rig.objective->HideImd();
    EXPECT_EQ(rig.objective->state, State::Idle);
    EXPECT_FALSE(rig.objective->gameObject().activeSelf());
    // Longer than the wait after an answer, so a step that survived HideImd would have announced
    // by now.
    rig.Step(3);
    EXPECT_TRUE(results.empty());
    // HideImd hides the page without raising onHide, unlike the normal end of the outro.
    EXPECT_TRUE(rig.Filter("Objective.onHide").empty());
    Show();
    EXPECT_EQ(rig.objective->state, State::Intro);
}

TEST_F(Presenter, NextQuestionWithinTheOutroShowsAtOnce) {
    // The result page's Continue pressed before this page finished hiding.
    Show();
    rig.Step(0.6);
    rig.objective->buttons[1]->Press();
    rig.Step(1.05);
    ASSERT_EQ(results.size(), 1u);
    // The result came about 1 s after the press, so the outro has only just begun and its hide is
    // still pending.
    rig.objective->InitQuestion(MakeObjective("q2", 0, {"x", "y"}));
    EXPECT_EQ(rig.objective->state, State::Intro);
    // The interrupted outro still announces its hide, once and at the moment the new question
    // starts.
    EXPECT_EQ(rig.Filter("Objective.onHide").size(), 1u);
    rig.Step(1);  // the outro's hide no longer comes
    EXPECT_EQ(rig.objective->state, State::Ingame);
    EXPECT_TRUE(rig.objective->gameObject().activeSelf());
    EXPECT_EQ(rig.objective->questionConfig->IdText(), "q2");
}

TEST(Timer, PublishesWholeSecondsOncePerSecond) {
    QuizRig rig;
    std::vector<int> published;
    rig.seconds.ValueSet +=
        Delegate<std::int32_t>([&](const std::int32_t& s) { published.push_back(s); });
    rig.setTime.Value(40);
    EXPECT_EQ(published, std::vector<int>{40});
    EXPECT_FLOAT_EQ(rig.timerProgress.Value(), 1.0f);
    rig.Step(1);
    EXPECT_TRUE(rig.timer->stopped);  // loading does not start the countdown
    rig.initTimer.Rise();
    // 39.5 s remain, published as 39: part seconds are rounded down.
    rig.Step(0.5);
    EXPECT_EQ(published.back(), 39);
    rig.Step(39.6);
    ASSERT_GE(published.size(), 41u);
    EXPECT_EQ(published.back(), 0);
    // Every whole second from 40 down to 0 must appear once and in order, which makes 41 values.
    // The size is asserted first so that the indexing stays in range.
    for (std::size_t i = 0; i < 41; ++i) {
        EXPECT_EQ(published[i], 40 - static_cast<int>(i));
    }
    EXPECT_TRUE(rig.timer->stopped);
}

TEST(Timer, ZeroLimitEndsInTheFirstCountingFrame) {
    QuizRig rig;
    int timeOuts = 0;
    rig.timeOut.Event += DelegateVoid([&] { ++timeOuts; });
    // A marker value: if loading a zero limit published any progress, it would be overwritten.
    rig.timerProgress.Value(0.5f);
    rig.setTime.Value(0);
    EXPECT_FLOAT_EQ(rig.timerProgress.Value(), 0.5f);  // nothing to divide by: not published
    EXPECT_EQ(rig.seconds.Value(), 0);
    rig.initTimer.Rise();
    rig.Frame();
    EXPECT_EQ(timeOuts, 1);
    // The timer must not raise the time-out again in later frames although the count stays used
    // up.
    rig.Step(1);
    EXPECT_EQ(timeOuts, 1);
}

TEST(Timer, StopHaltsAndReloadRestarts) {
    QuizRig rig;
    rig.setTime.Value(10);
    rig.initTimer.Rise();
    rig.Step(2);
    rig.stopTimer.Rise();
    const float left = rig.timer->count;
    rig.Step(2);
    EXPECT_FLOAT_EQ(rig.timer->count, left);
    // 2 of 10 s were used before the stop, leaving 8 / 10 = 0.8.
    EXPECT_NEAR(rig.timerProgress.Value(), 0.8f, 0.01f);
    // Loading the same limit again refills the countdown and publishes it, even though the value
    // has not changed.
    rig.setTime.Value(10);
    EXPECT_FLOAT_EQ(rig.timerProgress.Value(), 1.0f);
    EXPECT_EQ(rig.seconds.Value(), 10);
}

}  // namespace
