/*
 * Fills the answer buttons from one question record and turns a press into the question's result.
 * The number a button reports is judged as a slot index against correctIndex, which InitQuestion
 * sets from the record. The base presenter then makes the result and runs the timed steps that
 * follow.
 */
#include "quiz/Objective.h"

#include "engine/core/SceneObject.h"
#include "quiz/ChoiceJudge.h"
#include "quiz/TextTrim.h"

namespace Quiz {

void JudgeButton(QuestionBaseUI& presenter, const std::vector<QuestionButton*>& buttons,
                 std::int32_t correctIndex, QuestionButton* button, std::intptr_t dataPtr) {
    const bool right = dataPtr >= 0 && dataPtr == static_cast<std::intptr_t>(correctIndex) &&
                       static_cast<std::size_t>(dataPtr) < buttons.size();
    if (button) {
        button->SetRight(right);
    }
    // With correctIndex 2 and a press on slot 0, slot 0 gets the wrong look and slot 2 the right
    // one after REVEAL_DELAY.
    if (!right && correctIndex >= 0 && static_cast<std::size_t>(correctIndex) < buttons.size()) {
        QuestionButton* target = buttons[static_cast<std::size_t>(correctIndex)];
        if (target && target->gameObject().activeSelf()) {
            target->SetRightDelayed(REVEAL_DELAY);
        }
    }
    presenter.Response(right ? QuestionResult::Type::Correct : QuestionResult::Type::Incorrect,
                       AnswerText(presenter.questionConfig.get(), dataPtr));
}

void Objective::InitQuestion(const AwsApi::Questions::QuestionPtr& config) {
    const bool wasIdle = state == State::Idle;
    QuestionBaseUI::InitQuestion(config);
    if (!wasIdle) {
        return;
    }
    auto record = std::dynamic_pointer_cast<AwsApi::Questions::ObjectiveQuestion>(config);
    // A null config or a record of another kind becomes an empty record, so the steps below need
    // no null checks.
    if (!record) {
        record = std::make_shared<AwsApi::Questions::ObjectiveQuestion>();
    }
    if (question) {
        question->SetText(TrimWhiteSpace(record->Question.value_or(std::string())));
    }
    // The record counts answers from 1 and the buttons from 0: CorrectAnswer 3 gives index 2.
    correctIndex = record->CorrectAnswer - 1;
    const std::size_t shown = ConfigureAnswerSlots(
        buttons, record->Answers,
        DelegateGeneric<QuestionButton*, std::intptr_t>::Bind<&Objective::OnButton>(this));
    RecordCheck check(*record);
    check.CheckText(record->Question);
    check.CheckAnswers(record->Answers);
    if (record->Answers && !record->Answers->empty()) {
        check.CheckRight(record->CorrectAnswer, correctIndex, shown);
    }
    check.Report();
}

// Judges by index alone and leaves the look of the buttons untouched, unlike JudgeButton.
void Objective::OnButtonPress(int selected) {
    Response(
        selected != correctIndex ? QuestionResult::Type::Incorrect : QuestionResult::Type::Correct,
        AnswerText(questionConfig.get(), selected));
}

void Objective::OnButton(QuestionButton* button, std::intptr_t dataPtr) {
    JudgeButton(*this, buttons, correctIndex, button, dataPtr);
}

void Objective::EnableButtons(bool setEnable) {
    for (QuestionButton* b : buttons) {
        if (b) {
            b->SetButtonEnabled(setEnable);
        }
    }
}

}  // namespace Quiz
