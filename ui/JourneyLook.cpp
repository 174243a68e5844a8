/*
 * Builds small interface pieces out of plain shapes and the shared button, all sized from the
 * caller's numbers. The row of dots is only laid out here: its toggles and the two level variables
 * go to a CorrentLevelsInPoints component on the row. LevelDotsWidth gives the row's width, so a
 * caller can position the row before making it.
 */
#include "ui/JourneyLook.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "widgets/CorrentLevelsInPoints.h"

namespace UI::Kit {

engine::SceneObject& LockIcon(engine::SceneObject& parent, const std::string& name, float x,
                              float y, float size) {
    namespace ui = engine::ui;
    engine::SceneObject& lock = Node(parent, name, x, y, size, size);
    Fill(lock, DISABLED, ui::Shape::Circle).raycastTarget = false;
    // At size 100 the ring spans 20 to 50 from the top and the body 42 to 74, so they overlap by 8
    // and read as one padlock. No piece is a raycast target, so the icon takes no presses from
    // what it lies on.
    const float w = size * 0.44f, h = size * 0.32f;
    const float sx = size * 0.3f;
    engine::SceneObject& shackle = Node(lock, "Shackle", (size - sx) / 2, size * 0.2f, sx, sx);
    auto& ring = Fill(shackle, SURFACE, ui::Shape::Ring);
    ring.ringThickness = size * 0.07f;
    ring.raycastTarget = false;
    engine::SceneObject& body = Node(lock, "Body", (size - w) / 2, size * 0.42f, w, h);
    Fill(body, SURFACE, ui::Shape::RoundedRect, size * 0.06f).raycastTarget = false;
    return lock;
}

ButtonParts SecondaryButton(engine::SceneObject& parent, const std::string& name, float y,
                            const std::string& text, float x, float w) {
    ButtonParts b = PrimaryButton(parent, name, y, text, x, w);
    // The fill gets the same colour as normalColor, so the button looks right before its first
    // change of state.
    b.fill->color = SURFACE;
    b.fill->outlineWidth = 2;
    b.fill->outlineColor = BORDER;
    b.label->color = PRIMARY;
    b.button->normalColor = SURFACE;
    b.button->pressedColor = engine::Color::FromHex(0xEEF3FD);
    return b;
}

float LevelDotsWidth(std::size_t count, float dot, float gap) {
    const auto n = static_cast<float>(count);
    // Gaps lie only between dots: 5 dots of 20 with gap 12 take 148. Without the zero case an
    // empty row would be -12 wide.
    return count == 0 ? 0 : n * dot + (n - 1) * gap;
}

engine::SceneObject& LevelDots(engine::SceneObject& parent, const std::string& name, float x,
                               float y, std::size_t count, float dot, float gap,
                               IntVar* totalLevels, IntVar* currentLevel) {
    namespace ui = engine::ui;
    engine::SceneObject& dots = Node(parent, name, x, y, LevelDotsWidth(count, dot, gap), dot);
    auto& look = dots.AddComponent<CorrentLevelsInPoints>();
    look.totalLevels = totalLevels;
    look.currentLevel = currentLevel;
    for (std::size_t i = 0; i < count; ++i) {
        // Dot 4 of that row starts at 128 and ends at 148, exactly the row's width.
        engine::SceneObject& d =
            Node(dots, "Dot" + std::to_string(i), static_cast<float>(i) * (dot + gap), 0, dot, dot);
        // The disabled grey, so a level still ahead reads on white and on the page.
        auto& off = Fill(d, DISABLED, ui::Shape::Circle);
        auto& toggle = d.AddComponent<ui::Toggle>();
        toggle.SetTargetGraphic(&off);
        // Not a control: it keeps its grey rather than the faded look of a disabled one.
        toggle.colorTransition = false;
        toggle.SetInteractable(false);
        // The lit disc has the grey one's full size and lies over it, so no grey rim shows around
        // it.
        engine::SceneObject& on = Node(d, "On", 0, 0, dot, dot);
        toggle.checkmark = &Fill(on, POINTS, ui::Shape::Circle);
        // Toggles are added from left to right, so a toggle's index is its dot's place in the row.
        look.toggles.push_back(&toggle);
    }
    return dots;
}

}  // namespace UI::Kit
