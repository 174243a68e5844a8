/*
 * Builds the gallery scene in one pass and returns pointers to its main parts. The small world and
 * its camera come first, because a picture in the UI shows the camera's render target. The canvas
 * follows, with a header, four captioned cards and the effects page, which starts switched off.
 * After the build, a driver component moves the timer, the level bar and the dirt value with the
 * clock, and the play button's listener sends a star to the tap counter and pops the badge when it
 * lands.
 */
#include "GalleryScene.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "EffectsPage.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/World2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UINode.h"

namespace gallery {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
namespace render = engine::render;
namespace anim = engine::anim;

namespace {

// These colours, the grid below and the helpers Paint, Card and MakeButton have the same names as
// those in GalleryKit.h. Including that header here would make their uses in BuildGallery
// ambiguous, as it sits outside the unnamed namespace and would see both sets.
const Color PAGE = Color::FromHex(0xF4F6FA);
const Color SURFACE = Color::FromHex(0xFFFFFF);
const Color BORDER = Color::FromHex(0xE3E7EF);
const Color TEXT = Color::FromHex(0x1E2430);
const Color SECONDARY = Color::FromHex(0x667085);
const Color PRIMARY = Color::FromHex(0x2F6FEB);
const Color PRIMARY_PRESSED = Color::FromHex(0x2458BF);
const Color DISABLED = Color::FromHex(0xB8C4DA);
const Color POINTS = Color::FromHex(0xF5A524);
const Color CORRECT = Color::FromHex(0x1FA463);
const Color WRONG = Color::FromHex(0xE0453A);
const Color TIMEOUT = Color::FromHex(0x8A94A6);

constexpr float MARGIN = 32;
constexpr float PAD = 24;
constexpr float WIDTH = 720 - 2 * MARGIN;
constexpr float INNER = WIDTH - 2 * PAD;

using ui::Node;
using ui::Text;

// Unlike the shared fill, gallery fills catch the pointer.
ui::Image& Paint(SceneObject& o, Color c, ui::Shape shape = ui::Shape::Rectangle,
                 float radius = 24) {
    // raycastTarget is left alone here, so callers that paint mere decoration switch it off on the
    // image returned.
    auto& img = o.AddComponent<ui::Image>();
    img.color = c;
    img.shape = shape;
    img.cornerRadius = radius;
    return img;
}

// A white card with the software renderer's 2-point border and a caption above it.
SceneObject& Card(SceneObject& parent, const std::string& name, const std::string& caption, float y,
                  float h) {
    Text(parent, name + "Caption", MARGIN + 8, y, WIDTH, 24, caption, 24, true, SECONDARY);
    // The four cards follow each other with 24 units between them: the first has its caption at
    // 152, runs from 184 to 408, and the next caption is at 432.
    SceneObject& card = Node(parent, name, MARGIN, y + 32, WIDTH, h);
    auto& img = Paint(card, SURFACE, ui::Shape::RoundedRect, 24);
    img.outlineWidth = 2;
    img.outlineColor = BORDER;
    img.raycastTarget = false;
    return card;
}

ui::Button& MakeButton(SceneObject& parent, const std::string& name, float x, float y, float w,
                       float h, const std::string& label) {
    SceneObject& o = Node(parent, name, x, y, w, h);
    Paint(o, PRIMARY, ui::Shape::RoundedRect, 24);
    auto& b = o.AddComponent<ui::Button>();
    auto& l =
        Text(o, "Label", 0, 0, w, h, label, 30, true, SURFACE, engine::render::TextAlign::Center);
    l.wrap = false;
    // From here on the label follows the button's rectangle; the size given above is only its
    // starting one.
    l.gameObject().GetComponent<ui::UINode>()->Stretch();
    return b;
}

ui::Toggle& MakeCheckbox(SceneObject& parent, const std::string& name, float x, float y,
                         const std::string& label, bool on) {
    SceneObject& row = Node(parent, name, x, y, 280, 56);
    // An invisible fill over the whole 280 by 56 row catches the pointer, so a tap on the label or
    // the gap works as well as one on the box.
    Paint(row, Color::White().WithAlpha(0)).raycastTarget = true;
    SceneObject& box = Node(row, "Box", 0, 4, 48, 48);
    auto& boxImg = Paint(box, SURFACE, ui::Shape::RoundedRect, 12);
    boxImg.outlineWidth = 3;
    boxImg.outlineColor = DISABLED;
    SceneObject& check = Node(box, "Check", 0, 0, 48, 48);
    check.GetComponent<ui::UINode>()->Stretch();
    // Lets taps through to the row, which holds the toggle.
    Paint(check, PRIMARY, ui::Shape::RoundedRect, 12).raycastTarget = false;
    auto& mark = Text(check, "Mark", 0, 0, 48, 48, "\u2713", 32, true, SURFACE,
                      engine::render::TextAlign::Center);
    mark.wrap = false;
    mark.gameObject().GetComponent<ui::UINode>()->Stretch();
    auto& t = row.AddComponent<ui::Toggle>();
    // The press colours go to the box, not to the row's own fill, which has to stay transparent.
    t.SetTargetGraphic(&boxImg);
    t.normalColor = SURFACE;
    t.pressedColor = BORDER;
    t.checkmark = check.GetComponent<ui::Image>();
    t.pressedScale = 1;
    // Sets the starting state without telling listeners, once the box and the checkmark that show
    // it are wired.
    t.SetIsOnWithoutNotify(on);
    Text(row, "Label", 64, 0, 216, 56, label, 30, false, TEXT);
    return t;
}

ui::InputField& MakeField(SceneObject& parent, const std::string& name, float x, float y, float w,
                          const std::string& hint, ui::InputField::ContentType type, int limit) {
    SceneObject& o = Node(parent, name, x, y, w, 88);
    auto& bg = Paint(o, PAGE, ui::Shape::RoundedRect, 24);
    bg.outlineWidth = 2;
    bg.outlineColor = BORDER;
    auto& f = o.AddComponent<ui::InputField>();
    f.contentType = type;
    f.characterLimit = limit;
    // The hint and the typed text share one rectangle, 24 in from each side, so the text begins
    // just where the hint stood. A field 296 wide leaves 248 for them.
    auto& ph = Text(o, "Placeholder", 24, 0, w - 48, 88, hint, 30, false, SECONDARY);
    ph.wrap = false;
    auto& tx = Text(o, "Text", 24, 0, w - 48, 88, "", 30, false, TEXT);
    tx.wrap = false;
    f.placeholder = &ph;
    f.textLabel = &tx;
    return f;
}

// The radar chart of the statistics screen: six corners out from the centre.
class RadarChart final : public ui::MeshGraphic {
public:
    // Reach of each corner as a share of the radius, 0 at the centre and 1 on the grid's edge,
    // starting at the top and going clockwise.
    std::array<float, 6> values{0.9f, 0.6f, 0.8f, 0.45f, 0.7f, 0.55f};

protected:
    void OnPopulateMesh(ui::MeshBuilder& mesh, const engine::Rect& r) override {
        const Vector2 c = r.center();
        // Half the shorter side, so the chart stays regular in a rectangle that is not square; 136
        // by 136 gives 68.
        const float radius = std::min(r.width, r.height) * 0.5f;
        auto corner = [&](int i, float k) {
            // Steps of 60 degrees from the top, with y growing downwards. Corner 1 at 0.6 of a
            // radius of 68 lies about 35.3 right of the centre and 20.4 above it.
            const float a = static_cast<float>(i) * 3.14159265f / 3.0f;
            return Vector2{c.x + std::sin(a) * radius * k, c.y - std::cos(a) * radius * k};
        };
        // The grid: a pale full hexagon, then the values over it.
        const int centre = mesh.AddVertex(c, BORDER);
        for (int i = 0; i < 6; ++i) {
            mesh.AddVertex(corner(i, 1.0f), BORDER);
        }
        for (int i = 0; i < 6; ++i) {
            // Six triangles fan out from the centre, and the remainder closes the ring: the last
            // one is 0, 6, 1. The literal 1 counts on the centre being vertex 0, so the grid has
            // to come first in the mesh.
            mesh.AddTriangle(centre, 1 + i, 1 + (i + 1) % 6);
        }
        const Color fill = PRIMARY.WithAlpha(0.85f);
        // The second fan is offset by its own centre's index. With seven grid vertices before it
        // that is 7, its corners are 8 to 13, and the last triangle is 7, 13, 8.
        const int c2 = mesh.AddVertex(c, fill);
        for (int i = 0; i < 6; ++i) {
            mesh.AddVertex(corner(i, values[static_cast<std::size_t>(i)]), fill);
        }
        for (int i = 0; i < 6; ++i) {
            mesh.AddTriangle(c2, c2 + 1 + i, c2 + 1 + (i + 1) % 6);
        }
    }
};

// Drives the moving parts: the timer ring, the level bar, the dirt value.
class GalleryDriver final : public engine::Component {
public:
    // Each of these three may stay null, in which case Update skips that part.
    ui::Image* ring = nullptr;
    ui::Label* ringLabel = nullptr;
    ui::Image* vertical = nullptr;
    float elapsed = 0;

protected:
    void Update() override {
        elapsed += world().clock().deltaTime();
        const float period = 15;
        // The remainder is at least 0 and below 15, so the time left runs from 15 down to just
        // above 0 and then starts again. At 20 seconds elapsed it is 10, which fills two thirds of
        // the ring.
        const float left = period - std::fmod(elapsed, period);
        if (ring) {
            ring->fillAmount = left / period;
            // Amber in the last quarter, as the play screens' timer.
            ring->color = ring->fillAmount < 0.25f ? POINTS : PRIMARY;
        }
        if (ringLabel) {
            // Rounding up makes the label count from 15 to 1 and never show 0.
            const int secs = static_cast<int>(std::ceil(left));
            // The text is set only when the whole second changes, not on each frame.
            if (secs != shown_) {
                shown_ = secs;
                ringLabel->SetText(std::to_string(secs));
            }
        }
        if (vertical) {
            // Swings between 0.1 and 0.9, so the bar is never quite empty or full.
            vertical->fillAmount = 0.5f + 0.4f * std::sin(elapsed * 1.5f);
        }
        // Set whether or not the pointers above are wired, as the dirt sprites read it by name. It
        // swings between 0.05 and 0.75.
        render::Shader::SetGlobalFloat("_CutoutDirt", 0.4f + 0.35f * std::sin(elapsed * 0.8f));
    }

private:
    // The count is always 1 to 15, so -1 makes the first update write the label.
    int shown_ = -1;
};

// Fills in refs.particles and refs.camera. Everything meant for the camera sits on layer 1, and
// sorting orders stack it: background -10, dirt 1, particles 5.
void BuildWorld(engine::World& world, GalleryRefs& refs) {
    SceneObject& root = world.CreateObject("GalleryWorld");
    root.AddComponent<render::WorldNode>();
    // A four-corner gradient quad as the background of the store.
    SceneObject& bg = root.CreateChild("Background");
    bg.AddComponent<render::WorldNode>();
    auto& mesh = bg.AddComponent<render::WorldMesh>();
    mesh.layer = 1;
    mesh.sortingOrder = -10;
    // One corner per colour below, in the same order, 400 by 320 units around the origin to match
    // the camera's target.
    mesh.vertices = {{-200, -160, 0}, {200, -160, 0}, {200, 160, 0}, {-200, 160, 0}};
    mesh.colors = {Color::FromHex(0xDCE8FD), Color::FromHex(0xB9D0FA), Color::FromHex(0x2F6FEB),
                   Color::FromHex(0x5B8DEF)};
    // Two triangles that share the diagonal from vertex 0 to vertex 2.
    mesh.triangles = {0, 1, 2, 2, 3, 0};
    // The floor, and dirt on it that follows the "_CutoutDirt" global value.
    SceneObject& floor = root.CreateChild("Floor");
    floor.AddComponent<render::WorldNode>().position = {0, 120, 0};
    auto& floorSprite = floor.AddComponent<render::WorldSprite>();
    floorSprite.layer = 1;
    floorSprite.size = {400, 80};
    floorSprite.color = TIMEOUT;
    for (int i = 0; i < 5; ++i) {
        SceneObject& dirt = floor.CreateChild("Dirt" + std::to_string(i));
        // Positions are relative to the floor. The five patches stand at x -150, -75, 0, 75 and
        // 150, with y alternating between -10 and -2.
        dirt.AddComponent<render::WorldNode>().position = {
            -150.0f + 75.0f * static_cast<float>(i), -10.0f + 8.0f * static_cast<float>(i % 2), 0};
        auto& s = dirt.AddComponent<render::WorldSprite>();
        s.layer = 1;
        s.sortingOrder = 1;
        s.size = {44, 18};
        s.color = Color::FromHex(0x6B4F2A);
        // Must be the same name that the driver sets, or the dirt would stop following it.
        s.alphaFromGlobal = render::Shader::PropertyToID("_CutoutDirt");
    }
    // Celebration particles in the area's two colours.
    SceneObject& fx = root.CreateChild("Particles");
    fx.AddComponent<render::WorldNode>().position = {0, 70, 0};
    auto& p = fx.AddComponent<render::ParticleEmitter>();
    p.layer = 1;
    p.sortingOrder = 5;
    p.startColor.colorKeys = {{POINTS, 0}, {WRONG, 1}};
    p.rate = 30;
    p.speed = 150;
    p.size = 14;
    p.gravity = 60;
    refs.particles = &p;
    // On layer 2: the camera's mask leaves it out.
    SceneObject& hidden = root.CreateChild("HiddenLayer");
    hidden.AddComponent<render::WorldNode>();
    auto& hs = hidden.AddComponent<render::WorldSprite>();
    hs.layer = 2;
    // As large as the view and red, so a mask that let this layer through would show at once.
    hs.size = {400, 320};
    hs.color = WRONG;

    SceneObject& camObj = world.CreateObject("GalleryCamera");
    auto& cam = camObj.AddComponent<render::Camera>();
    // The mask holds bits, not a layer number: 1 shifted by 1 is the value 2, which means layer 1,
    // while layer 2 would be the value 4.
    cam.cullingMask = 1u << 1;
    // Held by a shared pointer because the picture in the Lists card shows this same target.
    cam.target = std::make_shared<render::RenderTarget>(400, 320, "GalleryView");
    cam.zoom = 4;  // 320 target pixels show 320 world units
    cam.clearColor = PAGE;
    refs.camera = &cam;
}

}  // namespace

std::string DefaultAssetDir() {
#ifdef NUV_GALLERY_ASSETS
    // The directory fixed at build time is used only if it exists at run time; a missing one gives
    // false, not an error. The fallback is relative, so it depends on the working directory.
    if (std::filesystem::is_directory(NUV_GALLERY_ASSETS)) {
        return NUV_GALLERY_ASSETS;
    }
#endif
    return "tools/gallery/assets";
}

// The pointers returned lead to components inside the world's objects, so they are of use only
// while those objects exist. Pictures are looked up under assetDir.
GalleryRefs BuildGallery(engine::World& world, const std::string& assetDir) {
    GalleryRefs refs;
    // Has to run before the UI is built, as the CameraView picture reads refs.camera.
    BuildWorld(world, refs);

    SceneObject& canvasObj = world.CreateObject("GalleryCanvas");
    refs.canvas = &canvasObj.AddComponent<ui::Canvas>();
    SceneObject& page = canvasObj.CreateChild("Gallery");
    page.AddComponent<ui::UINode>().Stretch();
    Paint(page, PAGE).raycastTarget = false;

    // Header: title, the tap counter, a badge pill that pops, the missing-picture stand-in.
    Text(page, "Title", MARGIN, 32, 420, 64, "Galeria", 48, true, TEXT);
    refs.counter = &Text(page, "Counter", MARGIN, 96, 420, 32, "Toques: 0", 24, false, SECONDARY);
    SceneObject& pill = Node(page, "Badge", 256, 40, 112, 48);
    Paint(pill, POINTS, ui::Shape::RoundedRect, 24).raycastTarget = false;
    auto& pillText = Text(pill, "Label", 0, 0, 112, 48, "Novo", 24, true, TEXT,
                          engine::render::TextAlign::Center);
    pillText.wrap = false;
    pillText.gameObject().GetComponent<ui::UINode>()->Stretch();
    auto controller = std::make_shared<anim::AnimatorController>();
    auto& idle = controller->AddState("Idle", 0.5f);
    idle.scale = Vector3{1, 1, 1};
    idle.ease = engine::AnimationCurve::EaseOut(0, 0, 1, 1);
    auto& pop = controller->AddState("Pop", 0.15f);
    pop.scale = Vector3{1.2f, 1.2f, 1};
    pop.ease = engine::AnimationCurve::EaseOut(0, 0, 1, 1);
    // The trigger and the state are both called "Pop". The tap listener sets the trigger, which
    // starts the state.
    controller->AddParameter("Pop", anim::ParameterType::Trigger);
    controller->AddTransition("", "Pop").WhenTrigger("Pop");
    // Once the pop to 1.2 has ended, Idle eases the badge back to its normal scale.
    controller->AddTransition("Pop", "Idle").AfterEnd();
    refs.badge = &pill.AddComponent<anim::Animator>();
    refs.badge->SetController(controller);

    SceneObject& missing = Node(page, "MissingPicture", 720 - MARGIN - 96, 32, 96, 96);
    auto& missingImg = Paint(missing, SURFACE);
    missingImg.preserveAspect = true;
    // There may be no current Graphics; the build then goes on and leaves the picture unset.
    if (auto* g = render::Graphics::Current()) {
        missingImg.sprite = g->LoadPicture(assetDir + "/missing-avatar.png");
    }
    refs.missing = &missingImg;

    // Text and buttons.
    SceneObject& texts = Card(page, "Buttons", "Texto e botões", 152, 224);
    auto& rich =
        Text(texts, "Rich", PAD, PAD, INNER, 72,
             "Rótulos com <b>negrito</b>, <color=#1FA463>cor</color> e <size=36>tamanho</size>, "
             "com quebra de linha automática.",
             30, false, TEXT);
    rich.verticalAlign = ui::VerticalAlign::Top;
    // Three buttons and two gaps of 16 fill the row: (608 - 32) / 3 = 192, which puts them at 24,
    // 232 and 440 and ends the last at 632.
    const float bw = (INNER - 32) / 3;
    refs.play = &MakeButton(texts, "Play", PAD, 112, bw, 88, "Jogar");
    auto& pressed = MakeButton(texts, "Pressed", PAD + bw + 16, 112, bw, 88, "Pressionado");
    // A still sample of the pressed look. The colour transition is off so that the button does not
    // paint over the colour set by hand on the next line.
    pressed.colorTransition = false;
    pressed.targetGraphic()->color = PRIMARY_PRESSED;
    pressed.gameObject().GetComponent<ui::UINode>()->scale = {0.96f, 0.96f, 1};
    pressed.pressedScale = 1;
    // The longer word gets a smaller size, as button labels do not wrap.
    pressed.gameObject().Find("Label")->GetComponent<ui::Label>()->fontSize = 26;
    refs.disabled = &MakeButton(texts, "Disabled", PAD + 2 * (bw + 16), 112, bw, 88, "Bloqueado");
    refs.disabled->SetInteractable(false);
    // Light fills take dark text.
    refs.disabled->gameObject().Find("Label")->GetComponent<ui::Label>()->color = SECONDARY;

    // Toggles and a toggle group.
    SceneObject& choices = Card(page, "Choices", "Seleção e campos", 432, 288);
    refs.sound = &MakeCheckbox(choices, "Sound", PAD, PAD, "Som", true);
    MakeCheckbox(choices, "Vibration", PAD + 304, PAD, "Vibração", false);
    SceneObject& seg = Node(choices, "Difficulty", PAD, 96, INNER, 64);
    Paint(seg, PAGE, ui::Shape::RoundedRect, 32).raycastTarget = false;
    refs.difficulty = &seg.AddComponent<ui::ToggleGroup>();
    const char* names[3] = {"Easy", "Medium", "Hard"};
    const char* labels[3] = {"Fácil", "Médio", "Difícil"};
    // Two edges and two gaps of 4 take 16 units, which leaves (608 - 16) / 3, about 197.3, for
    // each option. The last one ends at 604, 4 short of the edge.
    const float sw = (INNER - 16) / 3;
    for (int i = 0; i < 3; ++i) {
        SceneObject& opt = Node(seg, names[i], 4 + static_cast<float>(i) * (sw + 4), 4, sw, 56);
        // Transparent, but still catching the pointer, so that an option can be tapped while it is
        // off.
        auto& optBg = Paint(opt, PAGE.WithAlpha(0), ui::Shape::RoundedRect, 28);
        auto& t = opt.AddComponent<ui::Toggle>();
        t.SetTargetGraphic(&optBg);
        t.normalColor = PAGE.WithAlpha(0);
        t.pressedColor = BORDER;
        t.pressedScale = 1;
        SceneObject& on = Node(opt, "On", 0, 0, sw, 56);
        on.GetComponent<ui::UINode>()->Stretch();
        // The pill lies over the option's own fill, so it must let taps through to it.
        Paint(on, PRIMARY, ui::Shape::RoundedRect, 28).raycastTarget = false;
        auto& onText = Text(on, "Label", 0, 0, sw, 56, labels[i], 26, true, SURFACE,
                            engine::render::TextAlign::Center);
        onText.wrap = false;
        onText.gameObject().GetComponent<ui::UINode>()->Stretch();
        auto& offText = Text(opt, "Label", 0, 0, sw, 56, labels[i], 26, false, SECONDARY,
                             engine::render::TextAlign::Center);
        offText.wrap = false;
        offText.gameObject().GetComponent<ui::UINode>()->Stretch();
        // "On" was made before the grey label. Moving it last puts the pill and its white text on
        // top, so the grey text does not show over them.
        on.GetComponent<ui::UINode>()->SetAsLastSibling();
        t.checkmark = on.GetComponent<ui::Image>();
        // Medium alone starts on, so the group begins with one choice. The state is set before the
        // toggle joins the group.
        t.SetIsOnWithoutNotify(i == 1);
        t.SetGroup(refs.difficulty);
    }

    // Text fields: digits only with a limit, and masked.
    const float fw = (INNER - 16) / 2;
    refs.cpf = &MakeField(choices, "Cpf", PAD, 176, fw, "CPF",
                          ui::InputField::ContentType::IntegerNumber, 11);
    refs.password = &MakeField(choices, "Password", PAD + fw + 16, 176, fw, "Matrícula",
                               ui::InputField::ContentType::Password, 12);

    // Pictures: raw picture with aspect, timer ring, radar, fills.
    SceneObject& pics = Card(page, "Pictures", "Imagens e formas", 776, 224);
    // The row runs across the card with gaps of 24: frame 24 to 264, timer 288 to 424, radar 448
    // to 584, level bar 608 to 632.
    SceneObject& frame = Node(pics, "Frame", PAD, PAD, 240, 136);
    Paint(frame, PAGE, ui::Shape::RoundedRect, 16).raycastTarget = false;
    SceneObject& photo = Node(frame, "Photo", 0, 0, 240, 136);
    // An inset of 4 on each side leaves a rim of the frame visible around the photo.
    photo.GetComponent<ui::UINode>()->Stretch(4, 4, 4, 4);
    auto& raw = photo.AddComponent<ui::RawImage>();
    if (auto* g = render::Graphics::Current()) {
        raw.texture = g->LoadPicture(assetDir + "/store.png");
    }
    raw.preserveAspect = true;

    SceneObject& ringObj = Node(pics, "Timer", PAD + 264, PAD, 136, 136);
    auto& track = Paint(ringObj, BORDER, ui::Shape::Ring);
    track.ringThickness = 14;
    track.raycastTarget = false;
    SceneObject& ringFill = Node(ringObj, "Fill", 0, 0, 136, 136);
    ringFill.GetComponent<ui::UINode>()->Stretch();
    refs.ring = &Paint(ringFill, PRIMARY, ui::Shape::Ring);
    // The same thickness as the track, so the filled part covers it exactly and the rest of the
    // track shows where time has run out.
    refs.ring->ringThickness = 14;
    refs.ring->fillMethod = ui::FillMethod::Radial360;
    auto& ringLabel = Text(ringObj, "Seconds", 0, 0, 136, 136, "15", 36, true, TEXT,
                           engine::render::TextAlign::Center);
    ringLabel.wrap = false;
    ringLabel.gameObject().GetComponent<ui::UINode>()->Stretch();

    SceneObject& radar = Node(pics, "Radar", PAD + 424, PAD, 136, 136);
    radar.AddComponent<RadarChart>();

    SceneObject& vbar = Node(pics, "Level", PAD + INNER - 24, PAD, 24, 136);
    Paint(vbar, BORDER, ui::Shape::RoundedRect, 12).raycastTarget = false;
    SceneObject& vfill = Node(vbar, "Fill", 0, 0, 24, 136);
    vfill.GetComponent<ui::UINode>()->Stretch();
    auto& vimg = Paint(vfill, CORRECT, ui::Shape::RoundedRect, 12);
    vimg.fillMethod = ui::FillMethod::Vertical;
    // Only a starting value, as the driver sets this fill from its first update on.
    vimg.fillAmount = 0.6f;

    SceneObject& hbar = Node(pics, "Progress", PAD, PAD + 152, INNER, 24);
    Paint(hbar, BORDER, ui::Shape::RoundedRect, 12).raycastTarget = false;
    SceneObject& hfill = Node(hbar, "Fill", 0, 0, INNER, 24);
    hfill.GetComponent<ui::UINode>()->Stretch();
    refs.progress = &Paint(hfill, POINTS, ui::Shape::RoundedRect, 12);
    refs.progress->fillMethod = ui::FillMethod::Horizontal;
    // The tap listener counts up from this same 0.3, so the two have to change together.
    refs.progress->fillAmount = 0.3f;

    // A world camera's render target, and a scroll list.
    SceneObject& lower = Card(page, "Lists", "Câmera e lista", 1056, 160);
    // 140 by 112 has the same 5 to 4 shape as the 400 by 320 target, so the picture fills the box.
    SceneObject& view = Node(lower, "CameraView", PAD, PAD, 140, 112);
    auto& viewImg = view.AddComponent<ui::RawImage>();
    viewImg.texture = refs.camera->target;
    viewImg.preserveAspect = true;

    SceneObject& listObj = Node(lower, "List", PAD + 156, PAD, INNER - 156, 112);
    Paint(listObj, PAGE, ui::Shape::RoundedRect, 16);
    auto& list = listObj.AddComponent<ui::ScrollList>();
    SceneObject& content = listObj.CreateChild("Content");
    auto& contentNode = content.AddComponent<ui::UINode>();
    // Anchored along the top edge with the pivot at its top centre, the content is as wide as the
    // list and grows downwards.
    contentNode.anchorMin = {0, 0};
    contentNode.anchorMax = {1, 0};
    contentNode.pivot = {0.5f, 0};
    contentNode.sizeDelta = {0, 0};
    auto& layout = content.AddComponent<ui::VerticalLayout>();
    layout.spacing = 8;
    layout.paddingTop = layout.paddingBottom = 8;
    layout.paddingLeft = layout.paddingRight = 8;
    list.content = &contentNode;
    // Twenty rows of 56, nineteen gaps of 8 and 16 of padding come to 1288 units in a list 112
    // high, so there is plenty to scroll.
    for (int i = 1; i <= 20; ++i) {
        SceneObject& row = content.CreateChild("Row" + std::to_string(i));
        row.AddComponent<ui::UINode>().sizeDelta = {0, 56};
        Paint(row, SURFACE, ui::Shape::RoundedRect, 12);
        Text(row, "Name", 16, 0, 200, 56, "Jogador " + std::to_string(i), 26, false, TEXT).wrap =
            false;
        // Points fall by 37 a row, from 963 in the first to 260 in the last.
        auto& pts = Text(row, "Points", 0, 0, 100, 56, std::to_string(1000 - i * 37) + " pts", 24,
                         true, POINTS, engine::render::TextAlign::Right);
        pts.wrap = false;
        auto* pn = pts.gameObject().GetComponent<ui::UINode>();
        // Pinned to the middle of the row's right edge, so the points stay there whatever width
        // the row is given.
        pn->anchorMin = {1, 0.5f};
        pn->anchorMax = {1, 0.5f};
        pn->anchoredPosition = {-66, 0};
    }
    refs.list = &list;

    auto& driver = page.AddComponent<GalleryDriver>();
    driver.ring = refs.ring;
    driver.ringLabel = &ringLabel;
    driver.vertical = &vimg;

    // A point flies from the button to the counter on every tap (the tween service).
    SceneObject& star = Node(page, "Star", 0, 0, 24, 24);
    Paint(star, POINTS, ui::Shape::Circle).raycastTarget = false;
    // Hidden until the first tap; the listener shows it and the end of its flight hides it again.
    star.SetActive(false);
    refs.star = star.GetComponent<ui::UINode>();

    // refs is a local that is returned, so the listener captures copies of the pointers; a
    // reference to refs would dangle after the build.
    ui::Label* counter = refs.counter;
    ui::Image* progress = refs.progress;
    anim::Animator* badge = refs.badge;
    ui::UINode* starNode = refs.star;
    ui::UINode* playNode = refs.play->gameObject().GetComponent<ui::UINode>();
    auto taps = std::make_shared<int>(0);
    refs.play->onClick.AddListener([counter, progress, badge, taps, starNode, playNode] {
        ++*taps;
        // The bar moves at once, while the counter waits for the star. It goes to 0.4 on the first
        // tap, is full at the seventh, and is then held at 1.
        progress->fillAmount = std::min(1.0f, 0.3f + 0.1f * static_cast<float>(*taps));
        starNode->gameObject().SetActive(true);
        starNode->SetAsLastSibling();
        // Each flight starts again from the button, as the last one left the star beside the
        // counter.
        starNode->SetWorldPosition(playNode->worldPosition());
        // It lands just after the number.
        const engine::Rect at = counter->gameObject().GetComponent<ui::UINode>()->canvasRect();
        // Measured on the text before this tap's number is written. With the label at x 32 and
        // text 100 wide, the star heads for 32 + 100 + 20 = 152.
        const Vector3 target{at.x + counter->textSize().x + 20, at.center().y, 0};
        anim::Tween::MoveTo(*starNode, target, 0.4f, 0, engine::AnimationCurve::EaseOut(0, 0, 1, 1),
                            [counter, badge, taps, starNode] {
                                starNode->gameObject().SetActive(false);
                                // The count is read on landing, not at the tap, so a second tap
                                // made during the flight is already in it.
                                counter->SetText("Toques: " + std::to_string(*taps));
                                badge->SetTrigger("Pop");
                            });
    });

    // Further pages cover the screen when shown (nuvdemo --page NAME).
    SceneObject& pages = Node(page, "Pages", 0, 0, 720, 1280);
    pages.GetComponent<ui::UINode>()->Stretch();
    SceneObject& effects = pages.CreateChild("Effects");
    // BuildEffectsPage puts back the state it finds, so switching the page off first keeps it off
    // until something shows it.
    effects.SetActive(false);
    BuildEffectsPage(effects);
    return refs;
}

}  // namespace gallery
