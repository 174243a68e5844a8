/*
 * Builds the play screen and draws its answers, pictures, timer ring and counter. BuildPlayScreen
 * composes an inactive tree with a top bar, a page for each kind of question and the session
 * components, wires them, and switches the root on last. A press goes from the Button to
 * QuestionButton::Press, while SetTrigger turns a trigger name into an answer's colours and sign.
 * TimerRing and QuestionCounter subscribe in OnEnable and let go in OnDisable, and they skip null
 * sources, so their fields must be set before the root is activated.
 */
#include "quiz/ChoiceScreens.h"

#include <algorithm>
#include <cmath>

#include "effects/PageGradients.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Palette.h"
#include "engine/ui/UINode.h"
#include "quiz/CardsCorrelationWiring.h"

namespace Quiz {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

namespace {

using engine::ui::palette::BORDER;
using engine::ui::palette::CORRECT;
using engine::ui::palette::PAGE;
using engine::ui::palette::POINTS;
using engine::ui::palette::PRIMARY;
using engine::ui::palette::SECONDARY;
using engine::ui::palette::SURFACE;
using engine::ui::palette::TEXT;
using engine::ui::palette::WRONG;

// WIDTH comes to 656, and two tiles with a gap of 16 between them give TILE_W = 320.
constexpr float CANVAS_W = 720;
constexpr float MARGIN = 32;
constexpr float WIDTH = CANVAS_W - 2 * MARGIN;
constexpr float CARD_PAD = 32;
constexpr float TOP_BAR_Y = 32;
constexpr float TOP_BAR_H = 96;
constexpr float CONTENT_Y = 160;
constexpr float ANSWER_H = 104;
constexpr float ANSWER_GAP = 16;
constexpr float SYMBOL = 56;
constexpr float TILE_W = (WIDTH - ANSWER_GAP) / 2;
constexpr float TILE_H = 240;
// The type sizes of the look: heading and body.
constexpr float HEADING = 36;
constexpr float BODY = 30;

using ui::Fill;
using ui::Node;
using ui::Text;

// A white card with the software renderer's 2-point border.
SceneObject& Card(SceneObject& parent, const std::string& name, float y, float h) {
    SceneObject& card = Node(parent, name, MARGIN, y, WIDTH, h);
    auto& img = Fill(card, SURFACE, ui::Shape::RoundedRect, 24);
    img.outlineWidth = 2;
    img.outlineColor = BORDER;
    return card;
}

// The question text: heading size, wrapped in its card, smaller in steps before it
// overflows, never below 26.
LabelText& QuestionText(SceneObject& card, float h, float pad = CARD_PAD) {
    // The padding applies on all four sides: a card 352 high with the default 32 leaves a text
    // area of 592 by 288.
    auto& l = Text(card, "Question", pad, pad, WIDTH - 2 * pad, h - 2 * pad, "", HEADING, true,
                   TEXT, engine::render::TextAlign::Center);
    l.minFontSize = 26;
    l.richText = false;
    auto& view = l.gameObject().AddComponent<LabelText>();
    view.label = &l;
    return view;
}

// The card-and-border fill of an answer, which takes the presses.
ui::Button& AnswerControl(SceneObject& o, ui::Image*& fillOut) {
    auto& fill = Fill(o, SURFACE, ui::Shape::RoundedRect, 24);
    fill.outlineWidth = 2;
    fill.outlineColor = BORDER;
    // The fill is the surface that receives the press for the whole answer, and it is also what
    // SetTrigger recolours.
    fill.raycastTarget = true;
    auto& control = o.AddComponent<ui::Button>();
    control.colorTransition = false;  // the look follows the answer, not the press
    control.SetTargetGraphic(&fill);
    // Handed back through the reference because Bind needs the image as well as the button.
    fillOut = &fill;
    return control;
}

// The white mark that tells right from wrong without the colour.
ui::Label& FeedbackMark(SceneObject& parent, float x, float y) {
    // Made without text, so nothing shows until SetTrigger writes a sign into it.
    SceneObject& mark = Node(parent, "Symbol", x, y, SYMBOL, SYMBOL);
    auto& symbol = mark.AddComponent<ui::Label>();
    symbol.fontSize = 40;
    symbol.bold = true;
    symbol.wrap = false;
    symbol.richText = false;
    symbol.align = engine::render::TextAlign::Center;
    symbol.color = SURFACE;
    return symbol;
}

// Joins the parts of one answer. AnswerButtonLook gets the visible pieces, QuestionButton gets the
// look as its button, and the control's click is forwarded to Press. The new QuestionButton is
// also written to the caller's pointer, which is how the presenter comes to hold it.
AnswerButtonLook& Bind(SceneObject& o, ui::Button& control, ui::Image& fill, ui::Label& label,
                       ui::Label& symbol, QuestionButton*& questionButton) {
    auto& look = o.AddComponent<AnswerButtonLook>();
    look.control = &control;
    look.fill = &fill;
    look.label = &label;
    look.symbol = &symbol;
    questionButton = &o.AddComponent<QuestionButton>();
    questionButton->button = &look;
    // The listener keeps the pointer's value, not the caller's variable, which may be a loop local
    // that is gone by the time of the press.
    QuestionButton* qb = questionButton;
    control.onClick.AddListener([qb] { qb->Press(); });
    return look;
}

AnswerButtonLook& AnswerButton(SceneObject& parent, const std::string& name, float y,
                               QuestionButton*& questionButton) {
    SceneObject& o = Node(parent, name, MARGIN, y, WIDTH, ANSWER_H);
    ui::Image* fill = nullptr;
    ui::Button& control = AnswerControl(o, fill);
    // The label stops short of the mark: it runs from 32 to 552, and the mark starts at 656 - 32 -
    // 56 = 568, so a long answer never runs under the sign.
    auto& label = Text(o, "Label", CARD_PAD, 0, WIDTH - 2 * CARD_PAD - SYMBOL - 16, ANSWER_H, "",
                       BODY, false, TEXT);
    label.minFontSize = 26;
    label.richText = false;
    ui::Label& symbol = FeedbackMark(o, WIDTH - CARD_PAD - SYMBOL, (ANSWER_H - SYMBOL) / 2);
    return Bind(o, control, *fill, label, symbol, questionButton);
}

// A true/false answer: a large tile with its mark above its word, side by side with the
// other one, so the two choices read at a glance.
AnswerButtonLook& TrueFalseTile(SceneObject& parent, const std::string& name, float x, float y,
                                const std::string& glyphText, QuestionButton*& questionButton) {
    SceneObject& o = Node(parent, name, x, y, TILE_W, TILE_H);
    ui::Image* fill = nullptr;
    ui::Button& control = AnswerControl(o, fill);
    // The glyph takes 40 to 152 and the word below it 160 to 224, inside the tile's 240. The
    // feedback mark goes to the top right corner, at x = 248.
    auto& glyph = Text(o, "Glyph", 0, 40, TILE_W, 112, glyphText, 96, true, PRIMARY,
                       engine::render::TextAlign::Center);
    glyph.wrap = false;
    glyph.richText = false;
    auto& label = Text(o, "Label", 16, 160, TILE_W - 32, 64, "", HEADING, true, TEXT,
                       engine::render::TextAlign::Center);
    label.wrap = false;
    label.minFontSize = 26;
    label.ellipsis = true;
    label.richText = false;
    ui::Label& symbol = FeedbackMark(o, TILE_W - 16 - SYMBOL, 16);
    AnswerButtonLook& look = Bind(o, control, *fill, label, symbol, questionButton);
    // Set only for tiles; a plain answer leaves it unset, which is why SetTrigger tests it.
    look.glyph = &glyph;
    return look;
}

// Answers are 120 apart from top to top. With top = 544 the fourth, i = 3, starts at 904 and ends
// at 1008.
float AnswerY(float top, int i) {
    return top + static_cast<float>(i) * (ANSWER_H + ANSWER_GAP);
}

}  // namespace

void LabelText::SetText(const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void AnswerButtonLook::SetLabel(const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Any name other than the right or wrong trigger gives the neutral look, so the same call also
// resets an answer for the next question. All values are worked out first and then applied to
// whichever parts are set.
void AnswerButtonLook::SetTrigger(const std::string& trigger) {
    look_ = trigger;
    Color background = SURFACE;
    Color ink = TEXT;
    float outline = 2;
    // Stays empty for the neutral look, which clears a sign left by an earlier answer.
    std::string mark;
    if (trigger == rightTrigger) {
        background = CORRECT;
        ink = SURFACE;
        outline = 0;
        mark = "\u2713";
    } else if (trigger == wrongTrigger) {
        background = WRONG;
        ink = SURFACE;
        outline = 0;
        mark = "\u2715";
    }
    if (fill) {
        fill->color = background;
        fill->outlineWidth = outline;
    }
    if (label) {
        label->color = ink;
    }
    if (glyph) {
        // The glyph is blue on the neutral surface and takes the surface colour on green or red,
        // where blue would be hard to read.
        glyph->color = background == SURFACE ? PRIMARY : SURFACE;
    }
    if (symbol) {
        symbol->SetText(mark);
    }
}

void AnswerButtonLook::SetInteractable(bool interactable) {
    if (control) {
        control->SetInteractable(interactable);
    }
}

// Size 0 stands for no picture, so a caller that divides by the height has to check it first.
int RenderDecodedPicture::Width() const {
    return picture ? picture->width() : 0;
}
int RenderDecodedPicture::Height() const {
    return picture ? picture->height() : 0;
}

std::shared_ptr<DecodedPicture> RenderPictureDecoder::Decode(
    const std::vector<std::uint8_t>& bytes) const {
    // An error page saved in place of a picture is common; it is told apart by its first
    // bytes, so the presenter's one warning is the only line about it.
    static constexpr std::uint8_t PNG[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::uint8_t JPEG[] = {0xFF, 0xD8, 0xFF};
    // The length is compared first, so std::equal never reads past the end of a short or empty
    // file.
    const bool png = bytes.size() >= sizeof PNG && std::equal(PNG, PNG + sizeof PNG, bytes.begin());
    const bool jpeg =
        bytes.size() >= sizeof JPEG && std::equal(JPEG, JPEG + sizeof JPEG, bytes.begin());
    if (!png && !jpeg) {
        return nullptr;
    }
    engine::render::Image image;
    // A file with the right first bytes can still fail to decode or come out empty; both end as
    // null, the same as an unknown format.
    if (!engine::render::DecodeImage(bytes, image, "question picture") || image.Empty()) {
        return nullptr;
    }
    auto shown = std::make_shared<engine::render::Picture>(std::move(image), "question picture");
    shown->ReleasePixelsAfterUpload();  // only drawn: held once, in its texture
    return std::make_shared<RenderDecodedPicture>(std::move(shown));
}

// A null pointer, a picture of another type and a RenderDecodedPicture with nothing in it all
// count as no picture. The cast of null gives null, so no separate test is needed.
void PictureFrame::ShowPicture(const std::shared_ptr<DecodedPicture>& picture) {
    auto* decoded = dynamic_cast<RenderDecodedPicture*>(picture.get());
    showing_ = decoded && decoded->picture;
    if (raw) {
        // The texture is dropped along with the picture, so the frame doesn't keep the previous
        // question's image in memory.
        raw->texture = showing_ ? decoded->picture : nullptr;
        raw->gameObject().SetActive(showing_);
    }
    if (emptyLabel) {
        emptyLabel->gameObject().SetActive(!showing_);
    }
}

void PictureFrame::SetAspectRatio(float ratio) {
    // Zero and negative ratios are ignored, as is NaN, for which the comparison is false; the
    // earlier ratio stays.
    if (aspect && ratio > 0) {
        aspect->aspectRatio = ratio;
    }
}

void RingArc::SetAmount(float amount) {
    // Clamped before the comparison, so going from 1.2 to 1.5 is no change and doesn't rebuild the
    // mesh.
    amount = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
    if (amount != amount_) {
        amount_ = amount;
        SetVerticesDirty();
    }
}

void RingArc::SetColor(Color c) {
    // The timer sends the colour with every progress value, so an unchanged one must not mark the
    // mesh dirty.
    if (!(c == color)) {
        color = c;
        SetVerticesDirty();
    }
}

// Draws the arc as spokes of four vertices each, joined to the spoke before by three bands of two
// triangles. The outer and inner bands fade to transparent to smooth the edges, and the middle one
// is solid.
void RingArc::OnPopulateMesh(ui::MeshBuilder& mesh, const engine::Rect& rect) {
    if (amount_ <= 0) {
        return;
    }
    constexpr float FEATHER = 0.75f;
    const engine::Vector2 c = rect.center();
    const float outer = std::min(rect.width, rect.height) * 0.5f;
    const float inner = std::max(outer - thickness, 0.0f);
    // Four circles: transparent outside, solid band, transparent inside.
    const float radii[4] = {outer, outer - FEATHER, inner + FEATHER, std::max(inner, 0.0f)};
    const float alphas[4] = {0, 1, 1, 0};
    // The step count follows the length of the arc: a quarter uses 24 steps and a full ring 96.
    // The minimum of 2 keeps a tiny remainder drawable.
    const int steps = std::max(2, static_cast<int>(std::ceil(amount_ * 96)));
    const float total = amount_ * 2 * 3.14159265f;
    for (int i = 0; i <= steps; ++i) {
        const float a = total * static_cast<float>(i) / static_cast<float>(steps);
        // Angle 0 points to negative y and grows towards positive x. With y running downwards, as
        // in the layout, the arc starts at the top and goes clockwise.
        const float dx = std::sin(a), dy = -std::cos(a);
        for (int k = 0; k < 4; ++k) {
            mesh.AddVertex({c.x + dx * radii[k], c.y + dy * radii[k]},
                           color.WithAlpha(color.a * alphas[k]));
        }
        // The first spoke has nothing before it to join. From then on, vertex k of spoke i has
        // index 4 * i + k, which relies on the builder being empty at the start.
        if (i > 0) {
            const int now = 4 * i, before = 4 * (i - 1);
            for (int k = 0; k < 3; ++k) {
                mesh.AddTriangle(before + k, now + k, now + k + 1);
                mesh.AddTriangle(before + k, now + k + 1, before + k + 1);
            }
        }
    }
}

// Each source is also read once right after subscribing, because ValueSet reports only later
// changes and the ring would otherwise show old values until the next one.
void TimerRing::OnEnable() {
    if (progress) {
        subscriptions_.Add(progress->ValueSet, Delegate<float>::Bind<&TimerRing::OnProgress>(this));
        OnProgress(progress->Value());
    }
    if (seconds) {
        subscriptions_.Add(seconds->ValueSet,
                           Delegate<std::int32_t>::Bind<&TimerRing::OnSeconds>(this));
        OnSeconds(seconds->Value());
    }
}

void TimerRing::OnDisable() {
    // Without this a disabled ring would still be called, and enabling it again would subscribe it
    // twice.
    subscriptions_.Clear();
}

void TimerRing::OnProgress(const float& value) {
    if (ring) {
        ring->SetAmount(value);
        // The colour switches once the share falls below WARNING_SHARE; a value exactly equal to
        // it still counts as normal.
        ring->SetColor(value < WARNING_SHARE ? POINTS : PRIMARY);
    }
}

void TimerRing::OnSeconds(const std::int32_t& value) {
    if (label) {
        // A countdown that has run below zero is shown as 0.
        label->SetText(std::to_string(value < 0 ? 0 : value));
    }
}

void QuestionCounter::OnEnable() {
    if (gameStart) {
        subscriptions_.Add(gameStart->Event, Delegate<>::Bind<&QuestionCounter::OnGameStart>(this));
    }
}

void QuestionCounter::OnDisable() {
    subscriptions_.Clear();
}

void QuestionCounter::OnGameStart() {
    // The total is the queue's size at the moment of the game start event, so the queue must be
    // filled by then. It is not read again, so questions taken out later don't lower it.
    total_ = core && core->questionsQueue ? static_cast<int>(core->questionsQueue->size()) : 0;
    shown_ = 0;
    Show();
}

void QuestionCounter::OnQuestionShown() {
    // Counts showings, whichever presenter raised onShow, so showing the same question twice
    // counts as two.
    ++shown_;
    Show();
}

void QuestionCounter::Show() {
    if (!label) {
        return;
    }
    // Works on a copy, so the placeholders in `format` are still there for the next update.
    std::string text = format;
    auto put = [&text](const std::string& key, int value) {
        // Replaces only the first occurrence of a key, and a format without the key is left alone.
        // With "{n}/{total}", 3 shown and a total of 10, the label reads "3/10".
        if (auto at = text.find(key); at != std::string::npos) {
            text.replace(at, key.size(), std::to_string(value));
        }
    };
    // Between the game start and the first question shown_ is 0, but the label already reads 1;
    // the first question then leaves it unchanged.
    put("{n}", shown_ < 1 ? 1 : shown_);
    put("{total}", total_);
    label->SetText(text);
}

// Only the pointers in the bundle are passed on, so Core uses the same assets as the ring and the
// counter.
void WireSession(Core& core, const PlayAssets& assets) {
    core.gameStart = assets.gameStart;
    core.gameResult = assets.gameResult;
    core.gameEnd = assets.gameEnd;
    core.noQuestions = assets.noQuestions;
    core.questionResult = assets.questionResult;
    core.quizProgression = assets.quizProgression;
    core.onResultHide = assets.onResultHide;
    core.questionListInit = assets.questionListInit;
    core.state = assets.state;
}

// The order matters: the presenters exist before they are wired, the counter exists before the
// cards and concepts receive it, and activation comes last. The result holds plain pointers into
// the scene, which is why it can be returned by value.
PlayScreen BuildPlayScreen(engine::World& world, const PlayAssets& assets, const PlayTexts& texts) {
    PlayScreen s;
    SceneObject& root = world.CreateObject("PlayScreen");
    root.SetActive(false);  // composed first, switched on once wired
    s.root = &root;
    s.canvas = &root.AddComponent<ui::Canvas>();
    SceneObject& page = root.CreateChild("Page");
    page.AddComponent<ui::UINode>().Stretch();
    effects::AddPageGradient(page, effects::PageTone::Plain, false);

    // Top bar: area name, question n of N, the timer ring.
    SceneObject& bar = Node(page, "TopBar", MARGIN, TOP_BAR_Y, WIDTH, TOP_BAR_H);
    s.areaName = &Text(bar, "Area", 0, 0, 176, TOP_BAR_H, texts.areaName, 24, true, SECONDARY);
    s.areaName->minFontSize = 20;
    s.areaName->ellipsis = true;
    // The counter sits in a pill in the middle of the screen.
    const float pillW = 264, pillH = 56;
    // Positions are relative to the bar, which itself starts at 32, hence the subtracted margin:
    // 360 - 32 - 132 = 196. On the screen the pill spans 228 to 492, centred on 360.
    SceneObject& pill = Node(bar, "CounterPill", CANVAS_W / 2 - MARGIN - pillW / 2,
                             (TOP_BAR_H - pillH) / 2, pillW, pillH);
    // A radius of half the height makes the ends full half circles.
    auto& pillFill = Fill(pill, SURFACE, ui::Shape::RoundedRect, pillH / 2);
    pillFill.outlineWidth = 2;
    pillFill.outlineColor = BORDER;
    auto& count = Text(pill, "Counter", 0, 0, pillW, pillH, "", 24, true, TEXT,
                       engine::render::TextAlign::Center);
    count.wrap = false;
    SceneObject& ringObj = Node(bar, "Timer", WIDTH - TOP_BAR_H, 0, TOP_BAR_H, TOP_BAR_H);
    auto& track = Fill(ringObj, BORDER, ui::Shape::Ring);
    track.ringThickness = 10;
    // The arc has the same size and thickness as the grey track beneath, so it covers the track
    // exactly and the track shows where time has run out.
    SceneObject& ringFill = Node(ringObj, "Fill", 0, 0, TOP_BAR_H, TOP_BAR_H);
    auto& ring = ringFill.AddComponent<RingArc>();
    ring.color = PRIMARY;
    ring.thickness = 10;
    ring.raycastTarget = false;
    auto& seconds = Text(ringObj, "Seconds", 0, 0, TOP_BAR_H, TOP_BAR_H, "", 30, true, TEXT,
                         engine::render::TextAlign::Center);
    seconds.wrap = false;
    s.ring = &ringObj.AddComponent<TimerRing>();
    s.ring->progress = assets.timer.progress;
    s.ring->seconds = assets.timer.seconds;
    s.ring->ring = &ring;
    s.ring->label = &seconds;

    // Session and countdown.
    s.core = &root.AddComponent<Core>();
    s.timer = &root.CreateChild("Timer").AddComponent<Timmer>();

    const float cardH = 352;
    // 160 + 352 + 32 = 544, shared by the true/false tiles and the plain multiple choice answers.
    const float answersTop = CONTENT_Y + cardH + 32;

    // True / false: the statement, then the two answers.
    SceneObject& tf = page.CreateChild("TrueFalse");
    tf.AddComponent<ui::UINode>().Stretch();
    tf.SetActive(false);
    SceneObject& tfCard = Card(tf, "Card", CONTENT_Y, cardH);
    s.trueFalseText = &QuestionText(tfCard, cardH);
    s.trueFalse = &tf.AddComponent<TrueFalse>();
    s.trueFalse->question = s.trueFalseText;
    // The presenter's own field is passed by reference, so Bind stores the new button straight
    // into the presenter.
    s.trueLook = &TrueFalseTile(tf, "True", MARGIN, answersTop, texts.trueGlyph,
                                s.trueFalse->questionButtonTrue);
    s.falseLook = &TrueFalseTile(tf, "False", MARGIN + TILE_W + ANSWER_GAP, answersTop,
                                 texts.falseGlyph, s.trueFalse->questionButtonFalse);
    s.trueLook->SetLabel(texts.trueLabel);
    s.falseLook->SetLabel(texts.falseLabel);

    // Multiple choice: the question, then up to four answers.
    SceneObject& ob = page.CreateChild("Objective");
    ob.AddComponent<ui::UINode>().Stretch();
    ob.SetActive(false);
    SceneObject& obCard = Card(ob, "Card", CONTENT_Y, cardH);
    s.objectiveText = &QuestionText(obCard, cardH);
    s.objective = &ob.AddComponent<Objective>();
    s.objective->question = s.objectiveText;
    for (int i = 0; i < PlayScreen::ANSWER_SLOTS; ++i) {
        QuestionButton* b = nullptr;
        s.objectiveLooks.push_back(
            &AnswerButton(ob, "Answer" + std::to_string(i + 1), AnswerY(answersTop, i), b));
        // Pushed in the order of creation, since ConfigureAnswerSlots pairs button i with answer
        // i.
        s.objective->buttons.push_back(b);
    }

    // Multiple choice with a picture: the picture in its frame, the question, the answers.
    SceneObject& im = page.CreateChild("ImageObjective");
    im.AddComponent<ui::UINode>().Stretch();
    im.SetActive(false);
    // The picture, then its question at heading size, then four answers: all inside the page.
    const float frameH = 352;
    SceneObject& frame = Node(im, "Frame", MARGIN, CONTENT_Y, WIDTH, frameH);
    Fill(frame, BORDER, ui::Shape::RoundedRect, 24);
    SceneObject& photo = Node(frame, "Picture", 0, 0, WIDTH, frameH);
    // Replaces the size given above with an inset of 8 on each side, leaving 640 by 336, the same
    // as the inner node's WIDTH - 16 by frameH - 16.
    photo.GetComponent<ui::UINode>()->Stretch(8, 8, 8, 8);
    SceneObject& photoInner = Node(photo, "Image", 0, 0, WIDTH - 16, frameH - 16);
    auto& fitter = photoInner.AddComponent<ui::AspectRatioFitter>();
    fitter.mode = ui::AspectRatioFitter::Mode::FitInParent;
    // A starting shape until PictureFrame::SetAspectRatio supplies the picture's own.
    fitter.aspectRatio = 16.0f / 9.0f;
    auto& raw = photoInner.AddComponent<ui::RawImage>();
    raw.raycastTarget = false;
    photoInner.SetActive(false);
    auto& empty = Text(frame, "Empty", 0, 0, WIDTH, frameH, texts.pictureMissing, 24, false,
                       SECONDARY, engine::render::TextAlign::Center);
    s.picture = &frame.AddComponent<PictureFrame>();
    s.picture->emptyLabel = &empty;
    s.picture->raw = &raw;
    s.picture->aspect = &fitter;
    // The card starts at 528 and the answers at 528 + 200 + 16 = 744. Four answers and three gaps
    // take 464, so the last one ends at 1208, within a height of 1280. Enlarging the frame or the
    // card pushes the answers down by as much.
    const float imCardY = CONTENT_Y + frameH + 16;
    const float imCardH = 200;
    SceneObject& imCard = Card(im, "Card", imCardY, imCardH);
    s.imageText = &QuestionText(imCard, imCardH, 24);
    s.imageObjective = &im.AddComponent<ImageObjective>();
    s.imageObjective->question = s.imageText;
    s.imageObjective->image = s.picture;
    s.imageObjective->decoder = std::make_shared<RenderPictureDecoder>();
    const float imAnswersTop = imCardY + imCardH + 16;
    for (int i = 0; i < PlayScreen::ANSWER_SLOTS; ++i) {
        QuestionButton* b = nullptr;
        s.imageLooks.push_back(
            &AnswerButton(im, "Answer" + std::to_string(i + 1), AnswerY(imAnswersTop, i), b));
        s.imageObjective->buttons.push_back(b);
    }

    // Wiring, as the editor would have it.
    WireTimer(*s.timer, assets.timer);
    WireChoicePresenters(*s.core, s.trueFalse, s.objective, s.imageObjective, assets.timer);
    WireSession(*s.core, assets);

    // gameStart has to be set while the root is still inactive, because OnEnable subscribes only
    // if it finds it.
    s.counter = &bar.AddComponent<QuestionCounter>();
    s.counter->core = s.core;
    s.counter->gameStart = assets.gameStart;
    s.counter->label = &count;
    s.counter->format = texts.counterFormat;
    QuestionCounter* counter = s.counter;
    // The casts give the three presenters one type for the list. They were all created above, so
    // no null test is needed here.
    for (QuestionBaseUI* p :
         {static_cast<QuestionBaseUI*>(s.trueFalse), static_cast<QuestionBaseUI*>(s.objective),
          static_cast<QuestionBaseUI*>(s.imageObjective)}) {
        p->onShow.AddListener([counter] { counter->OnQuestionShown(); });
    }

    // The questions answered by arranging: picture cards and concepts.
    s.cards = BuildCardsScreen(page, {texts.submitLabel, texts.pictureMissing});
    s.correlation = BuildCorrelationScreen(page, s.canvas, {texts.submitLabel, texts.conceptHint});
    WireCardsAndCorrelation(*s.core, s.cards.presenter, s.correlation.presenter, assets.timer,
                            counter);

    // The question pages were added after the bar; moving it to the end puts it behind none of
    // them in sibling order.
    bar.GetComponent<ui::UINode>()->SetAsLastSibling();
    // The question pages keep their own inactive state, so this brings up the bar and the session
    // without showing a question.
    root.SetActive(true);
    return s;
}

}  // namespace Quiz
