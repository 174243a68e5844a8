#pragma once
// The page after a wrong answer: for a true/false question, the statement's
// explanation; for every other kind the explanation stays empty. It also names
// the right answer where the question has one to name.
#include <string>

#include "quiz/QuizAssets.h"
#include "ui/ResultPage.h"
#include "ui/UIBase.h"

namespace engine::ui {
class Label;
}

namespace UI {

class Strings;

class UIResultIncorrect : public UIBase {
public:
    QuestionResultVar* questionResult = nullptr;
    engine::ui::Label* explanation = nullptr;
    engine::ui::Label* rightAnswer = nullptr;
    std::string trueText = "Verdadeiro";
    std::string falseText = "Falso";

    void ShowResult(const Quiz::QuestionResultPtr& result);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

struct ResultIncorrectScreen {
    ResultPageParts parts;
    UIResultIncorrect* screen = nullptr;
};
ResultIncorrectScreen BuildResultIncorrectScreen(engine::SceneObject& screens,
                                                 const Strings& strings, IntVar& coreState);

}  // namespace UI
