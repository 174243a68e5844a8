#pragma once
// Presenter of a true/false statement with a True and a False button.
#include <memory>

#include "quiz/QuestionBaseUI.h"
#include "quiz/QuestionButton.h"
#include "quiz/QuizViews.h"

namespace Quiz {

class TrueFalse : public QuestionBaseUI {
public:
    TextView* question = nullptr;
    std::shared_ptr<AwsApi::Questions::BooleanQuestion> data;
    QuestionButton* questionButtonTrue = nullptr;
    QuestionButton* questionButtonFalse = nullptr;

    TrueFalse() { questionTime = 40; }

    void InitQuestion(const AwsApi::Questions::QuestionPtr& config) override;
    void OnButtonTrue();
    void OnButtonFalse();
};

}  // namespace Quiz
