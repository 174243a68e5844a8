/*
 * Listens to the quiz progression while enabled and answers each result with scene events: the
 * general one first, then one picked by the result's type.
 */
#include "quiz/ResultUI.h"

#include "engine/core/SceneObject.h"

namespace Quiz {

void ResultUI::OnEnable() {
    if (quizProgression) {
        subscriptions_.Add(
            quizProgression->OnRise,
            Delegate<QuestionResultPtr, QuestionResultListPtr>::Bind<&ResultUI::OnResult>(this));
    }
}

void ResultUI::OnDisable() {
    // The delegate is bound to this object's pointer, so it must not stay in the list once the
    // component is disabled.
    subscriptions_.Clear();
}

void ResultUI::OnResult(const QuestionResultPtr& currentResult, const QuestionResultListPtr&) {
    // The earlier results play no part in the feedback.
    OnQuestionResult(currentResult);
}

void ResultUI::OnQuestionResult(const QuestionResultPtr& result) {
    if (!result) {
        return;
    }
    gameObject().SetActive(true);
    onShowResult.Invoke();
    switch (result->Result) {
        case QuestionResult::Type::Incorrect:
            onIncorrect.Invoke();
            break;
        case QuestionResult::Type::TimeOut:
            onTimeout.Invoke();
            break;
        case QuestionResult::Type::Correct:
        case QuestionResult::Type::SystemError:
            onCorrect.Invoke();
            break;
    }
}

}  // namespace Quiz
