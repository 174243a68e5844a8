#include "ui/UIResultIncorrect.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

using namespace AwsApi::Questions;

namespace {

std::string ChoiceAnswer(const std::optional<std::vector<std::string>>& answers, int correct) {
    if (!answers || correct < 1 || correct > static_cast<int>(answers->size())) {
        return {};
    }
    return (*answers)[static_cast<std::size_t>(correct - 1)];
}

}  // namespace

void UIResultIncorrect::OnEnable() {
    ShowResult(questionResult ? questionResult->Value() : nullptr);
    if (questionResult) {
        questionResult->ValueSet +=
            Delegate<Quiz::QuestionResultPtr>::Bind<&UIResultIncorrect::ShowResult>(this);
    }
}

void UIResultIncorrect::OnDisable() {
    if (questionResult) {
        questionResult->ValueSet -=
            Delegate<Quiz::QuestionResultPtr>::Bind<&UIResultIncorrect::ShowResult>(this);
    }
}

void UIResultIncorrect::ShowResult(const Quiz::QuestionResultPtr& result) {
    const BasicQuestion* q = result ? result->Question.get() : nullptr;
    std::string text;
    std::string answer;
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
        explanation->SetText(text);
    }
    if (rightAnswer) {
        rightAnswer->SetText(answer.empty() ? answer : std::string(Kit::CHECK) + " " + answer);
    }
}

ResultIncorrectScreen BuildResultIncorrectScreen(engine::SceneObject& screens,
                                                 const Strings& strings, IntVar& coreState) {
    using namespace Kit;
    ResultIncorrectScreen s;
    s.parts =
        BuildResultPage(screens, "ResultIncorrect", WRONG, CROSS,
                        strings.Get("result.incorrect.title"), "", strings.Get("result.continue"));
    // The right answer on top of the card, the explanation under it.
    auto& answer = Text(*s.parts.card, "Answer", 40, 40, WIDTH - 80, 112, "", 40, true, CORRECT,
                        engine::render::TextAlign::Center);
    answer.minFontSize = 26;
    s.parts.body->gameObject().SetName("Explanation");
    s.parts.body->node()->Place(40, 168, WIDTH - 80, 400 - 168 - 40);
    s.parts.body->color = SECONDARY;
    s.parts.body->verticalAlign = engine::ui::VerticalAlign::Top;
    s.screen = &s.parts.page->AddComponent<UIResultIncorrect>();
    s.screen->IDState = CoreState::ResultIncorrect;
    s.screen->coreState = &coreState;
    s.screen->explanation = s.parts.body;
    s.screen->rightAnswer = &answer;
    s.screen->trueText = strings.Get("result.true");
    s.screen->falseText = strings.Get("result.false");
    return s;
}

}  // namespace UI
