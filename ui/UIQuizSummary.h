#pragma once
// The page after a quiz's last answer, before anything else is announced: right
// answers of the total in big numbers, the points earned counting up, and what the
// stage has become, with one button on.
#include <string>

#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "quiz/QuizTally.h"
#include "ui/ScreenKit.h"
#include "ui/UIBase.h"

namespace engine::ui {
class Label;
}
namespace Quiz {
class Core;
}

namespace UI {

class Strings;
class IntCAText;

class UIQuizSummary : public UIBase {
public:
    Quiz::Core* session = nullptr;
    StageVar* currentStage = nullptr;
    AreaVar* currentArea = nullptr;
    engine::ui::Label* right = nullptr;
    engine::ui::Label* stageLine = nullptr;
    engine::ui::Label* areaLine = nullptr;
    IntCAText* pointsCounter = nullptr;
    // The counter counts up to this.
    IntVar pointsEarned;
    std::string rightFormat = "{right} de {total}";
    std::string stageFormat = "Etapa {n} concluída";
    std::string areaFormat = "{done} de {total} etapas da área";

    const Quiz::QuizTally& tally() const { return tally_; }
    // Fills the page from the session's answers and the stage being played.
    void Refresh();

protected:
    void OnEnable() override;

private:
    Quiz::QuizTally tally_;
};

struct QuizSummaryScreen {
    engine::SceneObject* page = nullptr;
    UIQuizSummary* screen = nullptr;
    engine::ui::Label* points = nullptr;
    Kit::ButtonParts next;
};
QuizSummaryScreen BuildQuizSummaryScreen(engine::SceneObject& screens, const Strings& strings,
                                         IntVar& coreState);

}  // namespace UI
