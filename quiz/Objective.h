#pragma once
// Presenter of a multiple-choice question: one button per answer slot.
#include <cstdint>
#include <vector>

#include "quiz/QuestionBaseUI.h"
#include "quiz/QuestionButton.h"
#include "quiz/QuizViews.h"

namespace Quiz {

class Objective : public QuestionBaseUI {
public:
    TextView* question = nullptr;
    std::vector<QuestionButton*> buttons;
    std::int32_t correctIndex = 0;

    Objective() { questionTime = 40; }

    void InitQuestion(const AwsApi::Questions::QuestionPtr& config) override;
    void OnButtonPress(int selected);
    void OnButton(QuestionButton* button, std::intptr_t dataPtr);
    void EnableButtons(bool setEnable);
};

// The judging both button presenters share. An index outside the buttons is a
// wrong answer, and a right answer that is not on screen is not revealed.
void JudgeButton(QuestionBaseUI& presenter, const std::vector<QuestionButton*>& buttons,
                 std::int32_t correctIndex, QuestionButton* button, std::intptr_t dataPtr);

}  // namespace Quiz
