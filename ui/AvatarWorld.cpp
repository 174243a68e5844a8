/*
 * Builds a scene where two characters stand side by side, each with its own highlight, shadow and
 * camera, and returns plain pointers to the pieces a screen needs. Layers tell the pieces apart:
 * the selector moves a character between layers, and each camera's mask picks what it draws. The
 * cameras share one OnDemandCameras on the root. The order of building matters: the rig comes
 * before the cameras, the characters before the selector, and the selector before the camera that
 * follows its avatarPointer. Components that need their fields at start are filled while their
 * object is inactive.
 */
#include "ui/AvatarWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/render/World2D.h"
#include "framework/Subscriptions.h"
#include "ui/ItenCamera.h"
#include "ui/OnDemandCameras.h"
#include "ui/ScreenKit.h"

namespace UI {

namespace {

namespace render = engine::render;
using engine::Color;
using engine::SceneObject;
using L = AvatarLayers;

// The two characters stand this far apart, so each camera sees only its own.
constexpr float CHARACTER_GAP = 1000;
const Color HIGHLIGHT_FILL = Color::FromHex(0xDDE6F8);
const Color CLOSE_UP_FILL = Color::FromHex(0xE8EEFB);

// An anti-aliased white disc, or a ring when `thickness` > 0, for world sprites.
std::shared_ptr<render::Picture> RoundPicture(int px, float thickness) {
    render::Image image(px, px, 0);
    const float r = static_cast<float>(px) / 2;
    for (int y = 0; y < px; ++y) {
        for (int x = 0; x < px; ++x) {
            // The half pixel measures from the pixel's centre, which keeps the shape symmetric
            // about the middle of the picture.
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // Coverage fades over the last pixel before the rim. With px 256, r is 128: a distance
            // of 127 or less gives 1, 127.25 gives 0.75, and 128 or more gives 0.
            float cover = std::clamp(r - d, 0.0f, 1.0f);
            if (thickness > 0) {
                // The inner edge of a ring fades the same way. With thickness 10 the ramp runs
                // from 118 to 119, so a distance of 118.5 gives 0.5 and the middle stays empty.
                cover = std::min(cover, std::clamp(d - (r - thickness), 0.0f, 1.0f));
            }
            if (cover > 0) {
                image.Blend(x, y, Color::White(), cover);
            }
        }
    }
    return std::make_shared<render::Picture>(std::move(image), thickness > 0 ? "ring" : "disc");
}

// Turns the variable's handle into a configurator, or null when there is no variable, the handle
// is 0 or Get throws. The result is a plain pointer, so callers look it up anew for each use and
// do not store it.
AvatarConfigurator* ActiveConfigurator(const IntPtrVar* var) {
    if (!var || var->Value() == 0) {
        return nullptr;
    }
    try {
        return var->Get<AvatarConfigurator>().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Keeps a camera on the active character.
class AvatarFollow : public engine::Component {
public:
    IntPtrVar* avatarPointer = nullptr;

    // Ignores the value passed in and reads the variable again. The position is copied once per
    // set, not each frame; with no active character, or no node on either side, the camera stays
    // where it was.
    void Follow(const std::intptr_t&) {
        auto* node = gameObject().GetComponent<render::WorldNode>();
        AvatarConfigurator* active = ActiveConfigurator(avatarPointer);
        const auto* at = active ? active->gameObject().GetComponent<render::WorldNode>() : nullptr;
        if (node && at) {
            node->SetWorldPosition(at->worldPosition());
        }
    }

protected:
    void OnEnable() override {
        // Catches up with the value already set, then listens for later ones, so avatarPointer has
        // to be in place before the object becomes active.
        if (avatarPointer) {
            Follow(avatarPointer->Value());
            subscriptions_.Add(avatarPointer->ValueSet,
                               DelegateGeneric<std::intptr_t>::Bind<&AvatarFollow::Follow>(this));
        }
    }
    void OnDisable() override { subscriptions_.Clear(); }

private:
    Subscriptions subscriptions_;
};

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

// `background` is what the picture is shown on, so soft edges blend with it.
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

}  // namespace

// More units in view mean a smaller zoom: 430 gives about 2.98 and 200 gives 6.4. Heights below 1
// count as 1, so zero cannot divide and a negative height cannot flip the sign.
float ZoomFor(float worldUnitsTall) {
    return 1280.0f / std::max(worldUnitsTall, 1.0f);
}

AvatarWorld BuildAvatarWorld(engine::World& world, const GameData::AvatarContent& content,
                             const AvatarFigure::PictureSource& pictures,
                             const AvatarEditorAssets& assets, SceneObjectVar& closeUpTarget) {
    AvatarWorld w;
    SceneObject& root = world.CreateObject("AvatarWorld");
    w.root = &root;
    // Far from anything else the world draws.
    root.AddComponent<render::WorldNode>().position = {-20000, -20000, 0};
    auto& rig = root.AddComponent<OnDemandCameras>();
    w.cameras = &rig;
    // Both pictures are white and shared; each sprite brings its own colour and size. The same
    // disc serves as highlight, as close-up backdrop and, squeezed to 150 by 26, as shadow.
    const auto disc = RoundPicture(256, 0);
    const auto ring = RoundPicture(256, 10);

    const char* names[2] = {"woman", "man"};
    const char* objectNames[2] = {"Woman", "Man"};
    AvatarConfigurator* configurators[2] = {nullptr, nullptr};
    AvatarFigure* figures[2] = {nullptr, nullptr};
    render::Camera* sideCameras[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        // Puts the woman at x -500 and the man at +500. A 304 by 456 target showing 430 units in
        // height shows about 287 in width, so the neighbour stays well out of view.
        const float x = (k == 0 ? -0.5f : 0.5f) * CHARACTER_GAP;
        // Where the character stands: its highlight, its shadow, its chooser camera.
        SceneObject& spot = root.CreateChild(std::string(objectNames[k]) + "Spot");
        spot.AddComponent<render::WorldNode>().position = {x, 0, 0};
        SceneObject& glow = spot.CreateChild("Highlight");
        glow.AddComponent<render::WorldNode>().position = {0, -36, 0};
        // The sorting orders stack the spot from the back: disc -30, ring -29, shadow -20, then
        // the figure from 0 on. The shadow has a layer of its own, so a camera can show it without
        // the highlight.
        RoundSprite(glow, disc, {268, 268}, HIGHLIGHT_FILL, L::HIGHLIGHT, -30);
        SceneObject& edge = spot.CreateChild("HighlightRing");
        edge.AddComponent<render::WorldNode>().position = {0, -36, 0};
        RoundSprite(edge, ring, {268, 268}, Kit::PRIMARY, L::HIGHLIGHT, -29);
        SceneObject& shadow = spot.CreateChild("Shadow");
        shadow.AddComponent<render::WorldNode>().position = {0, 186, 0};
        RoundSprite(shadow, disc, {150, 26}, Kit::TEXT.WithAlpha(0.14f), L::GROUND, -20);
        SceneObject& cam = spot.CreateChild("Camera");
        cam.AddComponent<render::WorldNode>();
        // The mask starts at 0, which selects no layer; the camera has nothing to draw until a
        // mask is set through cameraLeft or cameraRight.
        sideCameras[k] = &TargetCamera(cam, 304, 456, ZoomFor(FIGURE_VIEW), 0, rig, Kit::SURFACE);

        // The character: configurator and figure filled before anything starts.
        SceneObject& character = root.CreateChild(objectNames[k]);
        character.SetActive(false);
        character.AddComponent<render::WorldNode>().position = {x, 0, 0};
        configurators[k] = &character.AddComponent<AvatarConfigurator>();
        // The options go in before Build, because Build wires the `changes` of the items in these
        // groups.
        configurators[k]->options = content.characters.at(names[k]).groups;
        figures[k] = &character.AddComponent<AvatarFigure>();
        figures[k]->avatar = configurators[k];
        figures[k]->Build(content, names[k], pictures, 0);
        character.SetActive(true);
    }
    w.woman = configurators[0];
    w.man = configurators[1];
    w.womanFigure = figures[0];
    w.manFigure = figures[1];
    w.cameraLeft = sideCameras[0];
    w.cameraRight = sideCameras[1];

    SceneObject& selectorObject = root.CreateChild("AvatarSelector");
    // Inactive until all its fields are set, so that the selector does not start with null
    // variables or without applyLayer.
    selectorObject.SetActive(false);
    auto& selector = selectorObject.AddComponent<AvatarSelector>();
    selector.avatarPointer = assets.avatarPointer;
    selector.woman = w.woman;
    selector.man = w.man;
    selector.avatarSelection = assets.avatarSelection;
    selector.layerAvatar = L::AVATAR;
    // Support 01 belongs to the woman and 02 to the man, in step with the fields above; swapping
    // them would put the unchosen character on a layer the other chooser camera is meant for.
    selector.layerAvatarSupport01 = L::SUPPORT_WOMAN;
    selector.layerAvatarSupport02 = L::SUPPORT_MAN;
    selector.avatarConfiguration = assets.avatarConfiguration;
    selector.nickname = assets.nickname;
    // The layer has to reach the children too, since the visible sprites sit on objects below the
    // character and not on the character itself.
    selector.applyLayer = [](SceneObject& o, std::int32_t layer) {
        ItenCamera::ApplyLayerToAllChildren(o, layer);
    };
    selectorObject.SetActive(true);
    // Must be stored before the next call: AddAvatarCamera takes avatarPointer from here, and
    // without a selector its camera would follow nothing. The mask given there covers layers 20,
    // 24 and 25, which leaves out the highlight and the unchosen character.
    w.avatarSelector = &selector;

    // The chosen character, large, with the close-up's part and backdrop on it.
    w.editorCamera =
        &AddAvatarCamera(w, "EditorCamera", 360, 540, ZoomFor(FIGURE_VIEW),
                         L::Bit(L::AVATAR) | L::Bit(L::CLOSE_UP) | L::Bit(L::GROUND), Kit::SURFACE);

    // The close-up: the chosen part on its own layer over a round backdrop, which the
    // camera object carries, so the close-up object has that layer.
    SceneObject& closeUpObject = root.CreateChild("CloseUp");
    closeUpObject.SetActive(false);
    closeUpObject.AddComponent<render::WorldNode>();
    SceneObject& closeUpCam = closeUpObject.CreateChild("Camera");
    closeUpCam.AddComponent<render::WorldNode>();
    w.closeUpCamera =
        &TargetCamera(closeUpCam, 192, 192, ZoomFor(200), L::Bit(L::CLOSE_UP), rig, Kit::SURFACE);
    // The backdrop sits on the camera's own object and so moves with it. At 192 units across in a
    // view of 200 it leaves 4 units free on each side, and order -40 keeps it behind the part.
    w.closeUpBackdrop = &RoundSprite(closeUpCam, disc, {192, 192}, CLOSE_UP_FILL, L::CLOSE_UP, -40);
    auto& closeUp = closeUpObject.AddComponent<ItenCamera>();
    closeUp.itenCamera = &closeUpCam;
    // Only the address is kept, so the variable must outlive the close-up.
    closeUp.targetObj = &closeUpTarget;
    closeUpObject.SetActive(true);
    w.closeUp = &closeUp;
    return w;
}

render::Camera& AddAvatarCamera(const AvatarWorld& avatarWorld, const std::string& name, int width,
                                int height, float zoom, std::uint32_t mask, Color background) {
    // The root and the cameras of `avatarWorld` must be set; the selector may be null. The object
    // stays inactive until the follower has its pointer, so on activation the camera goes straight
    // to the chosen character.
    SceneObject& o = avatarWorld.root->CreateChild(name);
    o.SetActive(false);
    o.AddComponent<render::WorldNode>();
    o.AddComponent<AvatarFollow>().avatarPointer =
        avatarWorld.avatarSelector ? avatarWorld.avatarSelector->avatarPointer : nullptr;
    render::Camera& camera =
        TargetCamera(o, width, height, zoom, mask, *avatarWorld.cameras, background);
    o.SetActive(true);
    return camera;
}

}  // namespace UI
