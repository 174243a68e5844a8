#pragma once
// Presenter of a cards question: the question text and its picture cards; the
// player switches on exactly the right cards and submits.
#include <vector>

#include "quiz/CardIten.h"
#include "quiz/QuestionBaseUI.h"
#include "quiz/QuizViews.h"

namespace Quiz {

class Cards : public QuestionBaseUI {
public:
    TextView* question = nullptr;
    std::vector<CardIten*> cardItens;

    Cards() { questionTime = 40; }

    void InitQuestion(const AwsApi::Questions::QuestionPtr& config) override;
    void OnClickSubmit();
    void EnableButtons(bool setEnable);

    // Slots that hold a card of the question on show, from the first.
    std::size_t shownCards() const { return shown_; }

private:
    std::size_t shown_ = 0;
};

}  // namespace Quiz
