#pragma once
// A result page that names the right answer: the wrong-answer and the time-out pages.
// For a true/false statement it also shows the statement's explanation; other kinds
// have none, and the page then shows its own line instead (empty by default).
#include <string>

#include "framework/Subscriptions.h"
#include "quiz/QuizAssets.h"
#include "ui/UIBase.h"

namespace engine::ui {
class Label;
}

namespace UI {

class UIResultAnswer : public UIBase {
public:
    QuestionResultVar* questionResult = nullptr;
    engine::ui::Label* explanation = nullptr;
    engine::ui::Label* rightAnswer = nullptr;
    std::string trueText = "Verdadeiro";
    std::string falseText = "Falso";
    // Shown where there is no explanation.
    std::string withoutExplanation;

    void ShowResult(const Quiz::QuestionResultPtr& result);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace UI
