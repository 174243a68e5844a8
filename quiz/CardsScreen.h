#pragma once
// The cards question's page on the play screen: the question card, a 2 × 2 grid of
// picture cards (each a toggle with a check mark and a wrong-answer mark) and the
// submit button.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "quiz/CardIten.h"
#include "quiz/Cards.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Toggle;
}  // namespace engine::ui

namespace Quiz {

class LabelText;
class PictureFrame;

// A card's toggle on the UI toolkit: a blue frame and check mark while on.
class CardToggleLook : public engine::Component, public ToggleView {
public:
    engine::ui::Toggle* control = nullptr;
    engine::ui::Image* frame = nullptr;
    // Holds the check mark; switched off while the mark is not allowed.
    engine::SceneObject* checkHolder = nullptr;

    void SetOn(bool on) override;
    bool IsOn() const override;
    void SetCheckmarkAllowed(bool allowed) override;
    void SetInteractable(bool interactable) override;
    // Follows the toggle's state with the frame.
    void ShowState(bool on);
};

struct CardsTexts {
    std::string submit = "Confirmar";
    std::string pictureMissing = "Imagem indisponível";
};

struct CardsScreen {
    engine::SceneObject* page = nullptr;
    Cards* presenter = nullptr;
    LabelText* questionText = nullptr;
    std::vector<CardIten*> slots;
    std::vector<CardToggleLook*> toggles;
    std::vector<PictureFrame*> pictures;
    engine::ui::Button* submit = nullptr;
};

// Builds the page (inactive) under `parent`, a full-screen node of the play screen.
CardsScreen BuildCardsScreen(engine::SceneObject& parent, const CardsTexts& texts = {});

}  // namespace Quiz
