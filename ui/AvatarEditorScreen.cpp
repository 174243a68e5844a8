/*
 * Builds the avatar screen in code: a chooser with two cards, a dressing page with rows of groups,
 * items and colours, and the cameras' pictures of the figures. Card clicks go to the selector,
 * whose onSubmit opens the dressing page; there the panels talk through the flow's two pointer
 * variables, and listeners added here show the rows, tint the icons and move the hint. The flow
 * component must exist before the avatar world, which is built with its closeUpTarget.
 * BuildAvatarPortrait later reuses that world with one more camera.
 */
#include "ui/AvatarEditorScreen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "effects/PageGradients.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/render/World2D.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "gamedata/AvatarContent.h"
#include "ui/AvatarEditor.h"
#include "ui/AvatarFigure.h"
#include "ui/AvatarWorld.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "ui/UIAvatarSelector.h"

namespace UI {

namespace {

namespace render = engine::render;
namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using L = AvatarLayers;

const Color CLEAR = Color{0, 0, 0, 0};

// Also accepts a null variable, since the assets may come without one; a Get that throws counts as
// no object.
template <class T>
T* Referred(const IntPtrVar* var) {
    if (!var || var->Value() == 0) {
        return nullptr;
    }
    try {
        return var->Get<T>().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The chooser and the dressing page fade in when they come, ease-out, like screens.
class FadeIn : public engine::Component {
public:
    // Must stay above zero, because Apply divides by it.
    float seconds = 0.25f;

protected:
    // Each activation restarts the fade, and applying it at once keeps the first frame from
    // showing at the alpha left by the last one.
    void OnEnable() override {
        elapsed_ = 0;
        Apply();
    }
    // The last step may overshoot the duration; Apply clamps it, so the alpha ends at exactly full
    // and the updates then cost nothing more.
    void Update() override {
        if (elapsed_ < seconds) {
            elapsed_ += world().clock().deltaTime();
            Apply();
        }
    }

private:
    void Apply() {
        if (auto* node = gameObject().GetComponent<ui::UINode>()) {
            const float k = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
            // Runs from 0.2 to 1 and slows towards the end: halfway, k = 0.5 gives 1 - 0.25 =
            // 0.75, so the alpha is already 0.2 + 0.6 = 0.8.
            node->groupAlpha = 0.2f + 0.8f * (1 - (1 - k) * (1 - k));
        }
    }
    float elapsed_ = 0;
};

// The image shares the camera's target texture, so the camera must already have one. It ignores
// raycasts, which lets a touch reach the card's button beneath it.
ui::RawImage& ShowTarget(SceneObject& parent, const std::string& name, float x, float y, float w,
                         float h, const render::Camera& camera) {
    SceneObject& o = Kit::Node(parent, name, x, y, w, h);
    auto& raw = o.AddComponent<ui::RawImage>();
    raw.texture = camera.target;
    raw.preserveAspect = true;
    raw.raycastTarget = false;
    return raw;
}

// The tile's edge follows the button's "Select": a thin grey edge, or a thick blue one.
class TileEdgeLook : public engine::Component, public engine::anim::Animatable {
public:
    static constexpr float EDGE = 2, SELECTED_EDGE = 6;
    ui::Image* tile = nullptr;

    // Position, scale and tint are fixed answers with empty setters: an animator driving this
    // object can change nothing but the alpha channel, which here carries the selection.
    engine::Vector3 localPosition() const override { return {}; }
    void SetLocalPosition(engine::Vector3) override {}
    engine::Vector3 worldPosition() const override { return {}; }
    void SetWorldPosition(engine::Vector3) override {}
    engine::Vector3 localScale() const override { return engine::Vector3::One(); }
    void SetLocalScale(engine::Vector3) override {}
    float alpha() const override { return selected_; }
    // Alpha is the degree of selection and not transparency: 0 gives an edge 2 wide in the border
    // colour, 0.5 one 4 wide in the mixed colour, 1 one 6 wide in the primary colour.
    void SetAlpha(float a) override {
        selected_ = a;
        if (tile) {
            tile->outlineWidth = EDGE + (SELECTED_EDGE - EDGE) * a;
            tile->outlineColor = Color::Lerp(Kit::BORDER, Kit::PRIMARY, a);
        }
    }
    Color tint() const override { return Color::White(); }
    void SetTint(Color) override {}

private:
    float selected_ = 0;
};

std::shared_ptr<const engine::anim::AnimatorController> SelectController() {
    // Made on the first call and shared by every picture button. The states differ only in alpha,
    // 0 or 1, which TileEdgeLook turns into the edge.
    static const auto controller = [] {
        auto c = std::make_shared<engine::anim::AnimatorController>();
        c->AddParameter("Select", engine::anim::ParameterType::Bool);
        c->AddState("Normal", 0.12f).alpha = 0.0f;
        c->AddState("Selected", 0.12f).alpha = 1.0f;
        c->SetEntryState("Normal");
        c->AddTransition("Normal", "Selected").WhenBool("Select", true);
        c->AddTransition("Selected", "Normal").WhenBool("Select", false);
        return c;
    }();
    return controller;
}

// A square picture button of the editor's rows.
UIAnimatedImageButton& PictureButton(SceneObject& row, const std::string& name, float x, float y,
                                     float size) {
    SceneObject& o = Kit::Node(row, name, x, y, size, size);
    auto& face = Kit::Fill(o, Kit::PAGE, ui::Shape::RoundedRect, 24);
    face.raycastTarget = true;
    auto& look = o.AddComponent<TileEdgeLook>();
    look.tile = &face;
    // Draws the resting edge right away, without waiting for the animator's first update.
    look.SetAlpha(0);
    auto& animator = o.AddComponent<engine::anim::Animator>();
    animator.SetTarget(&look);
    animator.SetController(SelectController());
    auto& b = o.AddComponent<UIAnimatedImageButton>();
    b.animator = &animator;
    // Inset by 8 on every side, so a 96 tile has an 80 icon and the thickest edge, 6, does not
    // reach it.
    SceneObject& pic = Kit::Node(o, "Icon", 8, 8, size - 16, size - 16);
    b.image = &pic.AddComponent<ui::Image>();
    b.image->preserveAspect = true;
    b.image->raycastTarget = false;
    b.image->color = Kit::SECONDARY;
    auto& button = o.AddComponent<ui::Button>();
    button.colorTransition = false;
    // The lambda keeps a reference to b, which is sound because the button and b are components of
    // the same object.
    button.onClick.AddListener([&b] { b.OnClick(); });
    b.SetSelected(false);
    return b;
}

// Icons are drawn in light grey; items take their palette's colour, kept dark enough to
// show on the light tile.
Color IconColour(const ColorGroup* palette) {
    if (!palette || palette->colors.empty()) {
        return Kit::SECONDARY;
    }
    const Color c = palette->CurrentColor();
    // A white palette colour, for instance, becomes the midpoint between white and the secondary
    // grey; darker colours pass unchanged.
    return c.Luminance() > 0.8f ? Color::Lerp(c, Kit::SECONDARY, 0.5f) : c;
}

}  // namespace

// An avatar that is not the man's, or none at all, falls back to the woman's figure. That pointer
// may be null, so callers check the result.
AvatarFigure* AvatarEditorFlow::ActiveFigure() const {
    AvatarConfigurator* active = Referred<AvatarConfigurator>(avatarPointer);
    if (manFigure && active == manFigure->avatar) {
        return manFigure;
    }
    return womanFigure;
}

// Reads the rows' active flags, so it has to be called after a row is shown or hidden; the hint is
// visible only while both rows are closed.
void AvatarEditorFlow::RefreshPanels() {
    const bool open =
        (itemsRow && itemsRow->activeSelf()) || (coloursRow && coloursRow->activeSelf());
    if (hint) {
        hint->SetActive(!open);
    }
}

void AvatarEditorFlow::ShowChooser() {
    closeUpTarget.Value(nullptr);
    if (closeUpWindow) {
        closeUpWindow->SetActive(false);
    }
    // Has to come before the editor is deactivated: the panels drop their subscriptions in
    // OnDisable, so zeroes written later would reach no listener and the rows would stay open. For
    // the same reason it is skipped while the editor is not active.
    if (groups && editor && editor->activeInHierarchy()) {
        groups->DisableMenus();
    }
    if (editor) {
        editor->SetActive(false);
    }
    for (SceneObject* o : chooser) {
        o->SetActive(true);
    }
    if (avatarSelector) {
        avatarSelector->EnableAll();
    }
}

void AvatarEditorFlow::ShowEditor() {
    for (SceneObject* o : chooser) {
        o->SetActive(false);
    }
    if (avatarSelector) {
        avatarSelector->DisableUnused();
    }
    if (panelTitle) {
        panelTitle->SetText("");
    }
    // The items row is closed by hand because its panel does not replay its variable when enabled.
    // The colours panel does, and a zero there fires onSelectColor, which closes its row.
    if (itemsRow) {
        itemsRow->SetActive(false);
    }
    if (editor) {
        editor->SetActive(true);
    }
    // Comes last, when the state of both rows is settled.
    RefreshPanels();
}

// k is at once the button's number, the figure's group and the avatar's option, so it must be
// within both lists; a button without a group, or a missing figure, changes nothing.
void AvatarEditorFlow::FocusGroup(std::size_t k) {
    AvatarFigure* figure = ActiveFigure();
    if (!figure || !figure->avatar || k >= figure->groups.size() ||
        k >= figure->avatar->options.size()) {
        return;
    }
    const std::string& name = figure->avatar->options[k].name;
    if (panelTitle && strings) {
        // A group named "hair" is looked up as "avatarEditor.group.hair"; without such a string,
        // the title shows the bare name.
        const std::string key = "avatarEditor.group." + name;
        panelTitle->SetText(strings->Has(key) ? strings->Get(key) : name);
    }
    const AvatarFigure::GroupParts& parts = figure->groups[k];
    // The part fills most of the round close-up.
    const float span = std::max({parts.extent.x, parts.extent.y, 64.0f}) * 1.3f;
    if (closeUpCamera) {
        closeUpCamera->zoom = ZoomFor(span);
    }
    // A part of 100 by 40 gives a span of 100 * 1.3 = 130 and a backdrop of 124.8. Parts smaller
    // than 64 count as 64, so a tiny one is not blown up to fill the window.
    if (closeUpBackdrop) {
        closeUpBackdrop->size = {span * 0.96f, span * 0.96f};
    }
    closeUpTarget.Value(parts.parts);
    // The window opens only after the zoom, the backdrop and the target are set for the new group.
    if (closeUpWindow) {
        closeUpWindow->SetActive(true);
    }
}

void AvatarEditorFlow::OnDisable() {
    // The close-up part goes back onto the character whenever the screen goes away.
    closeUpTarget.Value(nullptr);
}

// Gives up the close-up part and compiles the avatar string before onDone fires, so its listeners
// run after both steps.
void AvatarEditorFlow::Done() {
    closeUpTarget.Value(nullptr);
    if (closeUpWindow) {
        closeUpWindow->SetActive(false);
    }
    if (avatarSelector) {
        avatarSelector->CompileAvatarString();
    }
    onDone.Invoke();
}

// When the content can't be loaded, returns before any object is made, with the result's members
// left as they were initialised. Callers must therefore check them, as BuildAvatarPortrait does.
AvatarEditorScreen BuildAvatarEditorScreen(SceneObject& screens, engine::World& world,
                                           const Strings& strings, const AvatarEditorAssets& assets,
                                           const std::string& contentFolder) {
    using namespace Kit;
    using engine::render::TextAlign;
    AvatarEditorScreen s;

    auto content = std::make_shared<GameData::AvatarContent>();
    std::string contentDir = contentFolder;
    // A file found at "/data/avatar/avatar.json" gives "/data". A relative "avatar/avatar.json"
    // has no "/avatar/" in it and gives ".", as does a file that was not found.
    if (contentDir.empty()) {
        const std::string file = render::FindContentFile("avatar/avatar.json");
        const auto cut = file.rfind("/avatar/");
        contentDir = cut == std::string::npos ? std::string(".") : file.substr(0, cut);
    }
    try {
        *content = GameData::AvatarContent::Load(contentDir + "/avatar/avatar.json");
        // The world below needs both characters, so a missing one is thrown here and ends in the
        // same error path as a file that fails to load.
        for (const char* name : {"woman", "man"}) {
            if (!content->characters.count(name)) {
                throw std::runtime_error(std::string("avatar content: no character \"") + name +
                                         "\"");
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The avatar editor is not available: ") + e.what());
        return s;
    }
    // Every part is read once; a missing picture logs its name and shows a placeholder.
    auto pictures = std::make_shared<std::map<std::string, std::shared_ptr<render::Picture>>>();
    // Keeps one picture per path for all the panels' icons. p refers to the map's own entry, so
    // the load fills the cache directly; an empty path returns null and loads nothing.
    auto picture = [pictures, contentDir](const std::string& path) {
        auto& p = (*pictures)[path];
        if (!p && !path.empty()) {
            p = render::Picture::Load(contentDir + "/" + path);
            // Only drawn: held once, in its texture.
            p->ReleasePixelsAfterUpload();
        }
        return p;
    };

    // ---- The screen.
    SceneObject& page = Page(screens, "AvatarSelection");
    s.page = &page;
    // The flow is added first because its variables are handed to the world and to the panels
    // below.
    auto& flow = page.AddComponent<AvatarEditorFlow>();
    s.flow = &flow;
    s.onDone = &flow.onDone;

    // The figures keep only the cut of each part they draw, so their pictures are
    // read without the shared cache, which would hold the whole canvases.
    const auto part = [contentDir](const std::string& path) {
        return path.empty() ? std::shared_ptr<render::Picture>()
                            : render::Picture::Load(contentDir + "/" + path);
    };
    const AvatarWorld w = BuildAvatarWorld(world, *content, part, assets, flow.closeUpTarget);
    s.world = w.root;
    s.cameras = w.cameras;
    s.woman = w.woman;
    s.man = w.man;
    s.womanFigure = w.womanFigure;
    s.manFigure = w.manFigure;
    s.avatarSelector = w.avatarSelector;
    s.closeUp = w.closeUp;
    flow.avatarSelector = w.avatarSelector;
    flow.avatarPointer = assets.avatarPointer;
    flow.womanFigure = w.womanFigure;
    flow.manFigure = w.manFigure;
    flow.strings = &strings;
    flow.closeUpCamera = w.closeUpCamera;
    flow.closeUpBackdrop = w.closeUpBackdrop;

    // The selector sits on the page itself, beside the flow, so it stays enabled while the chooser
    // and the dressing page take turns.
    auto& selector = page.AddComponent<UIAvatarSelector>();
    s.selector = &selector;
    selector.IDState = CoreState::AvatarSelection;
    selector.coreState = assets.coreState;
    selector.avatarSelection = assets.avatarSelection;
    selector.cameraLeft = w.cameraLeft;
    selector.cameraRight = w.cameraRight;
    // The chosen character stands in its ring; the other one plainly.
    selector.normalLeft = L::Bit(L::SUPPORT_WOMAN) | L::Bit(L::GROUND);
    // The plain masks differ by side, each with its own support layer, while the chosen masks are
    // the same on both sides.
    selector.normalRight = L::Bit(L::SUPPORT_MAN) | L::Bit(L::GROUND);
    selector.avatarLeft = L::Bit(L::AVATAR) | L::Bit(L::HIGHLIGHT) | L::Bit(L::GROUND);
    selector.avatarRight = L::Bit(L::AVATAR) | L::Bit(L::HIGHLIGHT) | L::Bit(L::GROUND);
    // Brings the two cameras in line with the stored choice once the cameras and masks are
    // assigned; without a variable the choice is 0.
    selector.ApplySelection(assets.avatarSelection ? assets.avatarSelection->Value() : 0);

    // The chooser.
    auto& title = Text(page, "Title", MARGIN, 56, WIDTH, 128, strings.Get("avatarEditor.title"), 48,
                       true, TEXT, TextAlign::Center);
    auto& subtitle =
        Text(page, "Subtitle", MARGIN, 192, WIDTH, 80, strings.Get("avatarEditor.subtitle"), 30,
             false, SECONDARY, TextAlign::Center);
    // Everything put in this list is hidden by ShowEditor and shown again by ShowChooser, so any
    // later addition to the chooser belongs in it too.
    flow.chooser = {&title.gameObject(), &subtitle.gameObject()};
    const char* nameKeys[2] = {"avatarEditor.woman", "avatarEditor.man"};
    const char* cardNames[2] = {"Woman", "Man"};
    for (int k = 0; k < 2; ++k) {
        // Two cards and the gap of 16 between them fill the content width exactly.
        const float cardW = (WIDTH - 16) / 2;
        SceneObject& card = Card(page, cardNames[k], MARGIN + static_cast<float>(k) * (cardW + 16),
                                 296, cardW, 608);
        auto* face = card.GetComponent<ui::Image>();
        face->cornerRadius = 48;
        face->raycastTarget = true;
        auto& button = card.AddComponent<ui::Button>();
        button.normalColor = SURFACE;
        button.pressedColor = Color::FromHex(0xEEF3FD);
        button.SetTargetGraphic(face);
        ShowTarget(card, "Figure", 8, 32, cardW - 16, 456,
                   *(k == 0 ? w.cameraLeft : w.cameraRight));
        Text(card, "Name", 0, 508, cardW, 64, strings.Get(nameKeys[k]), 36, true, TEXT,
             TextAlign::Center);
        // The woman's card sends 1 and the man's 2, which leaves 0 free for no choice. The index
        // and the selector pointer are copied into the lambda, because these locals end with each
        // pass of the loop.
        const std::int32_t index = k + 1;
        UIAvatarSelector* sel = &selector;
        button.onClick.AddListener([sel, index] { sel->SelectAvatar(index); });
        flow.chooser.push_back(&card);
    }
    auto& later = Text(page, "Later", MARGIN, 940, WIDTH, 80, strings.Get("avatarEditor.later"), 30,
                       false, SECONDARY, TextAlign::Center);
    flow.chooser.push_back(&later.gameObject());
    // Each object has its own fade, so the whole chooser fades in again whenever ShowChooser
    // activates it.
    for (SceneObject* o : flow.chooser) {
        o->AddComponent<FadeIn>();
    }

    // The dressing page.
    SceneObject& editor = Node(page, "Editor", 0, 0, CANVAS_W, CANVAS_H);
    editor.GetComponent<ui::UINode>()->Stretch();
    effects::AddPageGradient(editor, effects::PageTone::Plain, true);
    // Switched off before the panels are added below, so that they are enabled only when
    // ShowEditor opens the page. By then their buttons and variables are in place, which the
    // panels' OnEnable depends on.
    editor.SetActive(false);
    editor.AddComponent<FadeIn>();
    flow.editor = &editor;
    s.editor = &editor;
    Text(editor, "Title", MARGIN, 40, WIDTH, 72, strings.Get("avatarEditor.dress"), 48, true, TEXT,
         TextAlign::Center);
    SceneObject& stage = Card(editor, "Stage", MARGIN, 128, WIDTH, 568);
    stage.GetComponent<ui::Image>()->cornerRadius = 48;
    ShowTarget(stage, "Figure", (WIDTH - 360) / 2, 14, 360, 540, *w.editorCamera);
    // Sits in the stage's upper right corner, 24 from the top and the right edge.
    SceneObject& window = Node(stage, "CloseUp", WIDTH - 24 - 184, 24, 184, 184);
    auto& windowFace = Fill(window, SURFACE, ui::Shape::Circle);
    windowFace.outlineWidth = 2;
    ShowTarget(window, "Part", 4, 4, 176, 176, *w.closeUpCamera);
    // Over the picture's square corners.
    Fill(Node(window, "Ring", 0, 0, 184, 184), BORDER, ui::Shape::Ring).ringThickness = 6;
    // Hidden until FocusGroup has a part to show.
    window.SetActive(false);
    flow.closeUpWindow = &window;

    SceneObject& groupRow = Node(editor, "Groups", MARGIN, 720, WIDTH, 96);
    auto& itemRow = Card(editor, "Items", MARGIN, 880, WIDTH, 128);
    auto& colourRow = Card(editor, "Colours", MARGIN, 1024, WIDTH, 112);
    flow.itemsRow = &itemRow;
    flow.coloursRow = &colourRow;
    // The title starts empty; FocusGroup fills it and ShowEditor clears it again.
    flow.panelTitle = &Text(editor, "PanelTitle", MARGIN + 8, 832, WIDTH - 16, 40, "", 24, true,
                            SECONDARY, TextAlign::Left);
    auto& hint = Text(editor, "Hint", MARGIN, 904, WIDTH, 80, strings.Get("avatarEditor.pick"), 30,
                      false, SECONDARY, TextAlign::Center);
    flow.hint = &hint.gameObject();

    // The panels listen on the dressing page; their rows only show and hide.
    auto& groups = editor.AddComponent<UIAvatarGroups>();
    auto& items = editor.AddComponent<UIAvatarItens>();
    auto& colours = editor.AddComponent<UIColorButtons>();
    flow.groups = &groups;
    groups.avatarPointer = assets.avatarPointer;
    // These shared variables are the panels' only link: the groups panel writes both, the items
    // panel listens to itensArray and writes colorArray, and the colours panel listens to
    // colorArray. Both live in the flow, on the page that also holds the panels.
    groups.itensArray = items.itensArray = &flow.itensArray;
    groups.colorArray = items.colorArray = colours.colorArray = &flow.colorArray;
    groups.pictures = items.pictures = picture;
    AvatarEditorFlow* f = &flow;
    // Six tiles of 96 at steps of 112 end at 5 * 112 + 96 = 656. An avatar's seventh group would
    // get no button.
    for (int k = 0; k < 6; ++k) {
        UIAnimatedImageButton& b =
            PictureButton(groupRow, "B" + std::to_string(k), static_cast<float>(k) * 112.0f, 0, 96);
        groups.buttonsGroup.push_back(&b);
        // After the group's own click: its title and its close-up.
        b.gameObject().GetComponent<ui::Button>()->onClick.AddListener(
            [f, k] { f->FocusGroup(static_cast<std::size_t>(k)); });
    }
    std::vector<SceneObject*> nothing;
    // The items row also has six places, ending at 16 + 5 * 106 + 96 = 642; further items of a
    // group are not shown.
    for (int k = 0; k < 6; ++k) {
        UIAnimatedImageButton& b = PictureButton(itemRow, "B" + std::to_string(k),
                                                 16 + static_cast<float>(k) * 106.0f, 16, 96);
        items.buttons.push_back(&b);
        // An item without a picture (no accessory, no hair) shows an empty-set sign.
        nothing.push_back(&Text(b.gameObject(), "Nothing", 0, 0, 96, 96, "\u2205", 48, false,
                                SECONDARY, TextAlign::Center)
                               .gameObject());
    }
    std::vector<SceneObject*> marks;
    // Eight places of 82 span 656, the same as the group row. A 64 swatch is centred in each: 9 +
    // 64 + 9 = 82 across and 12 + 64 + 12 = 88 down.
    for (int k = 0; k < 8; ++k) {
        // A touch target of full height around the swatch.
        SceneObject& o =
            Node(colourRow, "C" + std::to_string(k), static_cast<float>(k) * 82.0f, 12, 82, 88);
        // The invisible fill is what takes the touches, so a tap beside the circle still counts.
        Fill(o, CLEAR).raycastTarget = true;
        SceneObject& swatch = Node(o, "Swatch", 9, 12, 64, 64);
        auto& c = o.AddComponent<UIColorButton>();
        c.image = &Fill(swatch, SURFACE, ui::Shape::Circle);
        Fill(Node(swatch, "Edge", 0, 0, 64, 64), BORDER, ui::Shape::Ring).ringThickness = 2;
        // Reaches 6 beyond the swatch on every side, so the mark surrounds the colour and does not
        // cover its edge.
        SceneObject& mark = Node(swatch, "Mark", -6, -6, 76, 76);
        Fill(mark, PRIMARY, ui::Shape::Ring).ringThickness = 4;
        mark.SetActive(false);
        marks.push_back(&mark);
        auto& button = o.AddComponent<ui::Button>();
        button.colorTransition = false;
        button.onClick.AddListener([&c] { c.OnClick(); });
        colours.buttons.push_back(&c);
    }
    // Runs at the end of ShowGroup, when the buttons already carry their items. The list of signs
    // is copied into the lambda, while items is held by reference and lives on the editor page.
    items.onShow.AddListener([f, &items, nothing] {
        f->itemsRow->SetActive(true);
        const ColorGroup* palette = items.group ? items.group->ActivePalette() : nullptr;
        for (std::size_t k = 0; k < items.buttons.size(); ++k) {
            UIAnimatedImageButton* b = items.buttons[k];
            const auto* item = UIAvatarItens::ItemOf(*b);
            // An item's own palette comes first, then the group's active one. The button's
            // callback and data pointer are passed back in, so that only its colour changes.
            b->Configure(IconColour(item && item->colorGroup ? item->colorGroup.get() : palette),
                         b->callback, b->CallbackDataPointer());
            // An item with an empty icon path gets a null picture from the cache, and so shows the
            // sign in place of an icon.
            nothing[k]->SetActive(!b->image->sprite);
        }
        f->RefreshPanels();
    });
    // Reached when an item without a palette is picked and when the items variable is zeroed, so
    // both close the row.
    items.onSelect.AddListener([f] {
        f->itemsRow->SetActive(false);
        f->RefreshPanels();
    });
    colours.onShow.AddListener([f, &colours, marks] {
        f->coloursRow->SetActive(true);
        // Exactly one mark shows when the palette's index is among the eight: index 2 lights the
        // third swatch and turns the others off.
        for (std::size_t k = 0; k < marks.size(); ++k) {
            marks[k]->SetActive(colours.colorGroup &&
                                static_cast<std::int32_t>(k) == colours.colorGroup->Index());
        }
        f->RefreshPanels();
    });
    colours.onSelectColor.AddListener([f, &items] {
        // Also runs when the colours variable is zeroed or a palette has a single colour, so it
        // must not assume that a colour was picked.
        f->coloursRow->SetActive(false);
        // The item icons show the new colour.
        if (f->itemsRow->activeSelf() && items.group) {
            for (UIAnimatedImageButton* b : items.buttons) {
                // Only items with a palette of their own are tinted again. Hidden buttons are
                // visited too, and those never configured give a null item, which is skipped.
                const auto* item = UIAvatarItens::ItemOf(*b);
                if (item && item->colorGroup) {
                    b->Configure(IconColour(item->colorGroup.get()), b->callback,
                                 b->CallbackDataPointer());
                }
            }
        }
        f->RefreshPanels();
    });

    // Back is 200 wide and Done starts 216 in, which leaves a gap of 16; Done's width of WIDTH -
    // 216 brings it to the right margin. The primary look is then overridden to make this the
    // quieter button.
    ButtonParts back =
        PrimaryButton(editor, "Back", 1152, strings.Get("avatarEditor.back"), MARGIN, 200);
    back.fill->color = SURFACE;
    back.fill->outlineWidth = 2;
    back.fill->outlineColor = BORDER;
    back.label->color = PRIMARY;
    back.button->normalColor = SURFACE;
    back.button->pressedColor = Color::FromHex(0xEEF3FD);
    back.button->onClick.AddListener([f] { f->ShowChooser(); });
    ButtonParts done = PrimaryButton(editor, "Done", 1152, strings.Get("avatarEditor.done"),
                                     MARGIN + 216, WIDTH - 216);
    done.button->onClick.AddListener([f] { f->Done(); });
    // Submitting the choice opens the dressing page; onDone is fired later by the Done button
    // alone.
    selector.onSubmit.AddListener([f] { f->ShowEditor(); });

    // The content and pictures live as long as the world's objects use them.
    auto& keeper = w.root->CreateChild("Content");
    // Has no behaviour; it ties the shared pointers to an object under the world's root, so they
    // are released with that world and not with the page.
    struct Keep : engine::Component {
        std::shared_ptr<GameData::AvatarContent> content;
        std::shared_ptr<std::map<std::string, std::shared_ptr<render::Picture>>> pictures;
    };
    auto& keep = keeper.AddComponent<Keep>();
    keep.content = content;
    keep.pictures = pictures;
    return s;
}

// Adds one more camera to the editor's world, drawing only the avatar layer, so the portrait
// follows every change made to the figure. If the editor could not be built, it returns an
// inactive node, and the caller can lay it out as usual.
engine::SceneObject& BuildAvatarPortrait(engine::SceneObject& parent,
                                         const AvatarEditorScreen& editor, float width,
                                         float height) {
    SceneObject& o = Kit::Node(parent, "AvatarPortrait", 0, 0, width, height);
    auto& raw = o.AddComponent<ui::RawImage>();
    raw.preserveAspect = true;
    raw.raycastTarget = false;
    if (!editor.world || !editor.cameras || !editor.avatarSelector) {
        o.SetActive(false);
        return o;
    }
    // The target gets the frame's size rounded to whole pixels, with at least 16 each way, so a
    // zero or tiny frame still gives a valid texture and no division by zero below.
    const int pw = std::max(16, static_cast<int>(std::lround(width)));
    const int ph = std::max(16, static_cast<int>(std::lround(height)));
    // Without a woman's figure of known size, 256 by 384 is assumed. In a 100 by 200 frame the
    // view height is the larger of 384 * 1.08 = 414.72 and 256 * 1.08 * 2 = 552.96, so the width
    // decides; in a square frame the height does, with 414.72.
    const engine::Vector2 figure = editor.womanFigure && editor.womanFigure->size.x > 0
                                       ? editor.womanFigure->size
                                       : engine::Vector2{256, 384};
    // The whole character, a little inside the frame whatever its shape.
    const float tall = std::max(figure.y * 1.08f,
                                figure.x * 1.08f * static_cast<float>(ph) / static_cast<float>(pw));
    // A partial copy with just the three members checked above, standing in for the world that was
    // built with the screen.
    AvatarWorld w;
    w.root = editor.world;
    w.cameras = editor.cameras;
    w.avatarSelector = editor.avatarSelector;
    render::Camera& camera =
        AddAvatarCamera(w, "PortraitCamera", pw, ph, ZoomFor(tall), L::Bit(L::AVATAR), CLEAR);
    raw.texture = camera.target;
    return o;
}

}  // namespace UI
