#pragma once
// The avatar editor screen as the game shows it in the AvatarSelection state: the
// character chooser (both characters side by side, each seen by its own camera) and
// the dressing page (the chosen character large, the group row, the item and colour
// panels, a close-up of the chosen part, "Voltar" and "Continuar"). The characters
// live in the world; their cameras draw into render targets only when they change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"
#include "gamedata/AvatarConfigurator.h"
#include "ui/AvatarWorld.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
namespace engine::render {
class Camera;
class WorldSprite;
}  // namespace engine::render
namespace engine::ui {
class Label;
}

class ItenCamera;

namespace UI {

class Strings;
class UIAvatarSelector;
class UIAvatarGroups;
class AvatarFigure;
class OnDemandCameras;

// The chooser/dressing switch, the close-up and the "Continuar" of the screen.
class AvatarEditorFlow : public engine::Component {
public:
    AvatarSelector* avatarSelector = nullptr;
    IntPtrVar* avatarPointer = nullptr;
    std::vector<engine::SceneObject*> chooser;
    engine::SceneObject* editor = nullptr;
    UIAvatarGroups* groups = nullptr;
    AvatarFigure* womanFigure = nullptr;
    AvatarFigure* manFigure = nullptr;
    // The panel linking pointers and the close-up's target.
    IntPtrVar itensArray;
    IntPtrVar colorArray;
    SceneObjectVar closeUpTarget;
    engine::render::Camera* closeUpCamera = nullptr;
    engine::render::WorldSprite* closeUpBackdrop = nullptr;
    engine::SceneObject* closeUpWindow = nullptr;
    engine::SceneObject* itemsRow = nullptr;
    engine::SceneObject* coloursRow = nullptr;
    engine::SceneObject* hint = nullptr;
    engine::ui::Label* panelTitle = nullptr;
    std::vector<std::string> groupTitles;  // by group name, "" when the name shows
    const Strings* strings = nullptr;
    SceneEvent<> onDone;

    void ShowChooser();
    void ShowEditor();
    // The group button k was tapped: its name over the panels, its part in the close-up.
    void FocusGroup(std::size_t k);
    void Done();
    // Shows the hint while neither panel is open.
    void RefreshPanels();
    AvatarFigure* ActiveFigure() const;

protected:
    void OnEnable() override { ShowChooser(); }
    void OnDisable() override;
};

struct AvatarEditorScreen {
    engine::SceneObject* page = nullptr;  // the chooser + editor screen root
    UIAvatarSelector* selector = nullptr;
    AvatarSelector* avatarSelector = nullptr;
    AvatarConfigurator* woman = nullptr;
    AvatarConfigurator* man = nullptr;
    SceneEvent<>* onDone = nullptr;  // the player finished dressing ("Continuar")

    engine::SceneObject* editor = nullptr;  // the dressing page, under `page`
    AvatarEditorFlow* flow = nullptr;
    engine::SceneObject* world = nullptr;  // the characters, their cameras, the close-up
    OnDemandCameras* cameras = nullptr;
    ItenCamera* closeUp = nullptr;
    AvatarFigure* womanFigure = nullptr;
    AvatarFigure* manFigure = nullptr;
};

// Returns page == nullptr, with the reason in the error log, when the avatar content
// (contentDir + "/avatar/avatar.json"; an empty contentDir is the bundled content
// folder) cannot be loaded. Missing part pictures show as placeholders, logged.
AvatarEditorScreen BuildAvatarEditorScreen(engine::SceneObject& screens, engine::World& world,
                                           const Strings& strings, const AvatarEditorAssets& assets,
                                           const std::string& contentDir);

// A small picture of the chosen, dressed character for other pages: a UI node named
// "AvatarPortrait" under `parent`, filling width × height, that follows the active
// configurator and every change to it.
engine::SceneObject& BuildAvatarPortrait(engine::SceneObject& parent,
                                         const AvatarEditorScreen& editor, float width,
                                         float height);

}  // namespace UI
