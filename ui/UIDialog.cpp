/*
 * Shows the current shot's line in its box and pans a backdrop towards a camera target. While
 * enabled, UIDialog follows the shot variable and refills the label and box through SetDialog.
 * DialogCamera finds its goal offset in each update, covers part of the distance and places the
 * backdrop. BuildDialogScreen puts both on one page and ties the intro and the continue button to
 * the callbacks it is given.
 */
#include "ui/UIDialog.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

namespace {

// The search resumes behind the inserted value, so a value that contains the token is not expanded
// again. "Hi @player!" with "Ana" is replaced at 3 and searched on from 6. The token must not be
// empty, as that matches everywhere.
std::string ReplaceAll(std::string text, const std::string& token, const std::string& value) {
    for (auto at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

}  // namespace

void UIDialog::OnEnable() {
    RequireWires("UIDialog", {{"shot", shot}, {"text", text}});
    // Shows the shot already held instead of waiting for the next one to be set.
    SetDialog(shot ? shot->Value() : nullptr);
    subscriptions_.AddIf(shot, &ShotVar::ValueSet,
                         [this](const std::shared_ptr<Dialog::Shot>& s) { SetDialog(s); });
    subscriptions_.AddIf(dialogSystemEnd, &Callback::Event, [this] { OnDialogSystemEnd(); });
    if (backStoreRender) {
        // Read once per enable: an area change while the screen is up does not move the panel. No
        // area means no panel.
        const auto area = currentArea ? currentArea->Value() : nullptr;
        backStoreRender->SetActive(area && area->portrait == GameData::PortraitType::SmallCircle);
    }
}

void UIDialog::OnDisable() {
    subscriptions_.Clear();
}

void UIDialog::SetDialog(const std::shared_ptr<Dialog::Shot>& current) {
    // Without a shot the line is cleared, but the box keeps its last picture.
    if (!current) {
        if (text) {
            text->SetText("");
        }
        return;
    }
    if (text) {
        text->SetText(ReplaceAll(current->dialog, "@player", nickname ? nickname->Value() : ""));
    }
    if (boxImage) {
        boxImage->sprite = current->dialogBox;
        // Without a picture the box is a plain card.
        boxImage->shape = engine::ui::Shape::RoundedRect;
    }
}

void UIDialog::OnDialogSystemEnd() {
    onDialogSystemEnd.Invoke();
}

void UIDialog::OnClickContinue() {
    if (next && (state == State::Intro || state == State::Showing)) {
        next->Rise();
    }
}

// Puts the target in mid-view, then clamps. With a view 720 wide and a picture 1000 wide, a target
// at x 500 gives -140; one at 800 gives -440, held at -280 so that the right edge stays at 720. A
// picture narrower than the view is pinned at 0. Without a target the picture's centre is used.
engine::Vector2 DialogCamera::Goal() const {
    if (!backdrop) {
        return {};
    }
    const engine::Vector2 size = backdrop->size();
    const engine::Vector3 t = target ? target->Value() : engine::Vector3{size.x / 2, size.y / 2, 0};
    // Top-left of the backdrop in the view, keeping the picture over the whole view.
    const float x = std::clamp(viewWidth / 2 - t.x, std::min(0.0f, viewWidth - size.x), 0.0f);
    const float y = std::clamp(viewHeight / 2 - t.y, std::min(0.0f, viewHeight - size.y), 0.0f);
    return {x, y};
}

void DialogCamera::Apply() {
    if (!backdrop) {
        return;
    }
    const engine::Vector2 size = backdrop->size();
    backdrop->Place(offset_.x, offset_.y, size.x, size.y);
}

void DialogCamera::Snap() {
    offset_ = Goal();
    Apply();
}

void DialogCamera::OnEnable() {
    Snap();
}

void DialogCamera::Update() {
    const engine::Vector2 goal = Goal();
    // At speed 6 a frame of 1/60 s covers a tenth of the distance. The cap at 1 keeps a long frame
    // from overshooting.
    const float k = std::min(1.0f, world().clock().deltaTime() * speed);
    offset_ = {offset_.x + (goal.x - offset_.x) * k, offset_.y + (goal.y - offset_.y) * k};
    // The easing alone would only creep closer, so within half a unit on both axes it takes the
    // goal exactly.
    if (std::abs(goal.x - offset_.x) < 0.5f && std::abs(goal.y - offset_.y) < 0.5f) {
        offset_ = goal;
    }
    Apply();
}

DialogScreen BuildDialogScreen(engine::SceneObject& screens, const Strings& strings,
                               IntVar& coreState, const DialogAssets& assets,
                               std::shared_ptr<engine::render::Picture> backdrop) {
    namespace ui = engine::ui;
    using namespace Kit;
    DialogScreen s;
    engine::SceneObject& page = Page(screens, "Dialog");
    // The backdrop may be larger than the page and is shifted by negative offsets, so its overhang
    // is cut off.
    page.GetComponent<ui::UINode>()->clipChildren = true;
    s.page = &page;

    // The node takes the picture's own size, which Goal clamps against. This is read before the
    // pointer is moved into the image below.
    const float bw = backdrop ? static_cast<float>(backdrop->width()) : CANVAS_W;
    const float bh = backdrop ? static_cast<float>(backdrop->height()) : CANVAS_H;
    engine::SceneObject& back = Node(page, "Backdrop", 0, 0, bw, bh);
    auto& picture = back.AddComponent<ui::Image>();
    picture.sprite = std::move(backdrop);
    picture.color = picture.sprite ? SURFACE : PAGE;
    picture.raycastTarget = false;

    // For areas shown with the small portrait, a soft panel behind the speech box.
    engine::SceneObject& backStore = Node(page, "BackStore", 0, 720, CANVAS_W, CANVAS_H - 720);
    Fill(backStore, engine::Color::FromHex(0xF4F6FA, 0.85f));
    backStore.SetActive(false);

    const float boxY = 752, boxH = 360;
    engine::SceneObject& box = Node(page, "Box", MARGIN, boxY, WIDTH, boxH);
    auto& boxImage = box.AddComponent<ui::Image>();
    boxImage.color = SURFACE;
    boxImage.shape = ui::Shape::RoundedRect;
    boxImage.raycastTarget = false;
    // Inside the bubble, above its tail.
    auto& line = Text(box, "Text", 40, 32, WIDTH - 80, 248, "", 30, false, TEXT);
    line.minFontSize = 26;

    ButtonParts next = PrimaryButton(page, "Continue", CANVAS_H - MARGIN - BUTTON_H,
                                     strings.Get("dialog.continue"));
    s.next = next.button;

    // Until nickname and currentArea are set through s.dialog, "@player" is replaced by nothing
    // and the back panel stays hidden.
    auto& dialog = page.AddComponent<UIDialog>();
    dialog.IDState = CoreState::Dialog;
    dialog.coreState = &coreState;
    dialog.shot = assets.currentShot;
    dialog.dialogSystemEnd = assets.onEndDialog;
    dialog.text = &line;
    dialog.boxImage = &boxImage;
    dialog.backStoreRender = &backStore;
    s.dialog = &dialog;

    auto& camera = page.AddComponent<DialogCamera>();
    camera.target = assets.cameraTarget;
    camera.backdrop = back.GetComponent<ui::UINode>();
    s.camera = &camera;

    if (Callback* init = assets.onInitDialog) {
        DialogCamera* cam = &camera;
        dialog.onIntro.AddListener([init, cam] {
            // Raised first, so that a camera target set by its listeners is the one Snap jumps to.
            init->Rise();
            cam->Snap();  // the first shot starts in place; later ones ease over
        });
    }
    dialog.next = assets.onNext;
    UIDialog* screen = &dialog;
    // Goes through OnClickContinue instead of raising the callback directly, which keeps the check
    // on the screen's state.
    next.button->onClick.AddListener([screen] { screen->OnClickContinue(); });
    return s;
}

}  // namespace UI
