/*
 * Follows the quiz progression between enable and disable; OnResult drops the list of earlier
 * results and hands the current one to OnQuestionResult, which can also be called directly.
 */
#pragma once
// Turns each announced result into one of three feedback events.
#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "quiz/QuizAssets.h"

namespace Quiz {

class ResultUI : public engine::Component {
public:
    // May be null; then only direct calls produce feedback.
    QuizProgressionVar* quizProgression = nullptr;
    // Raised before the specific event, for each non-null result.
    SceneEvent<> onShowResult;
    SceneEvent<> onCorrect;
    SceneEvent<> onIncorrect;
    SceneEvent<> onTimeout;

    void OnQuestionResult(const QuestionResultPtr& result);
    void OnResult(const QuestionResultPtr& currentResult, const QuestionResultListPtr& answered);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace Quiz
