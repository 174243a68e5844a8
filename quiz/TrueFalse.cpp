/*
 * Shows a true/false statement, marks the two buttons and reports the player's choice.
 * InitQuestion puts the record in data, and both press handlers judge against its Answer, doing
 * nothing while data is null. A press ends in Response with the verdict and the choice as text.
 */
#include "quiz/TrueFalse.h"

#include "quiz/ChoiceJudge.h"
#include "quiz/TextTrim.h"

namespace Quiz {

void TrueFalse::InitQuestion(const AwsApi::Questions::QuestionPtr& config) {
    // Read before the base call, which may change the state; when it was not Idle, this method
    // leaves its record and buttons untouched.
    const bool wasIdle = state == State::Idle;
    QuestionBaseUI::InitQuestion(config);
    if (!wasIdle) {
        return;
    }
    data = std::dynamic_pointer_cast<AwsApi::Questions::BooleanQuestion>(config);
    if (!data) {
        // The session's map never does this; keep the screen harmless anyway.
        data = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    }
    RecordCheck check(*data);
    check.CheckText(data->Question);
    check.Report();
    if (question) {
        question->SetText(TrimWhiteSpace(data->Question.value_or(std::string())));
    }
    if (questionButtonTrue) {
        questionButtonTrue->SetNormal();
    }
    if (questionButtonFalse) {
        questionButtonFalse->SetNormal();
    }
}

void TrueFalse::OnButtonTrue() {
    if (!data) {
        return;
    }
    if (questionButtonTrue) {
        questionButtonTrue->SetRight(data->Answer);
    }
    // With Answer false, a True press shows True as wrong at once and reveals False after
    // REVEAL_DELAY.
    if (!data->Answer && questionButtonFalse) {
        questionButtonFalse->SetRightDelayed(REVEAL_DELAY);
    }
    Response(data->Answer ? QuestionResult::Type::Correct : QuestionResult::Type::Incorrect,
             "true");
}

void TrueFalse::OnButtonFalse() {
    if (!data) {
        return;
    }
    if (questionButtonFalse) {
        questionButtonFalse->SetRight(!data->Answer);
    }
    if (data->Answer && questionButtonTrue) {
        questionButtonTrue->SetRightDelayed(REVEAL_DELAY);
    }
    Response(data->Answer ? QuestionResult::Type::Incorrect : QuestionResult::Type::Correct,
             "false");
}

}  // namespace Quiz
