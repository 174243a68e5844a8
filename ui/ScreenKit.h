#pragma once
// The building blocks every screen is laid out with, in the game's look: the
// palette, the 720 × 1280 canvas with 32-point margins, cards, primary buttons,
// text fields, and the "Ready" looks the screens' animation state machines drive.
#include <memory>
#include <string>
#include "engine/ui/Palette.h"

#include "effects/PageGradients.h"
#include "engine/anim/Animatable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Text.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Image.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Graphic;
class InputField;
class Label;
class UINode;
}  // namespace engine::ui

namespace UI::Kit {

using engine::ui::palette::BORDER;
using engine::ui::palette::CORRECT;
using engine::ui::palette::DISABLED;
using engine::ui::palette::PAGE;
using engine::ui::palette::POINTS;
using engine::ui::palette::PRIMARY;
using engine::ui::palette::PRIMARY_PRESSED;
using engine::ui::palette::SECONDARY;
using engine::ui::palette::SURFACE;
using engine::ui::palette::TEXT;
using engine::ui::palette::TIMEOUT;
using engine::ui::palette::WRONG;

constexpr float CANVAS_W = 720;
constexpr float CANVAS_H = 1280;
constexpr float MARGIN = 32;
constexpr float WIDTH = CANVAS_W - 2 * MARGIN;
constexpr float BUTTON_H = 96;
constexpr float FIELD_H = 96;

// The symbols that go with the colours, so feedback never rests on colour alone.
inline constexpr const char* CHECK = "\u2713";
inline constexpr const char* CROSS = "\u2715";
inline constexpr const char* CLOCK = "\u23F1";

using engine::ui::Fill;
using engine::ui::Node;
engine::ui::Label& Text(engine::SceneObject& parent, const std::string& name, float x, float y,
                        float w, float h, const std::string& text, float size, bool bold,
                        engine::Color color,
                        engine::render::TextAlign align = engine::render::TextAlign::Left);
// A white card with the software renderer's 2-point border.
engine::SceneObject& Card(engine::SceneObject& parent, const std::string& name, float x, float y,
                          float w, float h);
// A full-page screen object under the screens' root: stretched, a soft gradient page
// background, inactive until its state comes.
engine::SceneObject& Page(engine::SceneObject& parent, const std::string& name,
                          effects::PageTone tone = effects::PageTone::Plain);

// A primary button, full width minus the margins, with its label.
struct ButtonParts {
    engine::SceneObject* object = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Label* label = nullptr;
};
ButtonParts PrimaryButton(engine::SceneObject& parent, const std::string& name, float y,
                          const std::string& text, float x = MARGIN, float w = WIDTH);

// A labelled one-line text field with a message line under it.
struct FieldParts {
    engine::SceneObject* object = nullptr;  // the field's border box; named `name`
    engine::ui::InputField* field = nullptr;
    engine::ui::Image* border = nullptr;
    engine::ui::Label* text = nullptr;
    engine::ui::Label* message = nullptr;
};
FieldParts TextField(engine::SceneObject& parent, const std::string& name, float y,
                     const std::string& caption, const std::string& placeholder,
                     const std::string& message);

// The look an animation state machine's "Ready" bool drives: a graphic's colour and,
// when set, a message that shows while not ready.
class ReadyLook : public engine::Component, public engine::anim::Animatable {
public:
    engine::ui::Graphic* tinted = nullptr;
    engine::ui::UINode* message = nullptr;

    engine::Vector3 localPosition() const override { return {}; }
    void SetLocalPosition(engine::Vector3) override {}
    engine::Vector3 worldPosition() const override { return {}; }
    void SetWorldPosition(engine::Vector3) override {}
    engine::Vector3 localScale() const override { return engine::Vector3::One(); }
    void SetLocalScale(engine::Vector3) override {}
    float alpha() const override;
    void SetAlpha(float a) override;
    engine::Color tint() const override;
    void SetTint(engine::Color c) override;
};

// "Ready" true shows `ready` (message hidden), false shows `notReady` (message shown).
std::shared_ptr<engine::anim::AnimatorController> ReadyController(engine::Color ready,
                                                                  engine::Color notReady);
// An animator with that controller on `object`, playing on a ReadyLook there.
engine::anim::Animator& ReadyAnimator(engine::SceneObject& object, engine::ui::Graphic* tinted,
                                      engine::ui::UINode* message, engine::Color ready,
                                      engine::Color notReady, bool startReady);

}  // namespace UI::Kit
