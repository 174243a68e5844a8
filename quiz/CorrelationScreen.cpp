/*
 * Builds the concept question's page as a tree of nodes and hands back pointers to the parts a
 * caller needs. The builder lays out titles, answer places, hint, home places, labels, carrier and
 * submit from top-down constants, then wires them into the Correlation presenter added to the same
 * page. Each label combines a look, a glide and a Draggable on one node, and starts as a child of
 * its home place. The places do not know their labels yet: that link is made when Draggable::Init
 * runs, so the labels must be initialised before they are dragged.
 */
#include "quiz/CorrelationScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Palette.h"
#include "engine/ui/UINode.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/SubmitButton.h"
#include "widgets/TransformCurves.h"

namespace Quiz {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

namespace {

using engine::ui::palette::BORDER;
using engine::ui::palette::PRIMARY;
using engine::ui::palette::SECONDARY;
using engine::ui::palette::SURFACE;
using engine::ui::palette::TEXT;
using engine::ui::palette::WRONG;
const Color PLACE = Color::FromHex(0xEAF1FD);

// The page is laid out for a width of 720 and a height of 1280. WIDTH comes to 656 and COLUMN to
// 320, so the second column starts at 32 + 320 + 16 = 368 and ends at 688, one margin from the
// right edge.
constexpr float MARGIN = 32;
constexpr float WIDTH = 720 - 2 * MARGIN;
constexpr float GAP = 16;
constexpr float COLUMN = (WIDTH - GAP) / 2;
constexpr float CONTENT_Y = 160;
constexpr float TITLE_H = 144;
constexpr float PLACE_H = 112;
// The rows follow from one another: answers start at 160 + 144 + 16 = 320, the hint at 320 + 2 *
// 128 + 8 = 584 and the homes at 584 + 48 + 8 = 640. The second home row ends at 880, well above
// the submit at 1152, so a taller row shifts what lies below it.
constexpr float ANSWERS_Y = CONTENT_Y + TITLE_H + GAP;
constexpr float HINT_Y = ANSWERS_Y + 2 * (PLACE_H + GAP) + 8;
constexpr float HINT_H = 48;
constexpr float HOMES_Y = HINT_Y + HINT_H + 8;
constexpr float SUBMIT_H = 96;
constexpr float SUBMIT_Y = 1280 - MARGIN - SUBMIT_H;
// A label is 304 by 96 inside a place of 320 by 112, which leaves a rim of 8 on every side.
constexpr float LABEL_W = COLUMN - 16;
constexpr float LABEL_H = PLACE_H - 16;
constexpr float SYMBOL = 28;

// Serves both answer and home places, which differ only in position and fill. The dock leaves here
// with concept value 0 and no label on it.
DragDock& Place(SceneObject& parent, const std::string& name, float x, float y, Color fill) {
    SceneObject& o = ui::Node(parent, name, x, y, COLUMN, PLACE_H);
    auto& img = ui::Fill(o, fill, ui::Shape::RoundedRect, 24);
    img.outlineWidth = 2;
    img.outlineColor = BORDER;
    return o.AddComponent<DragDock>();
}

// The text component sits on the label's own node, not on the card, and starts empty; the caller
// fills it through the returned view.
LabelText& Title(SceneObject& parent, const std::string& name, float x) {
    SceneObject& card = ui::Node(parent, name, x, CONTENT_Y, COLUMN, TITLE_H);
    auto& fill = ui::Fill(card, PRIMARY, ui::Shape::RoundedRect, 24);
    fill.raycastTarget = false;
    // Concept texts of any length: wrapped, one size smaller and then cut with "…".
    auto& l = ui::Text(card, "Text", 16, 12, COLUMN - 32, TITLE_H - 24, "", 30, true, SURFACE,
                       engine::render::TextAlign::Center);
    l.minFontSize = 22;
    l.ellipsis = true;
    l.richText = false;
    auto& view = l.gameObject().AddComponent<LabelText>();
    view.label = &l;
    return view;
}

}  // namespace

// Any trigger other than exactly "Wrong" gives the normal look, so every property changed for the
// mark is also set back here. The name is stored even when no widget is bound.
void DraggableLook::SetTrigger(const std::string& trigger) {
    look_ = trigger;
    const bool wrong = trigger == "Wrong";
    if (fill) {
        fill->color = wrong ? WRONG : SURFACE;
        fill->outlineWidth = wrong ? 0 : 2;
    }
    if (label) {
        label->color = wrong ? SURFACE : TEXT;
    }
    if (symbol) {
        symbol->SetText(wrong ? "\u2715" : "");
    }
}

CorrelationScreen BuildCorrelationScreen(SceneObject& parent, ui::Canvas* canvas,
                                         const CorrelationTexts& texts) {
    CorrelationScreen s;
    SceneObject& page = parent.CreateChild("Correlation");
    page.AddComponent<ui::UINode>().Stretch();
    page.SetActive(false);
    s.page = &page;

    s.conceptA = &Title(page, "ConceptA", MARGIN);
    s.conceptB = &Title(page, "ConceptB", MARGIN + COLUMN + GAP);
    // The answer places, two under each concept.
    const char* answerNames[4] = {"A1", "A2", "B1", "B2"};
    for (int i = 0; i < 4; ++i) {
        // NOLINTNEXTLINE(bugprone-integer-division): the column of a two-row grid
        const float x = MARGIN + static_cast<float>(i / 2) * (COLUMN + GAP);
        const float y = ANSWERS_Y + static_cast<float>(i % 2) * (PLACE_H + GAP);
        s.answers.push_back(&Place(page, answerNames[i], x, y, PLACE));
    }
    auto& hint = ui::Text(page, "Hint", MARGIN, HINT_Y, WIDTH, HINT_H, texts.hint, 24, false,
                          SECONDARY, engine::render::TextAlign::Center);
    hint.minFontSize = 20;
    hint.raycastTarget = false;
    // The home places, a 2 × 2 grid.
    for (int i = 0; i < 4; ++i) {
        // Rows fill first here, unlike the answers: Home2 is at x = 368, y = 640 and Home3 at x =
        // 32, y = 768.
        const float x = MARGIN + static_cast<float>(i % 2) * (COLUMN + GAP);
        // NOLINTNEXTLINE(bugprone-integer-division): the row of a two-column grid
        const float y = HOMES_Y + static_cast<float>(i / 2) * (PLACE_H + GAP);
        s.homes.push_back(&Place(page, "Home" + std::to_string(i + 1), x, y, BORDER));
    }

    s.presenter = &page.AddComponent<Correlation>();
    s.presenter->canvas = canvas;
    s.presenter->areaAName = s.conceptA;
    s.presenter->areaBName = s.conceptB;
    // The presenter's drop list holds eight places, homes before answers, while docksResponse gets
    // the four answers alone.
    s.presenter->docks = s.homes;
    s.presenter->docks.insert(s.presenter->docks.end(), s.answers.begin(), s.answers.end());
    s.presenter->docksResponse = s.answers;

    // Each label starts on its home place; the carrier is drawn over everything.
    for (std::size_t i = 0; i < 4; ++i) {
        // The label is a child of its place, so 8, 8 is measured inside the place and centres it
        // there.
        SceneObject& o = ui::Node(s.homes[i]->gameObject(), "Label" + std::to_string(i + 1), 8, 8,
                                  LABEL_W, LABEL_H);
        auto& fill = ui::Fill(o, SURFACE, ui::Shape::RoundedRect, 24);
        fill.outlineWidth = 2;
        fill.outlineColor = BORDER;
        fill.raycastTarget = true;  // takes the press that starts a drag
        // The text keeps the label's middle; the cross sits in the corner when marked.
        auto& l = ui::Text(o, "Text", 24, 8, LABEL_W - 48, LABEL_H - 16, "", 26, false, TEXT,
                           engine::render::TextAlign::Center);
        l.minFontSize = 20;
        l.ellipsis = true;
        l.richText = false;
        l.raycastTarget = false;
        auto& text = l.gameObject().AddComponent<LabelText>();
        text.label = &l;
        auto& symbol = ui::Text(o, "Symbol", LABEL_W - SYMBOL - 4, 4, SYMBOL, SYMBOL, "", 22, true,
                                SURFACE, engine::render::TextAlign::Center);
        symbol.wrap = false;
        symbol.raycastTarget = false;
        auto& look = o.AddComponent<DraggableLook>();
        look.fill = &fill;
        look.label = &l;
        look.symbol = &symbol;
        auto& glide = o.AddComponent<UI::PositionCA>();
        glide.curve = engine::AnimationCurve::EaseOut(0, 0, 0.5f, 1);
        // The curve's last frame may stop short of its end; the glide ends on the place.
        ui::UINode* node = o.GetComponent<ui::UINode>();
        glide.OnComplete = DelegateGeneric<float>([node](float) {
            node->SetLocalPosition({0, 0, 0});
        });
        auto& label = o.AddComponent<Draggable>();
        label.text = &text;
        label.animator = &look;
        label.curveAnimation = &glide;
        // This only names the home; the current place stays null until Init or Configure moves the
        // label in.
        label.initialDragDock = s.homes[i];
        s.labels.push_back(&label);
        s.looks.push_back(&look);
        s.labelTexts.push_back(&text);
        s.presenter->draggabes.push_back(&label);
    }
    // The submit is added after the carrier, so creation order alone does not keep a dragged label
    // on top; OnBeginDrag moves the carrier last each time.
    SceneObject& carrier = ui::Node(page, "Carrier", 0, 0, 1, 1);
    s.presenter->transferAra = carrier.GetComponent<ui::UINode>();

    s.submit = &BuildSubmitButton(page, texts.submit, MARGIN, SUBMIT_Y, WIDTH, SUBMIT_H);
    // The listener copies this pointer because `s` is a local that is returned; a reference to it
    // would not outlive the call.
    Correlation* presenter = s.presenter;
    s.submit->onClick.AddListener([presenter] { presenter->OnButtonSubmit(); });
    return s;
}

}  // namespace Quiz
