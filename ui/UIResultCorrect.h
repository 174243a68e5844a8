#pragma once
// The page after a right answer, shown in the state of the same name; it has no
// logic of its own beyond the points it reports.
#include <string>

#include "engine/core/Component.h"
#include "quiz/QuizAssets.h"
#include "ui/ResultPage.h"
#include "ui/UIBase.h"

namespace engine::ui {
class Label;
}

namespace UI {

class Strings;

class UIResultCorrect : public UIBase {};

// "+N pontos" for the result just answered right, empty otherwise.
class ResultPoints : public engine::Component {
public:
    QuestionResultVar* questionResult = nullptr;
    engine::ui::Label* label = nullptr;
    std::string format = "+{points}";

protected:
    void OnEnable() override;
};

struct ResultCorrectScreen {
    ResultPageParts parts;
    UIResultCorrect* screen = nullptr;
    ResultPoints* points = nullptr;
};
ResultCorrectScreen BuildResultCorrectScreen(engine::SceneObject& screens, const Strings& strings,
                                             IntVar& coreState);

}  // namespace UI
