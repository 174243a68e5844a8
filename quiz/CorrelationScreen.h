#pragma once
// The concept question's page on the play screen: the two concept titles with two
// answer places under each, four home places holding the labels, and the submit.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "quiz/Correlation.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Canvas;
class Image;
class Label;
}  // namespace engine::ui

namespace Quiz {

class LabelText;

// A label's look: white card while normal; red with a cross when marked wrong.
class DraggableLook : public engine::Component, public TriggerView {
public:
    engine::ui::Image* fill = nullptr;
    engine::ui::Label* label = nullptr;
    engine::ui::Label* symbol = nullptr;
    void SetTrigger(const std::string& trigger) override;
    const std::string& look() const { return look_; }

private:
    std::string look_ = "Normal";
};

struct CorrelationTexts {
    std::string submit = "Confirmar";
    std::string hint = "Arraste cada frase para o seu conceito";
};

struct CorrelationScreen {
    engine::SceneObject* page = nullptr;
    Correlation* presenter = nullptr;
    LabelText* conceptA = nullptr;
    LabelText* conceptB = nullptr;
    // Home1..Home4, then A1, A2 (first concept), B1, B2 (second concept).
    std::vector<DragDock*> homes;
    std::vector<DragDock*> answers;
    // In build order (Label1 starts at Home1, ...), whatever the shuffle did.
    std::vector<Draggable*> labels;
    std::vector<DraggableLook*> looks;
    std::vector<LabelText*> labelTexts;
    engine::ui::Button* submit = nullptr;
};

// Builds the page (inactive) under `parent`, a full-screen node of `canvas`.
CorrelationScreen BuildCorrelationScreen(engine::SceneObject& parent, engine::ui::Canvas* canvas,
                                         const CorrelationTexts& texts = {});

}  // namespace Quiz
