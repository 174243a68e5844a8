#pragma once
// The play screen of the choice questions on the UI toolkit: a top bar (area name,
// question n of N, the timer ring), the question card, the answer buttons and the
// picture frame, bound to the presenters through their widget hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "quiz/CardsScreen.h"
#include "quiz/Core.h"
#include "quiz/CorrelationScreen.h"
#include "quiz/PresenterWiring.h"
#include "quiz/QuizViews.h"
#include "quiz/Timmer.h"

namespace engine::render {
class Picture;
}
namespace engine::ui {
class Button;
class Canvas;
class Image;
class Label;
class RawImage;
class AspectRatioFitter;
}  // namespace engine::ui

namespace Quiz {

// A label as a presenter's text.
class LabelText : public engine::Component, public TextView {
public:
    engine::ui::Label* label = nullptr;
    void SetText(const std::string& text) override;
};

// An answer button's look: white card while normal, green with a check when right,
// red with a cross when wrong, so the outcome never rests on colour alone.
class AnswerButtonLook : public engine::Component, public ButtonView {
public:
    engine::ui::Button* control = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Label* label = nullptr;
    engine::ui::Label* symbol = nullptr;
    // A true/false answer's own mark (check or cross), drawn large above its word.
    engine::ui::Label* glyph = nullptr;
    std::string rightTrigger = "Right";
    std::string wrongTrigger = "Wrong";

    void SetLabel(const std::string& text) override;
    void SetTrigger(const std::string& trigger) override;
    void SetInteractable(bool interactable) override;
    const std::string& look() const { return look_; }

private:
    std::string look_ = "Normal";
};

// A picture decoded for the renderer.
class RenderDecodedPicture : public DecodedPicture {
public:
    explicit RenderDecodedPicture(std::shared_ptr<engine::render::Picture> p)
        : picture(std::move(p)) {}
    int Width() const override;
    int Height() const override;
    std::shared_ptr<engine::render::Picture> picture;
};

// PNG or JPEG through the renderer's decoder; safe on worker threads.
class RenderPictureDecoder : public PictureDecoder {
public:
    std::shared_ptr<DecodedPicture> Decode(const std::vector<std::uint8_t>& bytes) const override;
};

// The rounded frame of a picture question; empty (a pale panel) until a picture comes.
class PictureFrame : public engine::Component, public PictureView {
public:
    engine::ui::RawImage* raw = nullptr;
    engine::ui::AspectRatioFitter* aspect = nullptr;
    // Shown in the frame while there is no picture.
    engine::ui::Label* emptyLabel = nullptr;
    void ShowPicture(const std::shared_ptr<DecodedPicture>& picture) override;
    void SetAspectRatio(float ratio) override;
    bool showing() const { return showing_; }

private:
    bool showing_ = false;
};

// The part of a ring that is left, clockwise from the top, as plain triangles with a
// soft one-point edge (no texture, so any share of the ring draws).
class RingArc : public engine::ui::MeshGraphic {
public:
    float thickness = 10;
    float amount() const { return amount_; }
    void SetAmount(float amount);
    void SetColor(engine::Color c);

protected:
    void OnPopulateMesh(engine::ui::MeshBuilder& mesh, const engine::Rect& rect) override;

private:
    float amount_ = 1;
};

// The countdown ring: empties with the timer and turns amber in its last quarter.
class TimerRing : public engine::Component {
public:
    static constexpr float WARNING_SHARE = 0.25f;
    FloatVar* progress = nullptr;
    IntVar* seconds = nullptr;
    RingArc* ring = nullptr;
    engine::ui::Label* label = nullptr;

    void OnProgress(const float& value);
    void OnSeconds(const std::int32_t& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// "Pergunta n de N": N is the quiz's length when it starts, n counts the questions shown.
class QuestionCounter : public engine::Component {
public:
    Core* core = nullptr;
    Callback* gameStart = nullptr;
    engine::ui::Label* label = nullptr;
    std::string format = "Pergunta {n} de {total}";

    void OnGameStart();
    void OnQuestionShown();
    int shown() const { return shown_; }
    int total() const { return total_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    int shown_ = 0;
    int total_ = 0;
    Subscriptions subscriptions_;
};

struct PlayTexts {
    std::string areaName = "Área";
    std::string trueLabel = "Verdadeiro";
    std::string falseLabel = "Falso";
    std::string trueGlyph = "\u2713";
    std::string falseGlyph = "\u2717";
    std::string counterFormat = "Pergunta {n} de {total}";
    std::string pictureMissing = "Imagem indisponível";
    std::string submitLabel = "Confirmar";
    std::string conceptHint = "Arraste cada frase para o seu conceito";
};

// The assets the play screen is wired to.
struct PlayAssets {
    Callback* gameStart = nullptr;
    Callback* gameEnd = nullptr;
    Callback* noQuestions = nullptr;
    Callback* onResultHide = nullptr;
    QuizResultVar* gameResult = nullptr;
    QuestionResultVar* questionResult = nullptr;
    QuizProgressionVar* quizProgression = nullptr;
    QuestionList* questionListInit = nullptr;
    IntVar* state = nullptr;
    TimerChannel timer;
};

struct PlayScreen {
    static constexpr int ANSWER_SLOTS = 4;

    engine::SceneObject* root = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    Core* core = nullptr;
    Timmer* timer = nullptr;
    TrueFalse* trueFalse = nullptr;
    Objective* objective = nullptr;
    ImageObjective* imageObjective = nullptr;
    engine::ui::Label* areaName = nullptr;
    QuestionCounter* counter = nullptr;
    TimerRing* ring = nullptr;
    LabelText* trueFalseText = nullptr;
    LabelText* objectiveText = nullptr;
    LabelText* imageText = nullptr;
    AnswerButtonLook* trueLook = nullptr;
    AnswerButtonLook* falseLook = nullptr;
    std::vector<AnswerButtonLook*> objectiveLooks;
    std::vector<AnswerButtonLook*> imageLooks;
    PictureFrame* picture = nullptr;
    CardsScreen cards;
    CorrelationScreen correlation;
};

// The session's own channels: the start and end of a quiz, each result, the lists.
void WireSession(Core& core, const PlayAssets& assets);

// Builds the screen on a new canvas object of `world`; it is switched on once wired.
PlayScreen BuildPlayScreen(engine::World& world, const PlayAssets& assets,
                           const PlayTexts& texts = {});

}  // namespace Quiz
