#pragma once
// The avatar world: both characters standing far apart, drawn from their tinted parts,
// each with its highlight ring, its shadow and its chooser camera; the avatar selector
// that puts them on their layers; the camera on the chosen character and the close-up
// of a part. The cameras draw into render targets, only when what they see changes.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"
#include "gamedata/AvatarConfigurator.h"
#include "gamedata/AvatarContent.h"
#include "ui/AvatarFigure.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
namespace engine::render {
class Camera;
class WorldSprite;
}  // namespace engine::render

class ItenCamera;

namespace UI {

class OnDemandCameras;

// The render layers of the avatar world.
struct AvatarLayers {
    static constexpr int AVATAR = 20;         // the chosen character
    static constexpr int SUPPORT_WOMAN = 21;  // the woman while the man is chosen
    static constexpr int SUPPORT_MAN = 22;    // the man while the woman is chosen
    static constexpr int HIGHLIGHT = 23;      // the ring behind a character in the chooser
    static constexpr int CLOSE_UP = 24;       // the part in the close-up and its backdrop
    static constexpr int GROUND = 25;         // the shadows the characters stand on
    static constexpr std::uint32_t Bit(int layer) { return 1u << layer; }
};

struct AvatarEditorAssets {
    IntVar* coreState = nullptr;
    IntVar* avatarSelection = nullptr;   // 0 none, 1 woman, 2 man
    IntPtrVar* avatarPointer = nullptr;  // the active configurator (the save reads it)
    StringVar* avatarConfiguration = nullptr;
    StringVar* nickname = nullptr;
};

struct AvatarWorld {
    engine::SceneObject* root = nullptr;
    OnDemandCameras* cameras = nullptr;
    AvatarConfigurator* woman = nullptr;
    AvatarConfigurator* man = nullptr;
    AvatarFigure* womanFigure = nullptr;
    AvatarFigure* manFigure = nullptr;
    AvatarSelector* avatarSelector = nullptr;
    engine::render::Camera* cameraLeft = nullptr;    // the woman, for the chooser
    engine::render::Camera* cameraRight = nullptr;   // the man
    engine::render::Camera* editorCamera = nullptr;  // the chosen one, large
    ItenCamera* closeUp = nullptr;
    engine::render::Camera* closeUpCamera = nullptr;
    engine::render::WorldSprite* closeUpBackdrop = nullptr;
};

// World units shown from top to bottom around a whole character.
inline constexpr float FIGURE_VIEW = 430;
// A camera's zoom that shows `worldUnitsTall` from the top to the bottom of its target.
float ZoomFor(float worldUnitsTall);

// Both characters of `content` ("woman" and "man" must be there) under a new root of
// `world`; the close-up follows `closeUpTarget`.
AvatarWorld BuildAvatarWorld(engine::World& world, const GameData::AvatarContent& content,
                             const AvatarFigure::PictureSource& pictures,
                             const AvatarEditorAssets& assets, SceneObjectVar& closeUpTarget);

// A camera that stays on the chosen character, into its own width × height target over
// `background` (clear for pictures over changing backgrounds).
engine::render::Camera& AddAvatarCamera(const AvatarWorld& avatarWorld, const std::string& name,
                                        int width, int height, float zoom, std::uint32_t mask,
                                        engine::Color background);

}  // namespace UI
