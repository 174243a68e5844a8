/*
 * Builds the page's object tree in code: a full-page gradient backdrop, two captioned cards and a
 * footer. Three shared variables held on the page tie the components together. One carries the
 * requested gradient from the button to the swatch and the world background, one carries the
 * render texture from the camera's object to the picture showing it, and one carries the version
 * text to its label. The build runs with the page switched off, and the page gets its former state
 * back at the end.
 */
#include "EffectsPage.h"
#include "engine/ui/Palette.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "effects/BackgroundEffect.h"
#include "effects/FPSMeasure.h"
#include "effects/GradientLoops.h"
#include "effects/RenderTextures.h"
#include "effects/Rotators.h"
#include "effects/SharedMaterialOffset.h"
#include "effects/UIVertexColorGradient.h"
#include "effects/VersionToStringVar.h"
#include "effects/VertexColorGradientSet.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "engine/render/World2D.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"

namespace gallery {

using engine::Color;
using engine::SceneObject;
namespace ui = engine::ui;
namespace render = engine::render;

namespace {

using engine::ui::palette::BORDER;
using engine::ui::palette::CORRECT;
using engine::ui::palette::PAGE;
using engine::ui::palette::POINTS;
using engine::ui::palette::PRIMARY;
using engine::ui::palette::SECONDARY;
using engine::ui::palette::SURFACE;
using engine::ui::palette::TEXT;

constexpr float MARGIN = 32;
constexpr float PAD = 24;
// 720 less two margins makes cards 656 wide, and two pads off that leave 608 for their content.
constexpr float WIDTH = 720 - 2 * MARGIN;
constexpr float INNER = WIDTH - 2 * PAD;
constexpr int WORLD_LAYER = 4;  // the page's own world, seen only by its camera

// The page's shared assets, owned by its root so that they outlive every component
// wired to them.
struct EffectsPageAssets : engine::Component {
    // Pointers to these three fields are handed to components on the page and its children, so
    // this component has to stay on the page as long as they do.
    VertexColorGradientVar gradient;
    RenderTextureVar view;
    StringVar version;
};

// Shows a string variable in a label, with a fixed text before it.
struct ShowString : engine::Component {
    // Source and label must be set before the component is enabled, as OnEnable reads through both
    // at once.
    StringVar* source = nullptr;
    ui::Label* label = nullptr;
    std::string prefix;
    void Show(const std::string& value) { label->SetText(prefix + value); }
    void OnEnable() override {
        // The value already there is shown first, as the subscription brings only later changes.
        // The version may therefore be published before or after this label is enabled.
        Show(source->Value());
        source->ValueChange += Delegate<std::string>::Bind<&ShowString::Show>(this);
    }
    void OnDisable() override {
        // Binds the same method and object as OnEnable, so that the subscription made there is the
        // one removed. Left in place, it would go on calling a component that is off or gone.
        source->ValueChange -= Delegate<std::string>::Bind<&ShowString::Show>(this);
    }
};

// Moves a texture offset on at a steady rate, as an animation would.
struct OffsetDrift : engine::Component {
    SharedMaterialOffset* offset = nullptr;
    engine::Vector2 perSecond{0.5f, 0};
    void Update() override {
        // Scaling by the frame's time keeps the speed the same at any frame rate: a frame of 0.125
        // s adds 0.0625, and a whole texture width passes in two seconds.
        offset->offset = offset->offset + perSecond * world().clock().deltaTime();
    }
};

// Returns three colour loops, in blue, amber and green. Both users start from index 0, so the
// order here decides what is seen first and what the button brings next.
std::vector<VertexColorGradient> DemoGradients() {
    const Color sky = Color::FromHex(0xDCE8FD), mid = Color::FromHex(0x5B8DEF);
    const Color sand = Color::FromHex(0xFDEBC8), mint = Color::FromHex(0xCDEFDD);
    return {
        effects::CornerLoops({sky, mid, PRIMARY, sky}, {mid, sky, sky, PRIMARY}),
        effects::CornerLoops({sand, POINTS, Color::FromHex(0xE0453A), sand},
                             {POINTS, sand, sand, POINTS}),
        effects::CornerLoops({mint, CORRECT, Color::FromHex(0x13774A), mint},
                             {CORRECT, mint, mint, CORRECT}),
    };
}

SceneObject& Card(SceneObject& parent, const std::string& name, const std::string& caption, float y,
                  float h) {
    ui::Text(parent, name + "Caption", MARGIN + 8, y, WIDTH, 24, caption, 24, true, SECONDARY);
    // A y of 16 puts the card at 48 and, with a height of 312, its foot at 360, which leaves 16
    // before the next caption at 376.
    SceneObject& card = ui::Node(parent, name, MARGIN, y + 32, WIDTH, h);
    auto& img = ui::Fill(card, SURFACE, ui::Shape::RoundedRect, 24);
    img.outlineWidth = 2;
    img.outlineColor = BORDER;
    return card;
}

// The gradient card: the drawer, and a button that queues the next gradient.
void BuildGradientCard(SceneObject& page, EffectsPageAssets& assets) {
    SceneObject& card = Card(page, "Gradient", "Gradiente que troca de cores", 16, 312);
    SceneObject& swatch = ui::Node(card, "Swatch", PAD, PAD, INNER, 160);
    auto& drawer = swatch.AddComponent<UIVertexColorGradient>();
    const auto gradients = DemoGradients();
    drawer.gradient = gradients[0];
    // The drawer starts on the first gradient and takes later ones from this variable, which the
    // setters below write to.
    drawer.vertexColorGradientVar = &assets.gradient;
    drawer.speed = 0.25f;

    SceneObject& next = ui::Node(card, "Next", PAD, PAD + 184, INNER, 96);
    // The shared fill does not catch the pointer by itself, so that is turned on here for the
    // button to be tapped.
    ui::Fill(next, PRIMARY, ui::Shape::RoundedRect, 24).raycastTarget = true;
    auto& label = ui::Text(next, "Label", 0, 0, INNER, 96, "Trocar cores", 30, true, SURFACE,
                           render::TextAlign::Center);
    label.wrap = false;
    label.gameObject().GetComponent<ui::UINode>()->Stretch();
    // One setter per gradient; the button publishes them in turn.
    std::vector<VertexColorGradientSet*> setters;
    for (std::size_t i = 0; i < gradients.size(); ++i) {
        auto& setter = next.AddComponent<VertexColorGradientSet>();
        setter.vertexColorGradientVar = &assets.gradient;
        // Each setter holds the gradient after its own index, since the swatch already shows the
        // first: setter 0 holds gradient 1, setter 1 holds 2, and setter 2 wraps round to 0.
        setter.vertexColorGradient = gradients[(i + 1) % gradients.size()];
        setters.push_back(&setter);
    }
    // A lambda that is not mutable cannot change what it captured by value, so the count sits
    // behind a shared pointer. Copies of the listener then go on with the same count.
    auto turn = std::make_shared<std::size_t>(0);
    next.AddComponent<ui::Button>().onClick.AddListener([setters, turn] {
        // Presses 1, 2 and 3 use setters 0, 1 and 2, and press 4 comes back to setter 0. The list
        // must not be empty, or the remainder would divide by zero.
        setters[*turn % setters.size()]->Set();
        ++*turn;
    });
}

// A world of its own on one layer: the background quad and two turning cards, drawn by
// a camera into a render texture made for the screen.
void BuildWorldView(SceneObject& page, SceneObject& card, EffectsPageAssets& assets) {
    SceneObject& world = page.CreateChild("World");
    world.AddComponent<render::WorldNode>();
    SceneObject& quad = world.CreateChild("Background");
    quad.AddComponent<render::WorldNode>().scale = {1280, 1280, 1};
    auto& mesh = quad.AddComponent<render::WorldMesh>();
    mesh.layer = WORLD_LAYER;
    mesh.sortingOrder = -10;
    auto& background = quad.AddComponent<BackgroundEffect>();
    background.gradient = DemoGradients()[0];
    // Same starting gradient and same variable as the swatch, so one press changes both.
    background.vertexColorGradientVar = &assets.gradient;
    background.speed = 0.25f;

    SceneObject& square = world.CreateChild("Square");
    square.AddComponent<render::WorldNode>().position = {-220, 0, 0};
    auto& squareSprite = square.AddComponent<render::WorldSprite>();
    squareSprite.layer = WORLD_LAYER;
    squareSprite.size = {360, 360};
    squareSprite.color = SURFACE.WithAlpha(0.85f);
    square.AddComponent<SimpleRotate>().angle = {0, 0, 45};

    SceneObject& coin = world.CreateChild("Coin");
    coin.AddComponent<render::WorldNode>().position = {300, 0, 0};
    auto& coinSprite = coin.AddComponent<render::WorldSprite>();
    coinSprite.layer = WORLD_LAYER;
    coinSprite.size = {300, 300};
    coinSprite.color = POINTS;
    coin.AddComponent<SimplyRotate>().rotation = 120;

    SceneObject& camObj = page.CreateChild("WorldCamera");
    auto& cam = camObj.AddComponent<render::Camera>();
    // The mask has one bit per layer: 1 shifted by 4 is 16, which lets layer 4 alone through. The
    // quad and both sprites must carry that layer to be seen.
    cam.cullingMask = 1u << WORLD_LAYER;
    cam.clearColor = PAGE;
    auto& texture = camObj.AddComponent<DynamicRenderTexture>();
    // Texture, camera and picture meet in this one variable, so all three have to point at the
    // same one.
    texture.renderTextureObj = &assets.view;
    texture.textureName = "EffectsView";
    texture.scale = 0.5f;
    auto& toCamera = camObj.AddComponent<RenderTextureVarToCamera>();
    toCamera.renderTextureObj = &assets.view;
    toCamera.cameraTarger = &cam;

    SceneObject& viewObj = ui::Node(card, "View", PAD, PAD, 300, 300);
    auto& view = viewObj.AddComponent<ui::RawImage>();
    // The box is square, so the picture keeps the texture's own proportions instead of being
    // stretched to fit.
    view.preserveAspect = true;
    view.raycastTarget = false;
    auto& toPicture = viewObj.AddComponent<RenderTextureToRawImage>();
    toPicture.renderTextureObj = &assets.view;
    toPicture.rawImageTarget = &view;
}

// Motions in the UI: a scrolling striped texture, a turning star and a spinning coin.
void BuildMotions(SceneObject& card) {
    // The right-hand column starts at 24 + 300 + 24 = 348 and is 608 - 300 - 24 = 284 wide, which
    // ends it at 632, one pad from the card's edge.
    constexpr float X = PAD + 300 + PAD;
    constexpr float W = INNER - 300 - PAD;
    // Two bands of 16 texels: wide enough that the pieces of the repeat meet cleanly.
    engine::render::Image stripes(32, 1, 0xFFFFFFFFu);
    // The image starts all white, so colouring texels 0 to 15 leaves 16 to 31 as the white band.
    for (int x = 0; x < 16; ++x) {
        stripes.Set(x, 0, 0xFFEB6F2Fu);  // the primary blue, as RGBA bytes in memory order
    }
    SceneObject& band = ui::Node(card, "Stripes", X, PAD, W, 120);
    auto& picture = band.AddComponent<ui::RawImage>();
    picture.texture = std::make_shared<render::Picture>(stripes, "stripes");
    // A width of 4 repeats the texture four times across the 284 units, about 71 units a repeat.
    picture.uvRect = {0, 0, 4, 1};
    picture.raycastTarget = false;
    auto& scroller = band.AddComponent<SharedMaterialOffset>();
    scroller.rendererOffset = &picture;
    band.AddComponent<OffsetDrift>().offset = &scroller;

    SceneObject& star = ui::Node(card, "Star", X + 16, PAD + 160, 104, 104);
    ui::Fill(star, POINTS, ui::Shape::RoundedRect, 16);
    star.AddComponent<SimpleRotate>().angle = {0, 0, 90};

    // Its right edge is at 348 + 284 - 120 + 104 = 616, the same 16 units inside the column as the
    // star on the left.
    SceneObject& coin = ui::Node(card, "Coin", X + W - 120, PAD + 160, 104, 104);
    ui::Fill(coin, CORRECT, ui::Shape::Circle);
    coin.AddComponent<SimplyRotate>().rotation = 180;
}

}  // namespace

void BuildEffectsPage(SceneObject& page) {
    // Built switched off, so that every component is wired before it is enabled.
    const bool wasActive = page.activeSelf();
    page.SetActive(false);
    // A bare object, such as the one the gallery passes in, gets a node that fills its parent; a
    // page that has its own keeps it.
    if (!page.GetComponent<ui::UINode>()) {
        page.AddComponent<ui::UINode>().Stretch();
    }
    auto& assets = page.AddComponent<EffectsPageAssets>();

    SceneObject& backdrop = ui::Node(page, "Backdrop", 0, 0, 720, 1280);
    backdrop.GetComponent<ui::UINode>()->Stretch();
    // No shared variable is set on this gradient, so the button does not change the backdrop.
    auto& pageGradient = backdrop.AddComponent<UIVertexColorGradient>();
    pageGradient.gradient =
        effects::CornerLoops({PAGE, PAGE, Color::FromHex(0xEEF3FD), Color::FromHex(0xE8EFFC)},
                             {Color::FromHex(0xE8EFFC), Color::FromHex(0xF1F4F9), PAGE, PAGE});
    pageGradient.speed = 0.1f;
    // The page catches the pointer, so the screen under it stays untouched.
    pageGradient.raycastTarget = true;

    BuildGradientCard(page, assets);
    SceneObject& worldCard = Card(page, "Motion", "Mundo, textura e rotação", 376, 348);
    BuildWorldView(page, worldCard, assets);
    BuildMotions(worldCard);

    // The page sits under the gallery's tabs, 1136 high.
    SceneObject& footer = ui::Node(page, "Footer", MARGIN, 1056, WIDTH, 48);
    ui::Text(footer, "FpsCaption", 0, 0, 120, 48, "FPS", 30, true, SECONDARY);
    auto& fpsLabel = ui::Text(footer, "Fps", 96, 0, 120, 48, "–", 30, true, TEXT);
    footer.AddComponent<FPSMeasure>().text = &fpsLabel;
    auto& versionLabel = ui::Text(footer, "Version", WIDTH - 320, 0, 320, 48, "", 30, false,
                                  SECONDARY, render::TextAlign::Right);
    auto& show = footer.AddComponent<ShowString>();
    show.source = &assets.version;
    show.label = &versionLabel;
    show.prefix = "Versão ";
    footer.AddComponent<VersionToStringVar>().versionVar = &assets.version;

    // Comes last, as enabling runs ShowString's OnEnable, which needs its source and label. A page
    // that came in switched off stays off.
    page.SetActive(wasActive);
}

}  // namespace gallery
