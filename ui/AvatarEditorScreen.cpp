#include "ui/AvatarEditorScreen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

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
#include "ui/ItenCamera.h"
#include "ui/OnDemandCameras.h"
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

// World units shown from top to bottom around a whole character.
constexpr float FIGURE_VIEW = 430;
// The two characters stand this far apart, so each camera sees only its own.
constexpr float CHARACTER_GAP = 1000;
const Color HIGHLIGHT_FILL = Color::FromHex(0xDDE6F8);
const Color CLOSE_UP_FILL = Color::FromHex(0xE8EEFB);
const Color CLEAR = Color{0, 0, 0, 0};

float ZoomFor(float worldUnitsTall) {
    return 1280.0f / std::max(worldUnitsTall, 1.0f);
}

// An anti-aliased white disc, or a ring when `thickness` > 0, for world sprites.
std::shared_ptr<render::Picture> RoundPicture(int px, float thickness) {
    render::Image image(px, px, 0);
    const float r = static_cast<float>(px) / 2;
    for (int y = 0; y < px; ++y) {
        for (int x = 0; x < px; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            float cover = std::clamp(r - d, 0.0f, 1.0f);
            if (thickness > 0) {
                cover = std::min(cover, std::clamp(d - (r - thickness), 0.0f, 1.0f));
            }
            if (cover > 0) {
                image.Blend(x, y, Color::White(), cover);
            }
        }
    }
    return std::make_shared<render::Picture>(std::move(image), thickness > 0 ? "ring" : "disc");
}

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

// Keeps a camera on the active character.
class AvatarFollow : public engine::Component {
public:
    IntPtrVar* avatarPointer = nullptr;

    void Follow(const std::intptr_t&) {
        auto* node = gameObject().GetComponent<render::WorldNode>();
        AvatarConfigurator* active = Referred<AvatarConfigurator>(avatarPointer);
        const auto* at = active ? active->gameObject().GetComponent<render::WorldNode>() : nullptr;
        if (node && at) {
            node->SetWorldPosition(at->worldPosition());
        }
    }

protected:
    void OnEnable() override {
        if (avatarPointer) {
            Follow(avatarPointer->Value());
            avatarPointer->ValueSet.Subscribe(
                DelegateGeneric<std::intptr_t>::Bind<&AvatarFollow::Follow>(this));
        }
    }
    void OnDisable() override {
        if (avatarPointer) {
            avatarPointer->ValueSet.Unsubscribe(
                DelegateGeneric<std::intptr_t>::Bind<&AvatarFollow::Follow>(this));
        }
    }
};

// The chooser and the dressing page fade in when they come, ease-out, like screens.
class FadeIn : public engine::Component {
public:
    float seconds = 0.25f;

protected:
    void OnEnable() override {
        elapsed_ = 0;
        Apply();
    }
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
            node->groupAlpha = 0.2f + 0.8f * (1 - (1 - k) * (1 - k));
        }
    }
    float elapsed_ = 0;
};

// A world sprite of a built-in round picture.
render::WorldSprite& RoundSprite(SceneObject& o, std::shared_ptr<render::Picture> picture,
                                 engine::Vector2 size, Color color, int layer, int order) {
    auto& s = o.AddComponent<render::WorldSprite>();
    s.picture = std::move(picture);
    s.size = size;
    s.color = color;
    s.layer = layer;
    s.sortingOrder = order;
    return s;
}

// A camera into its own render target; `background` is what the picture sits on, so
// soft edges blend with it (clear for pictures over changing backgrounds).
render::Camera& TargetCamera(SceneObject& o, int width, int height, float zoom, std::uint32_t mask,
                             OnDemandCameras& rig, Color background) {
    auto& camera = o.AddComponent<render::Camera>();
    camera.target = std::make_shared<render::RenderTarget>(width, height, o.name());
    camera.zoom = zoom;
    camera.cullingMask = mask;
    camera.clearColor = background;
    rig.Add(camera);
    return camera;
}

ui::RawImage& ShowTarget(SceneObject& parent, const std::string& name, float x, float y, float w,
                         float h, const render::Camera& camera) {
    SceneObject& o = Kit::Node(parent, name, x, y, w, h);
    auto& raw = o.AddComponent<ui::RawImage>();
    raw.texture = camera.target;
    raw.preserveAspect = true;
    raw.raycastTarget = false;
    return raw;
}

// A square picture button of the editor's rows.
AvatarButton& PictureButton(SceneObject& row, const std::string& name, float x, float y,
                            float size) {
    SceneObject& o = Kit::Node(row, name, x, y, size, size);
    auto& face = Kit::Fill(o, Kit::PAGE, ui::Shape::RoundedRect, 24);
    face.raycastTarget = true;
    auto& b = o.AddComponent<AvatarButton>();
    b.image = &face;
    SceneObject& pic = Kit::Node(o, "Icon", 8, 8, size - 16, size - 16);
    b.picture = &pic.AddComponent<ui::Image>();
    b.picture->preserveAspect = true;
    b.picture->raycastTarget = false;
    b.picture->color = Kit::SECONDARY;
    auto& button = o.AddComponent<ui::Button>();
    button.colorTransition = false;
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
    return c.Luminance() > 0.8f ? Color::Lerp(c, Kit::SECONDARY, 0.5f) : c;
}

}  // namespace

AvatarFigure* AvatarEditorFlow::ActiveFigure() const {
    AvatarConfigurator* active = Referred<AvatarConfigurator>(avatarPointer);
    if (manFigure && active == manFigure->avatar) {
        return manFigure;
    }
    return womanFigure;
}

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
    if (itemsRow) {
        itemsRow->SetActive(false);
    }
    if (editor) {
        editor->SetActive(true);
    }
    RefreshPanels();
}

void AvatarEditorFlow::FocusGroup(std::size_t k) {
    AvatarFigure* figure = ActiveFigure();
    if (!figure || !figure->avatar || k >= figure->groups.size() ||
        k >= figure->avatar->options.size()) {
        return;
    }
    const std::string& name = figure->avatar->options[k].name;
    if (panelTitle && strings) {
        const std::string key = "avatarEditor.group." + name;
        panelTitle->SetText(strings->Has(key) ? strings->Get(key) : name);
    }
    const AvatarFigure::GroupParts& parts = figure->groups[k];
    // The part fills most of the round close-up.
    const float span = std::max({parts.extent.x, parts.extent.y, 64.0f}) * 1.3f;
    if (closeUpCamera) {
        closeUpCamera->zoom = ZoomFor(span);
    }
    if (closeUpBackdrop) {
        closeUpBackdrop->size = {span * 0.96f, span * 0.96f};
    }
    closeUpTarget.Value(parts.parts);
    if (closeUpWindow) {
        closeUpWindow->SetActive(true);
    }
}

void AvatarEditorFlow::OnDisable() {
    // The close-up part goes back onto the character whenever the screen goes away.
    closeUpTarget.Value(nullptr);
}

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

AvatarEditorScreen BuildAvatarEditorScreen(SceneObject& screens, engine::World& world,
                                           const Strings& strings, const AvatarEditorAssets& assets,
                                           const std::string& contentFolder) {
    using namespace Kit;
    using engine::render::TextAlign;
    AvatarEditorScreen s;

    auto content = std::make_shared<GameData::AvatarContent>();
    std::string contentDir = contentFolder;
    if (contentDir.empty()) {
        const std::string file = render::FindContentFile("avatar/avatar.json");
        const auto cut = file.rfind("/avatar/");
        contentDir = cut == std::string::npos ? std::string(".") : file.substr(0, cut);
    }
    try {
        *content = GameData::AvatarContent::Load(contentDir + "/avatar/avatar.json");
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
    auto picture = [pictures, contentDir](const std::string& path) {
        auto& p = (*pictures)[path];
        if (!p && !path.empty()) {
            p = render::Picture::Load(contentDir + "/" + path);
        }
        return p;
    };

    // ---- The world: both characters, the chooser's and editor's cameras, the close-up.
    SceneObject& root = world.CreateObject("AvatarWorld");
    s.world = &root;
    // Far from anything else the world draws.
    root.AddComponent<render::WorldNode>().position = {-20000, -20000, 0};
    auto& rig = root.AddComponent<OnDemandCameras>();
    s.cameras = &rig;
    const auto disc = RoundPicture(256, 0);
    const auto ring = RoundPicture(256, 10);

    AvatarFigure* figures[2] = {nullptr, nullptr};
    AvatarConfigurator* configurators[2] = {nullptr, nullptr};
    render::Camera* sideCameras[2] = {nullptr, nullptr};
    const char* names[2] = {"woman", "man"};
    const char* objectNames[2] = {"Woman", "Man"};
    for (int k = 0; k < 2; ++k) {
        const float x = (k == 0 ? -0.5f : 0.5f) * CHARACTER_GAP;
        // Where the character stands: its highlight, its shadow, its chooser camera.
        SceneObject& spot = root.CreateChild(std::string(objectNames[k]) + "Spot");
        spot.AddComponent<render::WorldNode>().position = {x, 0, 0};
        SceneObject& glow = spot.CreateChild("Highlight");
        glow.AddComponent<render::WorldNode>().position = {0, -36, 0};
        RoundSprite(glow, disc, {268, 268}, HIGHLIGHT_FILL, L::HIGHLIGHT, -30);
        SceneObject& edge = spot.CreateChild("HighlightRing");
        edge.AddComponent<render::WorldNode>().position = {0, -36, 0};
        RoundSprite(edge, ring, {268, 268}, PRIMARY, L::HIGHLIGHT, -29);
        SceneObject& shadow = spot.CreateChild("Shadow");
        shadow.AddComponent<render::WorldNode>().position = {0, 186, 0};
        RoundSprite(shadow, disc, {150, 26}, TEXT.WithAlpha(0.14f), L::GROUND, -20);
        SceneObject& cam = spot.CreateChild("Camera");
        cam.AddComponent<render::WorldNode>();
        sideCameras[k] = &TargetCamera(cam, 304, 456, ZoomFor(FIGURE_VIEW), 0, rig, SURFACE);

        // The character: configurator and figure filled before anything starts.
        SceneObject& character = root.CreateChild(objectNames[k]);
        character.SetActive(false);
        character.AddComponent<render::WorldNode>().position = {x, 0, 0};
        configurators[k] = &character.AddComponent<AvatarConfigurator>();
        configurators[k]->options = content->characters.at(names[k]).groups;
        figures[k] = &character.AddComponent<AvatarFigure>();
        figures[k]->avatar = configurators[k];
        figures[k]->Build(*content, names[k], picture, 0);
        character.SetActive(true);
    }
    s.woman = configurators[0];
    s.man = configurators[1];
    s.womanFigure = figures[0];
    s.manFigure = figures[1];

    SceneObject& selectorObject = root.CreateChild("AvatarSelector");
    selectorObject.SetActive(false);
    auto& avatarSelector = selectorObject.AddComponent<AvatarSelector>();
    avatarSelector.avatarPointer = assets.avatarPointer;
    avatarSelector.woman = s.woman;
    avatarSelector.man = s.man;
    avatarSelector.avatarSelection = assets.avatarSelection;
    avatarSelector.layerAvatar = L::AVATAR;
    avatarSelector.layerAvatarSupport01 = L::SUPPORT_WOMAN;
    avatarSelector.layerAvatarSupport02 = L::SUPPORT_MAN;
    avatarSelector.avatarConfiguration = assets.avatarConfiguration;
    avatarSelector.nickname = assets.nickname;
    avatarSelector.applyLayer = [](SceneObject& o, std::int32_t layer) {
        ItenCamera::ApplyLayerToAllChildren(o, layer);
    };
    selectorObject.SetActive(true);
    s.avatarSelector = &avatarSelector;

    // The chosen character, large, for the dressing page.
    SceneObject& editorCam = root.CreateChild("EditorCamera");
    editorCam.SetActive(false);
    editorCam.AddComponent<render::WorldNode>();
    editorCam.AddComponent<AvatarFollow>().avatarPointer = assets.avatarPointer;
    render::Camera& editorCamera =
        TargetCamera(editorCam, 360, 540, ZoomFor(FIGURE_VIEW),
                     L::Bit(L::AVATAR) | L::Bit(L::CLOSE_UP) | L::Bit(L::GROUND), rig, SURFACE);
    editorCam.SetActive(true);

    // The close-up: the chosen part on its own layer over a round backdrop.
    SceneObject& closeUpObject = root.CreateChild("CloseUp");
    closeUpObject.SetActive(false);
    closeUpObject.AddComponent<render::WorldNode>();
    SceneObject& closeUpCamObject = closeUpObject.CreateChild("Camera");
    closeUpCamObject.AddComponent<render::WorldNode>();
    render::Camera& closeUpCamera =
        TargetCamera(closeUpCamObject, 192, 192, ZoomFor(200), L::Bit(L::CLOSE_UP), rig, SURFACE);
    render::WorldSprite& backdrop =
        RoundSprite(closeUpCamObject, disc, {192, 192}, CLOSE_UP_FILL, L::CLOSE_UP, -40);
    auto& closeUp = closeUpObject.AddComponent<ItenCamera>();
    closeUp.itenCamera = &closeUpCamObject;
    s.closeUp = &closeUp;

    // ---- The screen.
    SceneObject& page = Page(screens, "AvatarSelection");
    s.page = &page;
    auto& flow = page.AddComponent<AvatarEditorFlow>();
    s.flow = &flow;
    s.onDone = &flow.onDone;
    flow.avatarSelector = &avatarSelector;
    flow.avatarPointer = assets.avatarPointer;
    flow.womanFigure = figures[0];
    flow.manFigure = figures[1];
    flow.strings = &strings;
    flow.closeUpCamera = &closeUpCamera;
    flow.closeUpBackdrop = &backdrop;
    closeUp.targetObj = &flow.closeUpTarget;
    closeUpObject.SetActive(true);

    auto& selector = page.AddComponent<UIAvatarSelector>();
    s.selector = &selector;
    selector.IDState = CoreState::AvatarSelection;
    selector.coreState = assets.coreState;
    selector.avatarSelection = assets.avatarSelection;
    selector.cameraLeft = sideCameras[0];
    selector.cameraRight = sideCameras[1];
    // The chosen character stands in its ring; the other one plainly.
    selector.normalLeft = L::Bit(L::SUPPORT_WOMAN) | L::Bit(L::GROUND);
    selector.normalRight = L::Bit(L::SUPPORT_MAN) | L::Bit(L::GROUND);
    selector.avatarLeft = L::Bit(L::AVATAR) | L::Bit(L::HIGHLIGHT) | L::Bit(L::GROUND);
    selector.avatarRight = L::Bit(L::AVATAR) | L::Bit(L::HIGHLIGHT) | L::Bit(L::GROUND);
    selector.ApplySelection(assets.avatarSelection ? assets.avatarSelection->Value() : 0);

    // The chooser.
    auto& title = Text(page, "Title", MARGIN, 56, WIDTH, 128, strings.Get("avatarEditor.title"), 48,
                       true, TEXT, TextAlign::Center);
    auto& subtitle =
        Text(page, "Subtitle", MARGIN, 192, WIDTH, 80, strings.Get("avatarEditor.subtitle"), 30,
             false, SECONDARY, TextAlign::Center);
    flow.chooser = {&title.gameObject(), &subtitle.gameObject()};
    const char* nameKeys[2] = {"avatarEditor.woman", "avatarEditor.man"};
    for (int k = 0; k < 2; ++k) {
        const float w = (WIDTH - 16) / 2;
        SceneObject& card = Card(page, objectNames[k], MARGIN + k * (w + 16), 296, w, 608);
        auto* face = card.GetComponent<ui::Image>();
        face->cornerRadius = 48;
        face->raycastTarget = true;
        auto& button = card.AddComponent<ui::Button>();
        button.normalColor = SURFACE;
        button.pressedColor = Color::FromHex(0xEEF3FD);
        button.SetTargetGraphic(face);
        ShowTarget(card, "Figure", 8, 32, w - 16, 456, *sideCameras[k]);
        Text(card, "Name", 0, 508, w, 64, strings.Get(nameKeys[k]), 36, true, TEXT,
             TextAlign::Center);
        const std::int32_t index = k + 1;
        UIAvatarSelector* sel = &selector;
        button.onClick.AddListener([sel, index] { sel->SelectAvatar(index); });
        flow.chooser.push_back(&card);
    }
    auto& later = Text(page, "Later", MARGIN, 940, WIDTH, 80, strings.Get("avatarEditor.later"), 30,
                       false, SECONDARY, TextAlign::Center);
    flow.chooser.push_back(&later.gameObject());
    for (SceneObject* o : flow.chooser) {
        o->AddComponent<FadeIn>();
    }

    // The dressing page.
    SceneObject& editor = Node(page, "Editor", 0, 0, CANVAS_W, CANVAS_H);
    editor.GetComponent<ui::UINode>()->Stretch();
    Fill(editor, PAGE).raycastTarget = true;
    editor.SetActive(false);
    editor.AddComponent<FadeIn>();
    flow.editor = &editor;
    s.editor = &editor;
    Text(editor, "Title", MARGIN, 40, WIDTH, 72, strings.Get("avatarEditor.dress"), 48, true, TEXT,
         TextAlign::Center);
    SceneObject& stage = Card(editor, "Stage", MARGIN, 128, WIDTH, 568);
    stage.GetComponent<ui::Image>()->cornerRadius = 48;
    ShowTarget(stage, "Figure", (WIDTH - 360) / 2, 14, 360, 540, editorCamera);
    SceneObject& window = Node(stage, "CloseUp", WIDTH - 24 - 184, 24, 184, 184);
    auto& windowFace = Fill(window, SURFACE, ui::Shape::Circle);
    windowFace.outlineWidth = 2;
    ShowTarget(window, "Part", 4, 4, 176, 176, closeUpCamera);
    // Over the picture's square corners.
    Fill(Node(window, "Ring", 0, 0, 184, 184), BORDER, ui::Shape::Ring).ringThickness = 6;
    window.SetActive(false);
    flow.closeUpWindow = &window;

    SceneObject& groupRow = Node(editor, "Groups", MARGIN, 720, WIDTH, 96);
    auto& itemRow = Card(editor, "Items", MARGIN, 880, WIDTH, 128);
    auto& colourRow = Card(editor, "Colours", MARGIN, 1024, WIDTH, 96);
    flow.itemsRow = &itemRow;
    flow.coloursRow = &colourRow;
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
    groups.itensArray = items.itensArray = &flow.itensArray;
    groups.colorArray = items.colorArray = colours.colorArray = &flow.colorArray;
    groups.pictures = items.pictures = picture;
    AvatarEditorFlow* f = &flow;
    for (int k = 0; k < 6; ++k) {
        AvatarButton& b = PictureButton(groupRow, "B" + std::to_string(k), k * 112.0f, 0, 96);
        groups.buttonsGroup.push_back(&b);
        // After the group's own click: its title and its close-up.
        b.gameObject().GetComponent<ui::Button>()->onClick.AddListener(
            [f, k] { f->FocusGroup(static_cast<std::size_t>(k)); });
    }
    for (int k = 0; k < 6; ++k) {
        items.buttons.push_back(
            &PictureButton(itemRow, "B" + std::to_string(k), 16 + k * 106.0f, 16, 96));
    }
    std::vector<SceneObject*> marks;
    for (int k = 0; k < 8; ++k) {
        SceneObject& o = Node(colourRow, "C" + std::to_string(k), 16 + k * 80.0f, 16, 64, 64);
        auto& img = Fill(o, SURFACE, ui::Shape::Circle);
        img.raycastTarget = true;
        auto& c = o.AddComponent<UIColorButton>();
        c.image = &img;
        Fill(Node(o, "Edge", 0, 0, 64, 64), BORDER, ui::Shape::Ring).ringThickness = 2;
        SceneObject& mark = Node(o, "Mark", -6, -6, 76, 76);
        Fill(mark, PRIMARY, ui::Shape::Ring).ringThickness = 4;
        mark.SetActive(false);
        marks.push_back(&mark);
        auto& button = o.AddComponent<ui::Button>();
        button.colorTransition = false;
        button.onClick.AddListener([&c] { c.OnClick(); });
        colours.buttons.push_back(&c);
    }
    items.onShow.AddListener([f, &items] {
        f->itemsRow->SetActive(true);
        const ColorGroup* palette = items.group ? items.group->ActivePalette() : nullptr;
        for (AvatarButton* b : items.buttons) {
            const auto* item = static_cast<const AvatarConfigurator::Subgroup*>(b->data);
            b->picture->color =
                IconColour(item && item->colorGroup ? item->colorGroup.get() : palette);
        }
        f->RefreshPanels();
    });
    items.onSelect.AddListener([f] {
        f->itemsRow->SetActive(false);
        f->RefreshPanels();
    });
    colours.onShow.AddListener([f, &colours, marks] {
        f->coloursRow->SetActive(true);
        for (std::size_t k = 0; k < marks.size(); ++k) {
            marks[k]->SetActive(colours.colorGroup &&
                                static_cast<std::int32_t>(k) == colours.colorGroup->Index());
        }
        f->RefreshPanels();
    });
    colours.onSelectColor.AddListener([f, &items] {
        f->coloursRow->SetActive(false);
        // The item icons show the new colour.
        if (f->itemsRow->activeSelf() && items.group) {
            for (AvatarButton* b : items.buttons) {
                const auto* item = static_cast<const AvatarConfigurator::Subgroup*>(b->data);
                if (item && item->colorGroup) {
                    b->picture->color = IconColour(item->colorGroup.get());
                }
            }
        }
        f->RefreshPanels();
    });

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
    selector.onSubmit.AddListener([f] { f->ShowEditor(); });

    // The content and pictures live as long as the world's objects use them.
    auto& keeper = root.CreateChild("Content");
    struct Keep : engine::Component {
        std::shared_ptr<GameData::AvatarContent> content;
        std::shared_ptr<std::map<std::string, std::shared_ptr<render::Picture>>> pictures;
    };
    auto& keep = keeper.AddComponent<Keep>();
    keep.content = content;
    keep.pictures = pictures;
    return s;
}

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
    const int w = std::max(16, static_cast<int>(std::lround(width)));
    const int h = std::max(16, static_cast<int>(std::lround(height)));
    const engine::Vector2 figure = editor.womanFigure && editor.womanFigure->size.x > 0
                                       ? editor.womanFigure->size
                                       : engine::Vector2{256, 384};
    // The whole character, a little inside the frame whatever its shape.
    const float tall = std::max(figure.y * 1.08f,
                                figure.x * 1.08f * static_cast<float>(h) / static_cast<float>(w));
    SceneObject& cam = editor.world->CreateChild("PortraitCamera");
    cam.SetActive(false);
    cam.AddComponent<render::WorldNode>();
    cam.AddComponent<AvatarFollow>().avatarPointer = editor.avatarSelector->avatarPointer;
    render::Camera& camera =
        TargetCamera(cam, w, h, ZoomFor(tall), L::Bit(L::AVATAR), *editor.cameras, CLEAR);
    cam.SetActive(true);
    raw.texture = camera.target;
    return o;
}

}  // namespace UI
