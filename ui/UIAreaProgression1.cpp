#include "ui/UIAreaProgression1.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace UI {

namespace {

// How far the spot's look reaches from its centre while it is chosen (canvas points):
// its objects below, the pointer above, with a little air.
constexpr float SPOT_BELOW = 56 + 8;
constexpr float SPOT_ABOVE = 56 + 80 + 8;

// A handle that does not own the spot: spots live as long as the store's objects.
std::shared_ptr<GameData::ItenOption> Handle(GameData::ItenOption* option) {
    // Built with the aliasing constructor on an empty shared_ptr: get() returns the spot, but
    // there is no count behind it and nothing is deleted when the last copy goes.
    return std::shared_ptr<GameData::ItenOption>(std::shared_ptr<void>(), option);
}

// The quieter look of a way back: white with a blue edge and label.
void Quiet(Kit::ButtonParts& b) {
    b.button->normalColor = Kit::SURFACE;
    b.button->pressedColor = Kit::BORDER;
    b.fill->color = Kit::SURFACE;
    b.fill->outlineWidth = 2;
    b.fill->outlineColor = Kit::PRIMARY;
    b.label->color = Kit::PRIMARY;
}

}  // namespace

void UIAreaProgression1::OnEnable() {
    RequireWires("UIAreaProgression1", {{"itenOptionsIDDictionary", itenOptionsIDDictionary},
                                        {"currentStage", currentStage},
                                        {"itenOptionToShow", itenOptionToShow}});
    // Fetched once and then kept, so a dictionary published later under another handle isn't taken
    // up. While the handle is 0, the next opening tries again.
    if (!dictionary_ && itenOptionsIDDictionary && itenOptionsIDDictionary->Value() != 0) {
        dictionary_ = itenOptionsIDDictionary->Get<GameData::ItenOptionMap>();
    }
    // Drops the last opening's subscription first, so that a reopened screen doesn't hear one pick
    // twice.
    Release();
    const auto stage = currentStage ? currentStage->Value() : nullptr;
    if (stage && !stage->ID.empty() && dictionary_) {
        const auto it = dictionary_->find(stage->ID);
        if (it != dictionary_->end() && it->second) {
            option = it->second;
            optionSubs_.Add(option->OnSelectIndex,
                            [this](const int& index) { OnSelectedOption(index); });
            substate = SubState::Intro;
            if (cameraTarget) {
                cameraTarget->Value(option->GetCameraTarget());
            }
            if (pointerTarget) {
                pointerTarget->Value(option->transform);
            }
            ShowHint();
            return;
        }
    }
    // Having no stage, or one without an ID, is passed over quietly; only a named stage without a
    // usable spot is worth a warning.
    if (stage && !stage->ID.empty()) {
        engine::Log::Warning("Store: no spot named \"" + stage->ID +
                             "\" for the stage just played; nothing to furnish");
    }
    // Not from inside the state change that showed the screen: the flow it starts
    // changes the state again.
    substate = SubState::Outro;
    pendingComplete_ = FrameSkipper::Skip(
        [this] {
            // Cleared first, so that if onComplete hides the screen, OnDisable doesn't cancel the
            // callback that is running.
            pendingComplete_.reset();
            // A frame has passed, and the screen may already be on its way out.
            if (state == State::Intro || state == State::Showing) {
                onComplete.Invoke();
            }
        },
        1);
}

void UIAreaProgression1::OnDisable() {
    // The callback captures this and would otherwise complete a screen that is no longer enabled.
    if (pendingComplete_) {
        FrameSkipper::Cancel(pendingComplete_);
        pendingComplete_.reset();
    }
    Release();
}

void UIAreaProgression1::Release() {
    optionSubs_.Clear();
    option = nullptr;
}

// The submit button has two jobs, and its label has to match what OnClickSubmit does in the same
// substate: continue in Show, pick in the others.
void UIAreaProgression1::ShowHint() {
    if (!strings) {
        return;
    }
    const bool picked = substate == SubState::Show;
    if (hint) {
        hint->SetText(strings->Get(picked ? "store.doneHint" : "store.pickHint"));
    }
    if (submitLabel) {
        submitLabel->SetText(strings->Get(picked ? "store.continue" : "store.pick"));
    }
}

void UIAreaProgression1::OnClickSubmit() {
    switch (substate) {
        case SubState::Intro:
            if (option && itenOptionToShow) {
                // Changed before the spot is published, so that whatever reacts to Set already
                // finds the screen selecting, and a second click is ignored.
                substate = SubState::Selecting;
                itenOptionToShow->Set(Handle(option));
            }
            break;
        case SubState::Show:
            Complete();
            break;
        case SubState::Selecting:
        // While selecting, the choice belongs to the overlay; in the outro the screen has already
        // completed.
        case SubState::Outro:
            break;
    }
}

void UIAreaProgression1::OnSelectedOption(int index) {
    // One pick per opening: the spot's event may come again (a stray second click).
    if (substate != SubState::Selecting && substate != SubState::Intro) {
        return;
    }
    if (const auto stage = currentStage ? currentStage->Value() : nullptr) {
        // The stage stores 0 or 1, and an index other than 1 counts as 0.
        stage->SetItenChoice(static_cast<std::uint8_t>(index == 1 ? 1 : 0));
    }
    if (pointerTarget) {
        pointerTarget->Value(nullptr);
    }
    substate = SubState::Show;
    ShowHint();
    onPicked.Invoke();
}

// Serves the page's back button, the selector's own, and the back key. It leaves the screen
// altogether; from the selector it doesn't return to the hint first.
void UIAreaProgression1::OnClickBack() {
    if (substate == SubState::Outro || (state != State::Intro && state != State::Showing)) {
        return;
    }
    // After a pick there is nothing to undo, so going back then just completes and the choice
    // stays.
    if (substate != SubState::Show && option) {
        // Does nothing if the selector isn't open, as when going back from the intro.
        if (selector) {
            selector->Close();
        }
        // No pick: the spot shows the choice it already had.
        const auto stage = currentStage ? currentStage->Value() : nullptr;
        // With no stage to ask, the first object is used.
        option->SelectOptionStatitc(stage ? stage->ItenChoice() : 0);
        if (pointerTarget) {
            pointerTarget->Value(nullptr);
        }
    }
    Complete();
}

// Outro is set before onComplete is raised, so that a further click on submit or back can't
// complete the screen twice. The spot is let go first too, since listeners may change the screen.
void UIAreaProgression1::Complete() {
    substate = SubState::Outro;
    Release();
    onComplete.Invoke();
}

bool UIAreaProgression1::PopUpTakesTheBackKey() const {
    // Whichever of the two updates runs first this frame, a pop-up that showed at the
    // end of the last one keeps the key.
    return UIChoicePopUp::showing || popUpWasShowing_ || (messagePopUp && messagePopUp->showing);
}

void UIAreaProgression1::Update() {
    UIBase::Update();
    if ((state == State::Intro || state == State::Showing) && !PopUpTakesTheBackKey() &&
        engine::ui::Input::GetBackKeyDown()) {
        OnClickBack();
    }
}

// Kept for the next Update. If the pop-up's own update runs first and closes it on the back key,
// showing is already false, and without this the same key press would leave the screen as well.
void UIAreaProgression1::LateUpdate() {
    popUpWasShowing_ = messagePopUp && messagePopUp->showing;
}

// To be called once the fields are set; the builder below leaves that to its caller. The
// subscription is made here and not on enabling, because the overlay may be this very object,
// which stays inactive until a spot arrives.
void UIItenSelector::Init() {
    if (!overlay) {
        overlay = &gameObject();
    }
    overlay->SetActive(false);
    // Calling Init again hides the overlay but doesn't subscribe a second time.
    if (subs_.Empty()) {
        subs_.AddIf(itenOptionVar, &IntPtrVar::ValueSet,
                    [this](const std::intptr_t& handle) { OnOption(handle); });
    }
}

void UIItenSelector::OnDestroy() {
    subs_.Clear();
    // The store's objects may be gone already: nothing of theirs is touched.
    spread_[0] = spread_[1] = nullptr;
    raised_ = nullptr;
    if (autoPick_) {
        FrameSkipper::Cancel(autoPick_);
    }
    if (pendingHide_) {
        Invoker::Cancel(pendingHide_);
    }
}

void UIItenSelector::OnOption(const std::intptr_t& handle) {
    if (handle == 0 || !itenOptionVar) {
        return;
    }
    auto chosen = itenOptionVar->Get<GameData::ItenOption>();
    if (!chosen) {
        return;
    }
    if (pendingHide_) {
        Invoker::Cancel(pendingHide_);
        pendingHide_.reset();
    }
    if (autoPick_) {
        FrameSkipper::Cancel(autoPick_);
        autoPick_.reset();
    }
    option = chosen.get();
    option->ActivateAll();
    if (option01) {
        option01->Value(option->option01);
    }
    if (option02) {
        option02->Value(option->option02);
    }
    if (overlay) {
        overlay->SetActive(true);
    }
    open_ = true;
    if (option->option01 && option->option02) {
        Spread();
        FollowObjects();
        onIntro.Invoke();
        return;
    }
    // A spot with one object picks it by itself, once the overlay has settled.
    const int only = option->option01 ? 0 : 1;
    autoPick_ = FrameSkipper::Skip(
        [this, only] {
            autoPick_.reset();
            ClickOption(only);
        },
        2);
}

void UIItenSelector::ClickOption(int index) {
    if (!open_ || !option) {
        return;
    }
    open_ = false;
    if (autoPick_) {
        FrameSkipper::Cancel(autoPick_);
        autoPick_.reset();
    }
    // The pick stands in the spot's own box.
    Gather();
    FollowObjects();
    option->SelectOption(index);
    onOutro.Invoke();
    pendingHide_ = Invoker::Delayed(Invokable([this] {
                                        pendingHide_.reset();
                                        Hide();
                                    }),
                                    hideAnimationTime, 1, UpdateMode::Normal);
}

// Leaves without a pick: no outro is raised and the overlay goes at once. After a pick open_ is
// already false, so this returns and the delayed Hide runs as planned.
void UIItenSelector::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    if (autoPick_) {
        FrameSkipper::Cancel(autoPick_);
        autoPick_.reset();
    }
    Hide();
}

void UIItenSelector::Spread() {
    Gather();
    if (!option || !option->option01 || !option->option02) {
        return;
    }
    auto* first = option->option01->GetComponent<engine::ui::UINode>();
    auto* second = option->option02->GetComponent<engine::ui::UINode>();
    if (!first || !second) {
        return;
    }
    const float shift = EdgeShift(*first);
    // Over the neighbouring spots it now reaches into.
    if (engine::SceneObject* spot = option->option01->parent(); spot && spot->parent()) {
        raised_ = spot;
        raisedFrom_ = spot->GetSiblingIndex();
        spot->SetSiblingIndex(spot->parent()->children().size() - 1);
    }
    engine::ui::UINode* nodes[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        spread_[i] = nodes[i];
        spreadFrom_[i] = nodes[i]->anchoredPosition;
    }
    PlaceSpread(shift);
}

// How far the pair moves in as a whole, in the store's units, when the spot is near the
// canvas's edge. Measured on the spot itself, which the spread does not move.
float UIItenSelector::EdgeShift(const engine::ui::UINode& object) const {
    const auto* spot = object.gameObject().parent()
                           ? object.gameObject().parent()->GetComponent<engine::ui::UINode>()
                           : nullptr;
    const float w = object.size().x;
    const engine::Rect box = spot ? spot->canvasRect() : object.canvasRect();
    const float toCanvas = w > 0 ? box.width / w : 0;
    if (toCanvas <= 0) {
        return 0;
    }
    const float span = (2 * w + spreadGap) * toCanvas;
    const float left = box.center().x - span / 2;
    const float minX = Kit::MARGIN, maxX = Kit::CANVAS_W - Kit::MARGIN - span;
    return maxX >= minX ? (std::clamp(left, minX, maxX) - left) / toCanvas : 0;
}

void UIItenSelector::PlaceSpread(float shift) {
    shift_ = shift;
    if (!spread_[0]) {
        return;
    }
    const float half = (spread_[0]->size().x + spreadGap) / 2;
    for (int i = 0; i < 2; ++i) {
        if (spread_[i]) {
            spread_[i]->anchoredPosition.x = spreadFrom_[i].x + (i == 0 ? -half : half) + shift;
        }
    }
}

void UIItenSelector::Gather() {
    for (int i = 0; i < 2; ++i) {
        if (spread_[i]) {
            spread_[i]->anchoredPosition = spreadFrom_[i];
            spread_[i] = nullptr;
        }
    }
    if (raised_) {
        raised_->SetSiblingIndex(raisedFrom_);
        raised_ = nullptr;
    }
}

void UIItenSelector::FollowObjects() {
    for (int i = 0; i < 2; ++i) {
        engine::ui::UINode* hit = objectHits[i];
        if (!hit) {
            continue;
        }
        const bool follows = open_ && spread_[i] != nullptr;
        if (follows) {
            const engine::Rect r = spread_[i]->canvasRect();
            hit->Place(r.x, r.y, r.width, r.height);
        }
        if (hit->gameObject().activeSelf() != follows) {
            hit->gameObject().SetActive(follows);
        }
    }
}

void UIItenSelector::LateUpdate() {
    // The store's camera may still be on its way to the spot: the pair keeps inside the
    // canvas wherever it has come to.
    if (open_ && spread_[0]) {
        if (const float shift = EdgeShift(*spread_[0]); shift != shift_) {
            PlaceSpread(shift);
        }
    }
    FollowObjects();
}

void UIItenSelector::Hide() {
    Gather();
    FollowObjects();
    if (option01) {
        option01->Value(nullptr);
    }
    if (option02) {
        option02->Value(nullptr);
    }
    if (overlay) {
        overlay->SetActive(false);
    }
    onHide.Invoke();
}

void PlacePanelAwayFrom(AreaProgressionScreen& screen, float spotY) {
    if (screen.panel) {
        const engine::Vector2 size = screen.panel->size();
        // A spot in the lower half gets the panel at the top, and the other way round.
        const float y =
            spotY > Kit::CANVAS_H / 2 ? Kit::MARGIN : Kit::CANVAS_H - Kit::MARGIN - size.y;
        screen.panel->Place(Kit::MARGIN, y, size.x, size.y);
    }
    if (screen.selectorBox) {
        // The card goes where it covers less of the spot: its objects below the spot's
        // centre, the pointer above it.
        const engine::Vector2 size = screen.selectorBox->size();
        const float top = Kit::MARGIN, bottom = Kit::CANVAS_H - Kit::MARGIN - size.y;
        const float coveredAtBottom = spotY + SPOT_BELOW - bottom;
        const float coveredAtTop = top + size.y - (spotY - SPOT_ABOVE);
        screen.selectorBox->Place(Kit::MARGIN, coveredAtBottom <= coveredAtTop ? bottom : top,
                                  size.x, size.y);
    }
}

AreaProgressionScreen BuildAreaProgressionScreen(engine::SceneObject& screens,
                                                 const Strings& strings, IntVar& coreState,
                                                 const AreaProgressionAssets& assets) {
    namespace ui = engine::ui;
    using namespace Kit;
    AreaProgressionScreen s;
    // See-through: the store behind it is the screen.
    engine::SceneObject& page = screens.CreateChild("AreaProgression");
    page.AddComponent<ui::UINode>().Stretch();
    page.SetActive(false);
    s.page = &page;

    // A compact panel, so most of the store stays in view; it moves away from the spot.
    const float cardH = 24 + 112 + 16 + BUTTON_H + 24;
    engine::SceneObject& card =
        Card(page, "Panel", MARGIN, CANVAS_H - MARGIN - cardH, WIDTH, cardH);
    s.panel = card.GetComponent<engine::ui::UINode>();
    auto& hint =
        Text(card, "Hint", 32, 24, WIDTH - 64, 112, strings.Get("store.pickHint"), 30, false, TEXT);
    hint.minFontSize = 24;
    const float backW = 208, gap = 24;
    ButtonParts back = PrimaryButton(card, "Back", 152, strings.Get("store.back"), 32, backW);
    ButtonParts submit = PrimaryButton(card, "Submit", 152, strings.Get("store.pick"),
                                       32 + backW + gap, WIDTH - 64 - backW - gap);
    Quiet(back);
    s.submit = submit.button;
    s.back = back.button;

    auto& screen = page.AddComponent<UIAreaProgression1>();
    screen.IDState = CoreState::AreaProgression;
    screen.coreState = &coreState;
    screen.itenOptionsIDDictionary = assets.itenOptions;
    screen.currentStage = assets.currentStage;
    screen.cameraTarget = assets.cameraTarget;
    screen.pointerTarget = assets.pointerTarget;
    screen.itenOptionToShow = assets.itenOptionToShow;
    screen.hint = &hint;
    screen.submitLabel = submit.label;
    screen.strings = &strings;
    s.screen = &screen;

    // The selector: the page dimmed, a card with the two objects as big buttons.
    engine::SceneObject& overlay = page.CreateChild("ItenSelector");
    overlay.AddComponent<ui::UINode>().Stretch();
    Fill(overlay, engine::Color::FromHex(0x1E2430, 0.55f)).raycastTarget = true;
    // The store's two objects take a tap too, where they stand under the veil.
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& hit = Node(overlay, i == 0 ? "Object01" : "Object02", 0, 0, 0, 0);
        auto& look = hit.AddComponent<ui::Image>();
        look.color = engine::Color::FromHex(0xFFFFFF, 0.0f);
        look.raycastTarget = true;
        auto& button = hit.AddComponent<ui::Button>();
        button.colorTransition = false;
        hit.SetActive(false);
    }
    // Small enough to leave the spot in view above or below it (PlacePanelAwayFrom).
    const float tile = 168, tileGap = 32, labelH = 40;
    const float tilesY = 32 + 88 + 24, labelsY = tilesY + tile + 16;
    const float boxH = labelsY + labelH + 24 + BUTTON_H + 32;
    engine::SceneObject& box =
        Card(overlay, "Choices", MARGIN, CANVAS_H - MARGIN - boxH, WIDTH, boxH);
    s.selectorBox = box.GetComponent<ui::UINode>();
    auto& title = Text(box, "Title", 32, 32, WIDTH - 64, 88, strings.Get("store.selectorTitle"), 36,
                       true, TEXT, engine::render::TextAlign::Center);
    title.minFontSize = 28;
    auto& selector = overlay.AddComponent<UIItenSelector>();
    selector.itenOptionVar = assets.itenOptionToShow;
    selector.option01 = assets.option01;
    selector.option02 = assets.option02;
    selector.overlay = &overlay;
    s.selector = &selector;
    screen.selector = &selector;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* hit = overlay.Find(i == 0 ? "Object01" : "Object02");
        selector.objectHits[i] = hit->GetComponent<ui::UINode>();
        UIItenSelector* sel = &selector;
        hit->GetComponent<ui::Button>()->onClick.AddListener([sel, i] { sel->ClickOption(i); });
        s.objectHit[i] = hit->GetComponent<ui::Button>();
    }
    const float tilesX = (WIDTH - 2 * tile - tileGap) / 2;
    for (int i = 0; i < 2; ++i) {
        const float x = tilesX + static_cast<float>(i) * (tile + tileGap);
        engine::SceneObject& o = Node(box, i == 0 ? "Option01" : "Option02", x, tilesY, tile, tile);
        auto& frame = Fill(o, PAGE, ui::Shape::RoundedRect, 24);
        frame.outlineWidth = 2;
        frame.raycastTarget = true;
        auto& button = o.AddComponent<ui::Button>();
        button.normalColor = PAGE;
        button.pressedColor = BORDER;
        button.SetTargetGraphic(&frame);
        engine::SceneObject& pic = Node(o, "Picture", 16, 16, tile - 32, tile - 32);
        auto& image = pic.AddComponent<ui::Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        image.color = engine::Color::FromHex(0xFFFFFF, 0.0f);
        Text(box, i == 0 ? "Label01" : "Label02", x - tileGap / 2, labelsY, tile + tileGap, labelH,
             strings.Format("store.option", {{"n", std::to_string(i + 1)}}), 30, true, TEXT,
             engine::render::TextAlign::Center)
            .wrap = false;
        UIItenSelector* sel = &selector;
        button.onClick.AddListener([sel, i] { sel->ClickOption(i); });
        s.pick[i] = &button;
        // The button shows the store object's picture while the selector is open.
        ui::Image* shown = &image;
        SceneObjectVar* var = i == 0 ? assets.option01 : assets.option02;
        if (!var) {
            continue;
        }
        engine::SceneObject* tileObject = &o;
        var->ValueSet +=
            Delegate<engine::SceneObject*>([shown, tileObject](engine::SceneObject* const& object) {
                const auto* source = object ? object->GetComponent<ui::Image>() : nullptr;
                shown->sprite = source ? source->sprite : nullptr;
                shown->color = engine::Color::FromHex(0xFFFFFF, shown->sprite ? 1.0f : 0.0f);
                // A spot without this object shows no tile for it.
                tileObject->SetActive(object != nullptr);
            });
    }
    // The overlay covers the page's own way back, so it has one of its own.
    ButtonParts close =
        PrimaryButton(box, "Back", boxH - 32 - BUTTON_H, strings.Get("store.back"), 32, WIDTH - 64);
    Quiet(close);
    s.selectorBack = close.button;
    UIAreaProgression1* self = &screen;
    submit.button->onClick.AddListener([self] { self->OnClickSubmit(); });
    back.button->onClick.AddListener([self] { self->OnClickBack(); });
    close.button->onClick.AddListener([self] { self->OnClickBack(); });
    return s;
}

}  // namespace UI
