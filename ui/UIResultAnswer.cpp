/*
 * Fills the right-answer and explanation labels from the current question result, once when the
 * page is enabled and again on each ValueSet until it is disabled. The question's dynamic type
 * decides where the texts come from; a null result or an unmatched type leaves both empty, and the
 * explanation label then shows withoutExplanation.
 */
#include "ui/UIResultAnswer.h"

#include <typeinfo>

#include "engine/ui/Label.h"
#include "ui/ScreenKit.h"

namespace UI {

using namespace AwsApi::Questions;

namespace {

// The number counts from 1: with three answers, 3 picks element 2, while 0 or 4 gives an empty
// string, as a missing list does.
std::string ChoiceAnswer(const std::optional<std::vector<std::string>>& answers, int correct) {
    if (!answers || correct < 1 || correct > static_cast<int>(answers->size())) {
        return {};
    }
    return (*answers)[static_cast<std::size_t>(correct - 1)];
}

}  // namespace

void UIResultAnswer::OnEnable() {
    ShowResult(questionResult ? questionResult->Value() : nullptr);
    if (questionResult) {
        subscriptions_.Add(
            questionResult->ValueSet,
            Delegate<Quiz::QuestionResultPtr>::Bind<&UIResultAnswer::ShowResult>(this));
    }
}

void UIResultAnswer::OnDisable() {
    subscriptions_.Clear();
}

void UIResultAnswer::ShowResult(const Quiz::QuestionResultPtr& result) {
    const BasicQuestion* q = result ? result->Question.get() : nullptr;
    std::string text;
    std::string answer;
    // typeid matches this exact type; a class derived from it would go on to the casts below.
    if (q && typeid(*q) == typeid(BooleanQuestion)) {
        const auto& tf = static_cast<const BooleanQuestion&>(*q);
        if (tf.Explanation && !tf.Explanation->empty()) {
            text = *tf.Explanation;
        }
        answer = tf.Answer ? trueText : falseText;
    } else if (const auto* ob = dynamic_cast<const ObjectiveQuestion*>(q)) {
        answer = ChoiceAnswer(ob->Answers, ob->CorrectAnswer);
    } else if (const auto* im = dynamic_cast<const ImageQuestion*>(q)) {
        answer = ChoiceAnswer(im->Answers, im->CorrectAnswer);
    }
    if (explanation) {
        explanation->SetText(text.empty() ? withoutExplanation : text);
    }
    if (rightAnswer) {
        // An empty answer clears the label without leaving a lone check mark.
        rightAnswer->SetText(answer.empty() ? answer : std::string(Kit::CHECK) + " " + answer);
    }
}

}  // namespace UI
