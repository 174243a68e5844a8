/*
 * Puts the screens' common parts together from plain boxes, fills and labels, and builds the small
 * state machine behind the "Ready" looks. Each builder hangs its objects under the given parent
 * and returns references or pointers into that tree, valid as long as those objects live. For the
 * looks, ReadyController describes two states, ReadyAnimator plays them on a ReadyLook, and the
 * look passes colour and alpha on to its graphic and message.
 */
#include "ui/ScreenKit.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace UI::Kit {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

ui::Label& Text(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                const std::string& text, float size, bool bold, Color color,
                engine::render::TextAlign align) {
    // Screen texts are shown as written, never read as markup.
    auto& l = ui::Text(parent, name, x, y, w, h, text, size, bold, color, align);
    l.richText = false;
    return l;
}

SceneObject& Card(SceneObject& parent, const std::string& name, float x, float y, float w,
                  float h) {
    SceneObject& card = Node(parent, name, x, y, w, h);
    auto& img = Fill(card, SURFACE, ui::Shape::RoundedRect, 24);
    img.outlineWidth = 2;
    img.outlineColor = BORDER;
    return card;
}

SceneObject& Page(SceneObject& parent, const std::string& name, effects::PageTone tone) {
    SceneObject& page = parent.CreateChild(name);
    page.AddComponent<ui::UINode>().Stretch();
    // The page takes presses, so nothing under a showing screen reacts.
    effects::AddPageGradient(page, tone, true);
    page.SetActive(false);
    return page;
}

ButtonParts PrimaryButton(SceneObject& parent, const std::string& name, float y,
                          const std::string& text, float x, float w) {
    ButtonParts b;
    SceneObject& o = Node(parent, name, x, y, w, BUTTON_H);
    b.object = &o;
    b.fill = &Fill(o, PRIMARY, ui::Shape::RoundedRect, 24);
    // The fill is what takes the press, and it is also the button's target graphic, so it has to
    // exist before the button is wired.
    b.fill->raycastTarget = true;
    b.button = &o.AddComponent<ui::Button>();
    b.button->SetTargetGraphic(b.fill);
    // The label keeps 24 points free on each side: 656 - 48 = 608 wide at the default width.
    b.label = &Text(o, "Label", 24, 0, w - 48, BUTTON_H, text, 36, true, SURFACE,
                    engine::render::TextAlign::Center);
    b.label->wrap = false;
    b.label->minFontSize = 26;
    return b;
}

// Stacks three rows from y down. With y = 200 the caption takes 200 to 240, the box 244 to 340 and
// the message 344 to 384, so whatever comes next should start at y + 184 or lower. Caption and
// message hang on the parent, not on the box: switching f.object off leaves both in place.
FieldParts TextField(SceneObject& parent, const std::string& name, float y,
                     const std::string& caption, const std::string& placeholder,
                     const std::string& message) {
    FieldParts f;
    Text(parent, name + "Caption", MARGIN + 8, y, WIDTH - 16, 40, caption, 24, true, SECONDARY);
    SceneObject& box = Node(parent, name, MARGIN, y + 44, WIDTH, FIELD_H);
    f.object = &box;
    // The border is the box's own fill; the white inside sits 3 points in.
    f.border = &Fill(box, BORDER, ui::Shape::RoundedRect, 24);
    f.border->raycastTarget = true;
    SceneObject& inside = Node(box, "Inside", 3, 3, WIDTH - 6, FIELD_H - 6);
    // Radius 21 is the border's 24 less the 3-point inset, which keeps the border equally thick
    // round the corners.
    Fill(inside, SURFACE, ui::Shape::RoundedRect, 21);
    f.text = &Text(box, "Text", 32, 0, WIDTH - 64, FIELD_H, "", 36, false, TEXT);
    f.text->wrap = false;
    // Same rectangle as the text, so typing starts at the left edge where the hint stood.
    auto& hint =
        Text(box, "Placeholder", 32, 0, WIDTH - 64, FIELD_H, placeholder, 30, false, SECONDARY);
    hint.wrap = false;
    f.field = &box.AddComponent<ui::InputField>();
    f.field->textLabel = f.text;
    f.field->placeholder = &hint;
    f.message = &Text(parent, name + "Message", MARGIN + 8, y + 44 + FIELD_H + 4, WIDTH - 16, 40,
                      message, 24, false, WRONG);
    return f;
}

// Both targets are optional. Without a message alpha reads 0 and writes are dropped, so a look
// with just a graphic can be animated by the same controller.
float ReadyLook::alpha() const {
    return message ? message->groupAlpha : 0;
}
void ReadyLook::SetAlpha(float a) {
    if (message) {
        message->groupAlpha = a;
    }
}
Color ReadyLook::tint() const {
    return tinted ? tinted->color : Color::White();
}
void ReadyLook::SetTint(Color c) {
    if (tinted) {
        tinted->color = c;
    }
}

// The alpha belongs to the message, so it runs against readiness: 0 in Ready, 1 in NotReady.
std::shared_ptr<engine::anim::AnimatorController> ReadyController(Color ready, Color notReady) {
    auto c = std::make_shared<engine::anim::AnimatorController>();
    c->AddParameter("Ready", engine::anim::ParameterType::Bool);
    auto& off = c->AddState("NotReady", 0.15f);
    off.color = notReady;
    off.alpha = 1.0f;
    auto& on = c->AddState("Ready", 0.15f);
    on.color = ready;
    on.alpha = 0.0f;
    // An animator whose bool is false starts here too and leaves by the second transition.
    c->SetEntryState("Ready");
    c->AddTransition("NotReady", "Ready").WhenBool("Ready", true);
    c->AddTransition("Ready", "NotReady").WhenBool("Ready", false);
    return c;
}

engine::anim::Animator& ReadyAnimator(SceneObject& object, ui::Graphic* tinted, ui::UINode* message,
                                      Color ready, Color notReady, bool startReady) {
    auto& look = object.AddComponent<ReadyLook>();
    look.tinted = tinted;
    look.message = message;
    auto& animator = object.AddComponent<engine::anim::Animator>();
    animator.SetTarget(&look);
    // The controller declares the "Ready" parameter, so it is set before SetBool uses the name.
    animator.SetController(ReadyController(ready, notReady));
    animator.SetBool("Ready", startReady);
    // The starting look is written directly, so it is right before the animator first plays. With
    // startReady false the message is at 1 and the graphic at notReady at once, although the entry
    // state is Ready.
    if (message) {
        message->groupAlpha = startReady ? 0.0f : 1.0f;
    }
    if (tinted) {
        tinted->color = startReady ? ready : notReady;
    }
    return animator;
}

}  // namespace UI::Kit
