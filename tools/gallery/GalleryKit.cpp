/*
 * Makes the parts that gallery pages share: a fill painted on an object, a captioned card and a
 * labelled primary button, where the card and the button each build on the fill.
 */
#include "GalleryKit.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace gallery {

namespace ui = engine::ui;

ui::Image& Paint(engine::SceneObject& o, engine::Color c, ui::Shape shape, float radius) {
    auto& img = o.AddComponent<ui::Image>();
    img.color = c;
    img.shape = shape;
    img.cornerRadius = radius;
    return img;
}

engine::SceneObject& Card(engine::SceneObject& parent, const std::string& name,
                          const std::string& caption, float y, float h) {
    ui::Text(parent, name + "Caption", MARGIN + 8, y, WIDTH, 24, caption, 24, true, SECONDARY);
    // With y at 16, the caption covers 16 to 40 and the card starts at 48.
    engine::SceneObject& card = ui::Node(parent, name, MARGIN, y + 32, WIDTH, h);
    auto& img = Paint(card, SURFACE, ui::Shape::RoundedRect, 24);
    img.outlineWidth = 2;
    img.outlineColor = BORDER;
    // A card is only a background, so it does not catch the pointer.
    img.raycastTarget = false;
    return card;
}

ui::Button& MakeButton(engine::SceneObject& parent, const std::string& name, float x, float y,
                       float w, float h, const std::string& label) {
    engine::SceneObject& o = ui::Node(parent, name, x, y, w, h);
    // This fill is left catching the pointer, so that the button can be tapped.
    Paint(o, PRIMARY, ui::Shape::RoundedRect, 24);
    auto& b = o.AddComponent<ui::Button>();
    auto& l = ui::Text(o, "Label", 0, 0, w, h, label, 30, true, SURFACE,
                       engine::render::TextAlign::Center);
    l.wrap = false;
    l.gameObject().GetComponent<ui::UINode>()->Stretch();
    return b;
}

}  // namespace gallery
