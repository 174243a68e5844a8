// Node layout, drawing order, pointer routing and the controls, on a headless canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "tests/support/Headless.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Kind = engine::render::InputEvent::Kind;
using presentation_test::ColorDistance;
using presentation_test::Headless;
namespace ui = engine::ui;

// Records what reaches it.
class Recorder final : public engine::Component, public ui::PointerHandler {
public:
    // These two answers decide which gestures the recorder takes, so a test can make it a press
    // target, a drag target or both.
    bool press = true, drag = false;
    std::vector<std::string> events;
    Vector2 lastDrag;
    bool HandlesPress() const override { return press; }
    bool HandlesDrag() const override { return drag; }
    void OnPointerDown(const ui::PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(const ui::PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(const ui::PointerEvent&) override { events.push_back("click"); }
    void OnBeginDrag(const ui::PointerEvent&) override { events.push_back("begin"); }
    // Moves store the position instead of adding an event, so the event list does not depend on
    // how many moves a drag has.
    void OnDrag(const ui::PointerEvent& e) override { lastDrag = e.position; }
    void OnEndDrag(const ui::PointerEvent&) override { events.push_back("end"); }
};

TEST(UiLayout, AnchorsPivotAndStretch) {
    Headless h;
    SceneObject& panel = h.Node("Panel", 100, 200, 400, 300);
    auto* p = panel.GetComponent<ui::UINode>();
    EXPECT_EQ(p->canvasRect(), (Rect{100, 200, 400, 300}));

    SceneObject& fill = h.Node(panel, "Fill", 0, 0, 0, 0);
    // The margins are left, top, right, bottom: x = 100 + 10, y = 200 + 20, width = 400 - 10 - 30
    // and height = 300 - 20 - 40.
    fill.GetComponent<ui::UINode>()->Stretch(10, 20, 30, 40);
    EXPECT_EQ(fill.GetComponent<ui::UINode>()->canvasRect(), (Rect{110, 220, 360, 240}));

    // Bottom-right anchor with a right/bottom pivot keeps its corner to the parent's.
    SceneObject& corner = h.Node(panel, "Corner", 0, 0, 0, 0);
    auto* c = corner.GetComponent<ui::UINode>();
    // Y grows downward, so {1, 1} is the panel's bottom right corner at (500, 500). The offset
    // puts the pivot at (492, 492), and taking off the 50 by 20 size gives (442, 472).
    c->anchorMin = c->anchorMax = {1, 1};
    c->pivot = {1, 1};
    c->anchoredPosition = {-8, -8};
    c->sizeDelta = {50, 20};
    EXPECT_EQ(c->canvasRect(), (Rect{442, 472, 50, 20}));

    // Scale turns about the pivot; world position is the pivot in canvas points.
    p->scale = {0.5f, 0.5f, 1};
    // The pivot is the panel's centre, (300, 350). Half of 400 by 300 is 200 by 150, which leaves
    // the top left at (200, 275).
    EXPECT_EQ(p->canvasRect(), (Rect{200, 275, 200, 150}));
    EXPECT_EQ(p->worldPosition(), (Vector3{300, 350, 0}));
    // The corner is a child of this panel, so the scale has to go back to 1 before the corner's
    // size is checked again.
    p->scale = {1, 1, 1};

    // Setting a world position moves the node there, whatever its parent.
    c->SetWorldPosition({150, 250, 0});
    // The given position is where the pivot goes. With the pivot at the bottom right, the
    // rectangle starts 50 to the left and 20 above it, at (100, 230).
    EXPECT_EQ(c->worldPosition(), (Vector3{150, 250, 0}));
    EXPECT_EQ(c->canvasRect(), (Rect{100, 230, 50, 20}));
    EXPECT_EQ(c->path(), "Panel/Corner");
}

TEST(UiLayout, LetterboxScalesAndCentresTheCanvas) {
    Headless wide(1000, 800);  // wider than 9:16: bars at the sides
    wide.program.Frame();
    // The smaller of 1000 / 720 and 800 / 1280 wins, so that the whole canvas fits: 0.625. It is
    // then 450 wide, which leaves a bar of 275 on each side.
    EXPECT_FLOAT_EQ(wide.canvas->scale(), 800.0f / 1280.0f);
    EXPECT_EQ(wide.canvas->offset().y, 0);
    EXPECT_EQ(wide.canvas->offset().x, std::floor((1000 - 720 * 0.625f) / 2));
    const Vector2 p = wide.canvas->CanvasToScreen({360, 640});
    // x = 360 * 0.625 + 275 = 500 and y = 640 * 0.625 = 400, the middle of the screen.
    EXPECT_EQ(p, (Vector2{500, 400}));
    EXPECT_EQ(wide.canvas->ScreenToCanvas(p), (Vector2{360, 640}));
    // Outside the canvas area nothing is hit.
    wide.Node("Everything", 0, 0, 720, 1280);
    wide.program.Frame();
    // The node fills the whole canvas, so the miss at x = 5 comes from the side bar and not from
    // an empty spot.
    EXPECT_EQ(wide.canvas->HitTest({5, 400}), nullptr);
    EXPECT_NE(wide.canvas->HitTest({500, 400}), nullptr);
}

TEST(UiDrawing, SiblingOrderDecidesWhatIsOnTopForDrawingAndHits) {
    Headless h;
    SceneObject& a = h.Node("A", 100, 100, 200, 200);
    SceneObject& b = h.Node("B", 150, 150, 200, 200);
    a.GetComponent<ui::Image>()->color = Color::FromHex(0xE0453A);
    b.GetComponent<ui::Image>()->color = Color::FromHex(0x1FA463);
    h.program.Frame();
    // The point (200, 200) lies inside both squares, so its colour tells which one was drawn last.
    // Each call takes a new shot.
    auto probe = [&] { return h.Shot().ColorAt(200, 200); };
    EXPECT_EQ(ColorDistance(probe(), Color::FromHex(0x1FA463)), 0);
    EXPECT_EQ(h.canvas->HitTest({200, 200}), b.GetComponent<ui::UINode>());

    a.GetComponent<ui::UINode>()->SetAsLastSibling();
    h.program.Frame();
    EXPECT_EQ(ColorDistance(probe(), Color::FromHex(0xE0453A)), 0);
    EXPECT_EQ(h.canvas->HitTest({200, 200}), a.GetComponent<ui::UINode>());

    // Inactive or transparent nodes are neither drawn nor hit.
    a.GetComponent<ui::UINode>()->groupAlpha = 0;
    // No frame runs between the change and this hit test, so hits follow the nodes' present state.
    // The drawn picture needs a frame first.
    EXPECT_EQ(h.canvas->HitTest({200, 200}), b.GetComponent<ui::UINode>());
    b.SetActive(false);
    EXPECT_EQ(h.canvas->HitTest({200, 200}), nullptr);
    h.program.Frame();
    EXPECT_EQ(ColorDistance(probe(), Color::FromHex(0xDDE2EA)), 0);  // nothing but the clear colour
}

TEST(UiPointer, ClickGoesToTheHandlerAboveTheHitNode) {
    Headless h;
    SceneObject& panel = h.Node("Panel", 0, 0, 400, 400);
    // The recorder is on the panel and the icon above it has no handler. A tap at (100, 100) hits
    // the icon and must climb to its parent.
    auto& rec = panel.AddComponent<Recorder>();
    SceneObject& child = h.Node(panel, "Icon", 50, 50, 100, 100);
    (void)child;
    h.Tap({100, 100});
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up", "click"}));

    // Released elsewhere: no click.
    rec.events.clear();
    h.Pointer(Kind::PointerDown, {100, 100});
    // The release lands outside the panel, yet the handler that got the press still gets the
    // release. A handler can therefore count on an up after its down in this case.
    h.Pointer(Kind::PointerUp, {600, 900});
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up"}));

    // A disabled handler gets nothing.
    rec.events.clear();
    // The panel is still hit here; it is the disabled component that must be passed over.
    rec.SetEnabled(false);
    h.Tap({100, 100});
    EXPECT_TRUE(rec.events.empty());
}

TEST(UiPointer, DragStartsPastTheThresholdAndTakesOverFromThePress) {
    Headless h;
    SceneObject& area = h.Node("Area", 0, 0, 720, 1280);
    auto& dragger = area.AddComponent<Recorder>();
    // The area takes drags alone and the button takes presses alone, so one touch on the button
    // finds a different handler for each gesture.
    dragger.press = false;
    dragger.drag = true;
    SceneObject& button = h.Node(area, "Button", 100, 100, 200, 100);
    auto& presser = button.AddComponent<Recorder>();

    h.Pointer(Kind::PointerDown, {150, 150});
    h.Pointer(Kind::PointerMove, {155, 152});  // under the threshold: still a press
    EXPECT_TRUE(dragger.events.empty());
    // This is 150 points from where the press began, well past the threshold, while the earlier
    // move of about 5 points was not.
    h.Pointer(Kind::PointerMove, {150, 300});
    h.Pointer(Kind::PointerMove, {150, 320});
    h.Pointer(Kind::PointerUp, {150, 320});
    EXPECT_EQ(dragger.events, (std::vector<std::string>{"begin", "end"}));
    // The last drag position is that of the final move, so moves after the one that began the drag
    // arrive as well.
    EXPECT_EQ(dragger.lastDrag, (Vector2{150, 320}));
    // The button is told of the release so that it can leave its pressed look.
    EXPECT_EQ(presser.events, (std::vector<std::string>{"down", "up"}));  // no click after a drag
}

TEST(UiPointer, HandlerDestroyedMidGestureIsDropped) {
    Headless h;
    SceneObject& area = h.Node("Area", 0, 0, 400, 400);
    auto& rec = area.AddComponent<Recorder>();
    // With both answers true the recorder is held for the press and as a possible drag target, so
    // both uses have to be dropped.
    rec.drag = true;
    h.Pointer(Kind::PointerDown, {100, 100});
    area.Destroy();
    // From this frame on rec refers to a destroyed component, so the test reads nothing through
    // it. Getting to the end is the result.
    h.program.Frame();
    h.Pointer(Kind::PointerMove, {100, 300});
    h.Pointer(Kind::PointerUp, {100, 300});  // must not touch the destroyed handler
    SUCCEED();
}

TEST(UiControls, ButtonStatesAndRuntimeCallbacks) {
    Headless h;
    SceneObject& o = h.Node("Play", 100, 100, 300, 96);
    auto& button = o.AddComponent<ui::Button>();
    int clicks = 0;
    // The returned id is the handle for taking this one listener off again later.
    const auto id = button.onClick.AddListener([&] { ++clicks; });
    h.program.Frame();
    // The button colours the image on its own node, so the colour checks below read that image.
    auto* img = o.GetComponent<ui::Image>();
    EXPECT_EQ(img->color, button.normalColor);

    h.Pointer(Kind::PointerDown, {250, 148});
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(img->color, button.pressedColor);
    EXPECT_FLOAT_EQ(o.GetComponent<ui::UINode>()->scale.x, 0.96f);
    h.Pointer(Kind::PointerUp, {250, 148});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->color, button.normalColor);

    // The new colour is expected at once, without a frame in between.
    button.SetInteractable(false);
    EXPECT_EQ(img->color, button.disabledColor);
    h.Tap({250, 148});
    // Clicking from code obeys the disabled state just as a tap does.
    button.Click();
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(true);
    button.onClick.RemoveListener(id);
    // The button is enabled again here, so an unchanged count shows that the listener is gone.
    h.Tap({250, 148});
    EXPECT_EQ(clicks, 1);
}

TEST(UiControls, ToggleGroupKeepsOneOn) {
    Headless h;
    SceneObject& g = h.Node("Group", 0, 0, 720, 200, false);
    auto& group = g.AddComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> toggles;
    // The toggles start at x = 10, 210 and 410 and are 180 wide, so the taps at x = 100 and 300
    // hit the first and the second.
    for (int i = 0; i < 3; ++i) {
        SceneObject& t =
            h.Node(g, "T" + std::to_string(i), 10 + 200.0f * static_cast<float>(i), 10, 180, 100);
        auto& toggle = t.AddComponent<ui::Toggle>();
        toggle.SetGroup(&group);
        toggles.push_back(&toggle);
    }
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        // The index is copied into each listener because the loop variable changes and then goes
        // away; the list outlives the taps and is shared by reference.
        toggles[static_cast<std::size_t>(i)]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.emplace_back(i, on); });
    }
    h.Tap({100, 60});
    h.Tap({300, 60});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The order matters to listeners: the toggle that loses its place reports off before the new
    // one reports on.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));
    h.Tap({300, 60});  // tapping the one that is on leaves it on
    EXPECT_TRUE(toggles[1]->isOn());
    group.allowSwitchOff = true;
    // With switching off allowed, the same tap that did nothing before now leaves the group with
    // none on.
    h.Tap({300, 60});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(UiControls, InputFieldFiltersLimitsMasksAndNotifies) {
    Headless h;
    SceneObject& o = h.Node("Cpf", 40, 40, 640, 88);
    auto& field = o.AddComponent<ui::InputField>();
    SceneObject& textObj = h.Node(o, "Text", 0, 0, 640, 88, false);
    field.textLabel = &textObj.AddComponent<ui::Label>();
    field.contentType = ui::InputField::ContentType::IntegerNumber;
    field.characterLimit = 11;
    std::vector<std::string> edits;
    field.onValueChanged.AddListener([&](const std::string& t) { edits.push_back(t); });

    // Assigning raises the edit notification, as typing does; the same text does not.
    field.SetText("123.456-78");
    // The first text was filtered to these same digits before it was stored, so this assignment
    // changes nothing and raises no second notification.
    field.SetText("12345678");
    EXPECT_EQ(edits, (std::vector<std::string>{"12345678"}));

    h.Tap({200, 80});
    ASSERT_TRUE(field.focused());
    engine::render::InputEvent typed;
    typed.kind = Kind::Text;
    // Without the letter this is 901234. The field holds 8 digits and takes 11, so just 901 fits.
    typed.text = "9a01234";
    h.program.Inject(typed);
    h.program.Frame();
    EXPECT_EQ(field.text(), "12345678901");  // letters dropped, cut at 11 digits
    engine::render::InputEvent back;
    back.kind = Kind::Key;
    back.key = "Backspace";
    // Deleting raises the edit notification too, as the last recorded edit shows.
    h.program.Inject(back);
    h.program.Frame();
    EXPECT_EQ(field.text(), "1234567890");
    EXPECT_EQ(edits.back(), "1234567890");

    // Masked mode shows dots; an input method's composition shows until committed.
    field.contentType = ui::InputField::ContentType::Password;
    // A limit of 0 means that the length is not limited.
    field.characterLimit = 0;
    field.SetText("ação");
    // The word has four characters but six bytes in UTF-8, so four dots show that masking counts
    // characters.
    EXPECT_EQ(field.DisplayText(), "\u2022\u2022\u2022\u2022");
    // The composed letter is shown as it is after the dots. It is not part of the field's text
    // yet.
    field.OnComposition("ç");
    EXPECT_EQ(field.textLabel->text(), "\u2022\u2022\u2022\u2022ç");

    // A tap elsewhere ends editing.
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    h.Tap({360, 1000});
    EXPECT_FALSE(field.focused());
    // The listener gets the real text and not the dots, and the letter that was never committed is
    // left out.
    EXPECT_EQ(ended, "ação");
}

TEST(UiControls, ScrollListDragsGlidesAndStopsAtTheEnds) {
    Headless h;
    SceneObject& view = h.Node("List", 0, 100, 720, 400);
    auto& list = view.AddComponent<ui::ScrollList>();
    SceneObject& content = view.CreateChild("Content");
    auto& cn = content.AddComponent<ui::UINode>();
    // The content hangs from the top edge of the list, spans its width and grows downward. A pivot
    // at its top keeps the first row in place as the height changes.
    cn.anchorMin = {0, 0};
    cn.anchorMax = {1, 0};
    cn.pivot = {0.5f, 0};
    auto& layout = content.AddComponent<ui::VerticalLayout>();
    layout.spacing = 0;
    // The list moves this node and takes its scroll range from this node's height, which the
    // layout sets from the rows.
    list.content = &cn;
    for (int i = 0; i < 20; ++i) {
        SceneObject& row = content.CreateChild("Row" + std::to_string(i));
        row.AddComponent<ui::UINode>().sizeDelta = {0, 100};
        row.AddComponent<ui::Image>();
        row.AddComponent<ui::Button>();  // presses inside the list still let it drag
    }
    h.program.Frame();
    // Twenty rows of 100 without spacing make 2000, and the 400 high view leaves 2000 - 400 = 1600
    // to scroll.
    EXPECT_FLOAT_EQ(cn.size().y, 2000);
    EXPECT_FLOAT_EQ(list.maxOffset(), 1600);
    // The normalized position runs from 1 at the top to 0 at the bottom, opposite to the offset.
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);

    // Dragging upward moves the content up, which raises the offset. The drag begins on a button
    // row, so the list has to take the gesture over from it.
    h.Drag({360, 450}, {360, 150}, 10);
    // The finger moved 300 points; the release frame already glides a little further.
    const float afterDrag = list.offset();
    EXPECT_GE(afterDrag, 299);
    EXPECT_LT(afterDrag, 400);
    h.Frames(30);  // inertia carries it further, then it slows to a stop
    EXPECT_GT(list.offset(), afterDrag);
    h.Frames(300);
    // The speed must reach exactly 0. The wheel check below needs an offset that has stopped
    // changing.
    EXPECT_EQ(list.velocity(), 0);
    EXPECT_LT(list.verticalNormalizedPosition(), 1);

    // The mouse wheel scrolls too, 48 points a line.
    const float beforeWheel = list.offset();
    engine::render::InputEvent wheel;
    wheel.kind = Kind::Wheel;
    wheel.position = {360, 300};
    // Two lines at 48 points each add 96 to the offset. The expected value is capped at 1600
    // because the glide may have ended close to the bottom.
    wheel.wheel = -2;
    h.program.Inject(wheel);
    h.program.Frame();
    EXPECT_FLOAT_EQ(list.offset(), std::min(beforeWheel + 96, 1600.0f));

    list.SetVerticalNormalizedPosition(0.9f);
    // The list starts 160 from the top and the finger moves 1050 down, far more than is left, so
    // the offset stops at 0 instead of going negative.
    h.Drag({360, 150}, {360, 1200}, 5);  // past the top: clamped
    EXPECT_EQ(list.offset(), 0);
    list.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(list.offset(), 1600);
    list.ScrollToTop();
    EXPECT_EQ(list.offset(), 0);

    // Rows scrolled out of the viewport are clipped away.
    h.program.Frame();
    // The list ends at y = 500 and its rows run on to 2100, so without clipping a row would cover
    // this point.
    EXPECT_EQ(ColorDistance(h.Shot().ColorAt(360, 700), Color::FromHex(0xDDE2EA)), 0);
}

TEST(UiLabel, TextPictureIsRebuiltOnlyWhenSomethingChanges) {
    Headless h;
    SceneObject& o = h.Node("Title", 32, 32, 656, 100, false);
    auto& label = o.AddComponent<ui::Label>();
    label.SetText("Bem-vindo");
    label.fontSize = 48;
    label.bold = true;
    h.Frames(5);
    // Five frames share one picture; a frame in which nothing changed reuses it.
    EXPECT_EQ(label.rebuildCount(), 1);
    label.color = label.color.WithAlpha(0.5f);  // fading is free
    h.Frames(2);
    // Transparency is applied when the finished picture is drawn, so an animated fade costs no
    // text layout.
    EXPECT_EQ(label.rebuildCount(), 1);
    label.color = Color::FromHex(0x2F6FEB);  // a new colour is drawn anew
    h.Frames(2);
    EXPECT_EQ(label.rebuildCount(), 2);
    label.SetText("Bem-vinda");
    h.Frames(2);
    EXPECT_EQ(label.rebuildCount(), 3);

    // Auto size fits the node to its wrapped text; shrinking stops at the minimum.
    label.autoSize = ui::AutoSize::Height;
    label.SetText("Uma frase longa que precisa de várias linhas para caber na largura do cartão");
    h.program.Frame();
    // The node was 100 high, so more than that means that the label has set the height itself.
    EXPECT_GT(o.GetComponent<ui::UINode>()->size().y, 100);
    // Taking the text's width follows the text both ways.
    label.autoSize = ui::AutoSize::WidthAndHeight;
    label.SetText("Curto");
    h.program.Frame();
    const float narrow = o.GetComponent<ui::UINode>()->size().x;
    label.SetText("Um pouco mais longo");
    h.program.Frame();
    EXPECT_LT(narrow, 200);
    EXPECT_GT(o.GetComponent<ui::UINode>()->size().x, narrow * 2);
    // With auto size off the box is fixed again, and the text may shrink between the least size
    // and 48 to fit it.
    label.autoSize = ui::AutoSize::None;
    label.SetText("Uma frase longa que precisa de várias linhas para caber");
    // Auto size has overwritten the node's size by now, so the box has to be set anew.
    o.GetComponent<ui::UINode>()->sizeDelta = {656, 60};
    label.minFontSize = 26;
    h.program.Frame();
    EXPECT_GE(label.usedFontSize(), 26);
    EXPECT_LT(label.usedFontSize(), 48);
}

// A label keeps its text only in the texture; drawn by another renderer, it makes the
// picture again instead of drawing nothing.
TEST(UiLabel, TextHeldOnlyInItsTextureIsMadeAgainForAnotherRenderer) {
    Headless h;
    SceneObject& o = h.Node("Title", 32, 32, 656, 100, false);
    auto& label = o.AddComponent<ui::Label>();
    label.SetText("Bem-vindo");
    label.fontSize = 48;
    label.color = Color{0, 0, 0, 1};
    h.Frames(2);
    ASSERT_EQ(label.rebuildCount(), 1);

    // The size matches the first canvas, so the label covers the same pixels here, which the loops
    // below rely on.
    auto renderer = engine::render::CreateHeadlessRenderer(720, 1280);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(engine::render::FontLibrary::Current(), nullptr);
    engine::render::Graphics other(*renderer, *engine::render::FontLibrary::Current());
    renderer->Clear(Color::White());
    h.canvas->Draw(other);
    // Drawing is gathered in a batch, so it must be flushed before the pixels are read.
    other.batch().Flush();
    engine::render::Image shot;
    ASSERT_TRUE(renderer->ReadPixels(shot));
    int dark = 0;
    for (int y = 32; y < 132; ++y) {
        for (int x = 32; x < 688; ++x) {
            // The text is black on white, so a low red value marks text. The comparison adds 1 for
            // each such pixel.
            dark += shot.ColorAt(x, y).r < 0.3f;
        }
    }
    EXPECT_GT(dark, 200) << "the text is drawn by the other renderer too";
    EXPECT_EQ(label.rebuildCount(), 2);
    h.Frames(1);  // and back on the first one
    // The label keeps its picture for one renderer at a time, so returning to the first costs
    // another rebuild.
    EXPECT_EQ(label.rebuildCount(), 3);
}

TEST(UiLabel, ShrinkToFitThenEllipsisKeepsTheTextInsideItsBox) {
    struct Case {
        const char* what;
        std::string text;
        bool wrap, rich, ellipsis;
        float width, height;
        // True means that the text cannot fit even at the least size and must end in an ellipsis.
        bool wantCut;
    };
    const std::string longName = "Maria Aparecida dos Santos Oliveira Ferreira da Conceição";
    const Case cases[] = {
        {"one line, fits once smaller", "Maria Aparecida dos Santos", false, true, true, 420, 64,
         false},
        {"one line, too long at the least size", longName, false, true, true, 420, 64, true},
        {"wrapped, too many lines", longName + " " + longName, true, true, true, 300, 80, true},
        {"rich text is cut outside its tags",
         "<b>" + longName + "</b> e <color=#FF0000>" + longName + "</color>", false, true, true,
         420, 64, true},
        {"accents are cut whole", "Ação çãõ éíú " + longName, false, false, true, 300, 64, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a canvas and label of its own, so no size or picture carries over from
        // the case before.
        Headless h;
        SceneObject& o = h.Node("Name", 32, 32, k.width, k.height, false);
        auto& label = o.AddComponent<ui::Label>();
        label.fontSize = 48;
        label.minFontSize = 30;
        label.wrap = k.wrap;
        label.richText = k.rich;
        label.ellipsis = k.ellipsis;
        label.SetText(k.text);
        h.Frames(2);
        EXPECT_EQ(label.text(), k.text) << "the label's text is never changed";
        // Half a point of slack allows for rounding in the measured text.
        EXPECT_LE(label.textSize().x, k.width + 0.5f);
        EXPECT_LE(label.textSize().y, k.height + 0.5f);
        EXPECT_LT(label.usedFontSize(), 48);
        const std::string& shown = label.shownText();
        // Accented letters take two bytes in UTF-8, so a cut between them would leave invalid
        // text.
        EXPECT_FALSE(engine::FindInvalidUtf8(shown).has_value()) << shown;
        if (!k.wantCut) {
            // Shrinking comes first; when it is enough, the text is shown whole.
            EXPECT_EQ(shown, k.text);
            continue;
        }
        EXPECT_FLOAT_EQ(label.usedFontSize(), 30) << "cut only at the least size";
        ASSERT_GT(shown.size(), 3u);
        // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes.
        EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
        EXPECT_GT(shown.size(), 10u) << "as much of the text as fits: " << shown;
        if (k.rich) {
            const std::string kept = shown.substr(0, shown.size() - 3);
            // A cut inside a tag, as in "<color=#FF", would leave a '<' without its '>'.
            EXPECT_EQ(std::count(kept.begin(), kept.end(), '<'),
                      std::count(kept.begin(), kept.end(), '>'))
                << shown;
        }
    }
}

TEST(UiLabel, WithoutEllipsisTheLeastSizeOverflowsAndTheFitFollowsChanges) {
    Headless h;
    SceneObject& o = h.Node("Name", 32, 32, 300, 64, false);
    auto& label = o.AddComponent<ui::Label>();
    label.fontSize = 48;
    label.minFontSize = 30;
    label.wrap = false;
    label.SetText("Maria Aparecida dos Santos Oliveira");
    h.Frames(2);
    // The text is still too wide at 30, but the size must not go below it. It is then left whole
    // and runs past the box.
    EXPECT_FLOAT_EQ(label.usedFontSize(), 30);
    EXPECT_EQ(label.shownText(), label.text());
    EXPECT_GT(label.textSize().x, 300);
    // A wider box, then a short text: the size grows back.
    o.GetComponent<ui::UINode>()->sizeDelta = {656, 64};
    label.ellipsis = true;
    h.Frames(2);
    // Cutting is now allowed but not needed, since the text fits the wider box once it is small
    // enough.
    EXPECT_EQ(label.shownText(), label.text());
    EXPECT_LE(label.textSize().x, 656.5f);
    label.SetText("Ana");
    h.Frames(2);
    // The fit starts again from fontSize for each new text, so an earlier shrink does not hold a
    // short text down.
    EXPECT_FLOAT_EQ(label.usedFontSize(), 48);
    EXPECT_EQ(label.shownText(), "Ana");
}

TEST(UiLabel, TheTextSizeSettingGrowsTextsThatHaveRoomAndOnlyThose) {
    struct Case {
        const char* what;
        float width, height, minSize;
        bool wrap;
        // The bounds apply when the setting is in effect. The full size is 30 * 1.5 = 45, so an
        // upper bound of 43 proves that the text had to shrink.
        float wantAtLeast, wantAtMost;
    };
    const Case cases[] = {
        {"room to grow", 656, 200, 0, false, 45, 45},
        {"room to grow, with a least size", 656, 200, 26, true, 45, 45},
        // Without its own least size a label comes back no smaller than designed.
        {"no room: back to its designed size", 420, 56, 0, false, 30, 43},
        {"no room: down toward its least size", 420, 56, 20, false, 20, 43},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The values 3.0 and 0.5 lie outside the range and must come back as 1.5 and 1.0.
        for (const float scale : {1.0f, 1.5f, 3.0f, 0.5f}) {
            Headless h;
            // The setting is shared by all labels, so it is put back to 1.0 at the end for the
            // tests that follow.
            ui::Label::SetTextScale(scale);
            SceneObject& o = h.Node("Text", 32, 32, k.width, k.height, false);
            auto& label = o.AddComponent<ui::Label>();
            label.fontSize = 30;
            label.minFontSize = k.minSize;
            label.wrap = k.wrap;
            label.SetText("Parte de cima da loja");
            h.Frames(2);
            // The branch looks at the value in effect and not at the one asked for, so 0.5 is
            // checked together with 1.0.
            if (ui::Label::TextScale() == 1.0f) {
                EXPECT_FLOAT_EQ(label.usedFontSize(), 30)
                    << "the setting's default changes nothing";
                continue;
            }
            EXPECT_FLOAT_EQ(ui::Label::TextScale(), 1.5f) << "kept within 1.0 to 1.5";
            EXPECT_GE(label.usedFontSize(), k.wantAtLeast);
            EXPECT_LE(label.usedFontSize(), k.wantAtMost);
            // In the narrow cases the text must end up inside its box too, not just be smaller.
            if (k.width < 656) {
                EXPECT_LE(label.textSize().x, k.width + 0.5f);
            }
        }
    }
    ui::Label::SetTextScale(1.0f);
}

TEST(UiLabel, TextKeepsItsSizeInPointsAtEveryOutputScale) {
    Vector2 sizes[2];
    const int widths[2] = {720, 360};
    for (int i = 0; i < 2; ++i) {
        // Both sizes are 9:16, so there are no bars: 720 by 1280 draws at scale 1 and 360 by 640
        // at scale 0.5.
        Headless h(widths[i], widths[i] * 16 / 9);
        SceneObject& o = h.Node("Rich", 32, 32, 656, 200, false);
        auto& label = o.AddComponent<ui::Label>();
        label.SetText("Texto <size=48>grande</size> e <b>forte</b>");
        h.program.Frame();
        sizes[i] = label.textSize();
    }
    // Letters are not measured quite alike at different pixel sizes, so the results may differ a
    // little. Sizes left in pixels would differ by about half and fail.
    EXPECT_NEAR(sizes[0].x, sizes[1].x, 12);
    EXPECT_NEAR(sizes[0].y, sizes[1].y, 6);
}

TEST(UiInput, BackKeyAndPointerStateForTheFrame) {
    Headless h;
    engine::render::InputEvent esc;
    esc.kind = Kind::Key;
    esc.key = "Escape";
    h.program.Inject(esc);
    h.program.Frame();
    // The key counts for the frame that received it and is gone in the next, so it has to be read
    // during that frame.
    EXPECT_TRUE(ui::Input::GetBackKeyDown());
    h.program.Frame();
    EXPECT_FALSE(ui::Input::GetBackKeyDown());
    h.Pointer(Kind::PointerDown, {10, 10});
    EXPECT_TRUE(ui::Input::GetPointerDown());
    EXPECT_TRUE(ui::Input::GetPointer());
    EXPECT_EQ(ui::Input::acceleration(), (Vector3{0, 0, 0}));  // none on desktop
    // White is chosen on the strong blue and a dark colour on the pale one, so the choice follows
    // how light the background is.
    EXPECT_EQ(ui::ReadableTextOn(Color::FromHex(0x2F6FEB)), Color::White());
    EXPECT_EQ(ui::ReadableTextOn(Color::FromHex(0xB8C4DA)), Color::FromHex(0x1E2430));
    // The reading stays zero until a value is passed in here, and is then returned unchanged.
    ui::Input::SetAcceleration({0.1f, -0.2f, 0});
    EXPECT_EQ(ui::Input::acceleration(), (Vector3{0.1f, -0.2f, 0}));
}

}  // namespace
