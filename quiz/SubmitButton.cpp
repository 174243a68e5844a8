/*
 * Builds the button from a node, a rounded fill that shows its shape and a text label laid over
 * it, and returns the button so the caller can attach its action.
 */
#include "quiz/SubmitButton.h"

#include "engine/render/Text.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Palette.h"

namespace Quiz {

engine::ui::Button& BuildSubmitButton(engine::SceneObject& page, const std::string& text, float x,
                                      float y, float width, float height) {
    namespace ui = engine::ui;
    engine::SceneObject& submit = ui::Node(page, "Submit", x, y, width, height);
    auto& fill = ui::Fill(submit, ui::palette::PRIMARY, ui::Shape::RoundedRect, 24);
    // The fill takes the presses for the whole area, while the label lets them through.
    fill.raycastTarget = true;
    auto& button = submit.AddComponent<ui::Button>();
    button.SetTargetGraphic(&fill);
    // Placed at 0, 0 with the button's full size, so centred text sits in its middle.
    auto& label = ui::Text(submit, "Label", 0, 0, width, height, text, 30, true,
                           ui::palette::SURFACE, engine::render::TextAlign::Center);
    label.wrap = false;
    label.raycastTarget = false;
    return button;
}

}  // namespace Quiz
