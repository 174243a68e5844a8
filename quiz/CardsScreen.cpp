/*
 * Builds the cards question's page and keeps each card's look in step with its toggle.
 * BuildCardsScreen makes the page, and CardSlot fills each cell, binding picture, name, toggle
 * look and wrong-answer mark to a CardIten that the Cards presenter then lists. A change of the
 * toggle reaches ShowState through onValueChanged, and the submit button calls the presenter's
 * OnClickSubmit. The returned struct holds plain pointers into the built scene, so it is usable
 * only while those objects exist.
 */
#include "quiz/CardsScreen.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Palette.h"
#include "engine/ui/UINode.h"
#include "quiz/CardsSlots.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/SubmitButton.h"
#include "widgets/UIAnimatorControl.h"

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

// The layout assumes a page 720 wide and 1280 high. WIDTH is 656, so a card is (656 - 16) / 2 =
// 320 square. The grid starts at 160 + 200 + 16 = 376 and is 656 high, so it ends at 1032, 120
// above the submit button at 1152.
constexpr float MARGIN = 32;
constexpr float WIDTH = 720 - 2 * MARGIN;
constexpr float CONTENT_Y = 160;
constexpr float QUESTION_H = 200;
constexpr float GAP = 16;
constexpr float CARD = (WIDTH - GAP) / 2;
constexpr float GRID_Y = CONTENT_Y + QUESTION_H + GAP;
constexpr float SUBMIT_H = 96;
constexpr float SUBMIT_Y = 1280 - MARGIN - SUBMIT_H;
constexpr float MARK = 64;

// The wrong-answer mark fades in and out through the state machine's bool "Show".
std::shared_ptr<engine::anim::AnimatorController> FeedbackController() {
    auto c = std::make_shared<engine::anim::AnimatorController>();
    c->AddParameter("Show", engine::anim::ParameterType::Bool);
    auto& hidden = c->AddState("Hidden", 0.2f);
    hidden.alpha = 0;
    auto& shown = c->AddState("Shown", 0.25f);
    shown.alpha = 1;
    // Each transition waits for the opposite value, so setting Show to the value it already has
    // starts no new fade.
    c->AddTransition("Hidden", "Shown").WhenBool("Show", true);
    c->AddTransition("Shown", "Hidden").WhenBool("Show", false);
    c->SetEntryState("Hidden");
    return c;
}

CardIten& CardSlot(SceneObject& grid, int i, const CardsTexts& texts, CardsScreen& s) {
    // Slots fill row by row: i = 3 is column 1, row 1, at (336, 336) within the grid.
    const float x = static_cast<float>(i % 2) * (CARD + GAP);
    // NOLINTNEXTLINE(bugprone-integer-division): the row of a two-column grid
    const float y = static_cast<float>(i / 2) * (CARD + GAP);
    SceneObject& o = ui::Node(grid, "Card" + std::to_string(i + 1), x, y, CARD, CARD);
    auto& frame = ui::Fill(o, SURFACE, ui::Shape::RoundedRect, 24);
    frame.outlineWidth = 2;
    frame.outlineColor = BORDER;
    // The frame takes the presses for the whole card. The picture and the labels laid over it have
    // raycastTarget off so that they don't catch them first.
    frame.raycastTarget = true;
    auto& control = o.AddComponent<ui::Toggle>();
    control.colorTransition = false;  // the frame follows the selection, not the press
    control.SetTargetGraphic(&frame);

    // The picture, kept at its aspect inside the card; a sentence while there is none.
    const float inset = 16;
    SceneObject& photo = ui::Node(o, "Picture", inset, inset, CARD - 2 * inset, CARD - 2 * inset);
    auto& fitter = photo.AddComponent<ui::AspectRatioFitter>();
    fitter.mode = ui::AspectRatioFitter::Mode::FitInParent;
    auto& raw = photo.AddComponent<ui::RawImage>();
    raw.raycastTarget = false;
    // Starts hidden with the "Empty" label visible; PictureFrame::ShowPicture swaps the two once
    // there is a picture.
    photo.SetActive(false);
    auto& empty =
        ui::Text(o, "Empty", inset, inset, CARD - 2 * inset, CARD - 2 * inset, texts.pictureMissing,
                 24, false, SECONDARY, engine::render::TextAlign::Center);
    empty.raycastTarget = false;
    auto& picture = o.AddComponent<PictureFrame>();
    picture.raw = &raw;
    picture.aspect = &fitter;
    picture.emptyLabel = &empty;

    auto& name = ui::Text(o, "Name", inset, CARD - 56, CARD - 2 * inset, 40, "", 24, false, TEXT,
                          engine::render::TextAlign::Center);
    name.raycastTarget = false;
    name.gameObject().SetActive(false);

    // The check mark, in a blue disc at the top right.
    SceneObject& holder = ui::Node(o, "CheckHolder", CARD - MARK - 12, 12, MARK, MARK);
    // Two nodes keep two switches apart: the toggle owns the disc as its check mark, while
    // SetCheckmarkAllowed turns the holder on or off, so neither overwrites the other's state.
    SceneObject& check = ui::Node(holder, "Check", 0, 0, MARK, MARK);
    ui::Fill(check, PRIMARY, ui::Shape::Circle);
    auto& tick = ui::Text(check, "Symbol", 0, 0, MARK, MARK, "\u2713", 36, true, SURFACE,
                          engine::render::TextAlign::Center);
    tick.wrap = false;
    tick.raycastTarget = false;
    control.checkmark = check.GetComponent<ui::Image>();

    // The wrong-answer mark: a red frame and a cross, so it never rests on colour alone.
    SceneObject& mark = ui::Node(o, "Feedback", 0, 0, CARD, CARD);
    // Matches the Hidden state's alpha, so the mark is already invisible before the animator has
    // run.
    mark.GetComponent<ui::UINode>()->groupAlpha = 0;
    // The fill is fully transparent, so only the red outline shows and the picture stays visible
    // through it.
    auto& ring = ui::Fill(mark, Color{0, 0, 0, 0}, ui::Shape::RoundedRect, 24);
    ring.outlineWidth = 6;
    ring.outlineColor = WRONG;
    // Takes the same corner as the check mark, 320 - 64 - 12 = 244 across and 12 down, so both
    // signs appear in one place.
    SceneObject& cross = ui::Node(mark, "Cross", CARD - MARK - 12, 12, MARK, MARK);
    ui::Fill(cross, WRONG, ui::Shape::Circle);
    auto& x_ = ui::Text(cross, "Symbol", 0, 0, MARK, MARK, "\u2715", 34, true, SURFACE,
                        engine::render::TextAlign::Center);
    x_.wrap = false;
    x_.raycastTarget = false;
    auto& animator = mark.AddComponent<engine::anim::Animator>();
    animator.SetController(FeedbackController());
    auto& feedback = mark.AddComponent<UI::UIAnimatorControl>();
    feedback.animator = &animator;

    auto& look = o.AddComponent<CardToggleLook>();
    look.control = &control;
    look.frame = &frame;
    look.checkHolder = &holder;
    // The listener needs a pointer: capturing `look` by value would copy the component.
    CardToggleLook* lookPtr = &look;
    control.onValueChanged.AddListener([lookPtr](bool on) { lookPtr->ShowState(on); });

    auto& slot = o.AddComponent<CardIten>();
    slot.image = &picture;
    slot.cardName = &name.gameObject();
    slot.toggle = &look;
    slot.feedback = &feedback;
    slot.decoder = std::make_shared<RenderPictureDecoder>();
    // Pushed together once per slot, so index i in toggles and pictures means the same card as
    // index i in slots.
    s.toggles.push_back(&look);
    s.pictures.push_back(&picture);
    return slot;
}

}  // namespace

// Updates the frame directly as well as through the listener, so the frame is right even if
// SetIsOn raises no event. ShowState gives the same result when called twice.
void CardToggleLook::SetOn(bool on) {
    if (control) {
        control->SetIsOn(on);
    }
    ShowState(on);
}

// Without a control the card counts as off.
bool CardToggleLook::IsOn() const {
    return control && control->isOn();
}

void CardToggleLook::SetCheckmarkAllowed(bool allowed) {
    if (checkHolder) {
        checkHolder->SetActive(allowed);
    }
}

void CardToggleLook::SetInteractable(bool interactable) {
    if (control) {
        control->SetInteractable(interactable);
    }
}

// The outline grows from 2 to 6 as well as changing colour, so the selection can be told without
// the colour.
void CardToggleLook::ShowState(bool on) {
    if (frame) {
        frame->outlineColor = on ? PRIMARY : BORDER;
        frame->outlineWidth = on ? 6 : 2;
    }
}

CardsScreen BuildCardsScreen(SceneObject& parent, const CardsTexts& texts) {
    CardsScreen s;
    SceneObject& page = parent.CreateChild("Cards");
    page.AddComponent<ui::UINode>().Stretch();
    page.SetActive(false);
    s.page = &page;

    SceneObject& card = ui::Node(page, "Card", MARGIN, CONTENT_Y, WIDTH, QUESTION_H);
    auto& fill = ui::Fill(card, SURFACE, ui::Shape::RoundedRect, 24);
    fill.outlineWidth = 2;
    fill.outlineColor = BORDER;
    auto& l = ui::Text(card, "Question", 32, 24, WIDTH - 64, QUESTION_H - 48, "", 36, true, TEXT,
                       engine::render::TextAlign::Center);
    l.minFontSize = 26;
    l.ellipsis = true;
    // Off so that markup-like characters in a question are shown as written.
    l.richText = false;
    s.questionText = &l.gameObject().AddComponent<LabelText>();
    s.questionText->label = &l;

    s.presenter = &page.AddComponent<Cards>();
    s.presenter->question = s.questionText;
    SceneObject& grid = ui::Node(page, "Grid", MARGIN, GRID_Y, WIDTH, 2 * CARD + GAP);
    // cardItens gets the slots in the same order as s.slots, so an index means the same card to
    // the presenter and to users of the struct.
    for (std::size_t i = 0; i < CARD_SLOTS; ++i) {
        CardIten& slot = CardSlot(grid, static_cast<int>(i), texts, s);
        s.slots.push_back(&slot);
        s.presenter->cardItens.push_back(&slot);
    }

    s.submit = &BuildSubmitButton(page, texts.submit, MARGIN, SUBMIT_Y, WIDTH, SUBMIT_H);
    // Copied out because `s` is a local: a listener that referred to it would outlive it.
    Cards* presenter = s.presenter;
    s.submit->onClick.AddListener([presenter] { presenter->OnClickSubmit(); });
    return s;
}

}  // namespace Quiz
