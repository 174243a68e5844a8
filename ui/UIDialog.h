#pragma once
// The dialog screen: the current shot's line in its speech box over the store
// backdrop, "@player" replaced by the nickname, the camera easing to each shot.
#include <memory>
#include <string>

#include "framework/Callbacks.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "ui/DialogScene.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class UINode;
}  // namespace engine::ui

namespace UI {

class Strings;

class UIDialog : public UIBase {
public:
    Callback* dialogSystemEnd = nullptr;
    SceneEvent<> onDialogSystemEnd;
    ShotVar* shot = nullptr;
    StringVar* nickname = nullptr;
    engine::ui::Label* text = nullptr;
    engine::ui::Image* boxImage = nullptr;
    AreaVar* currentArea = nullptr;
    engine::SceneObject* backStoreRender = nullptr;

    // Raised by the continue control, only while the screen is coming in or showing:
    // taps during its outro (the quiz already starting) go nowhere.
    Callback* next = nullptr;

    void SetDialog(const std::shared_ptr<Dialog::Shot>& shot);
    void OnDialogSystemEnd();
    void OnClickContinue();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Keeps a backdrop node placed so that the camera target sits in the middle of
// the screen (within the picture's edges), easing to each new target.
class DialogCamera : public engine::Component {
public:
    Vector3Var* target = nullptr;
    engine::ui::UINode* backdrop = nullptr;
    float viewWidth = 720, viewHeight = 1280;
    // Share of the remaining distance covered per second, roughly.
    float speed = 6;

    // Jumps to the target at once (when the screen comes up).
    void Snap();
    engine::Vector2 offset() const { return offset_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector2 Goal() const;
    void Apply();
    engine::Vector2 offset_;
};

struct DialogAssets {
    Callback* onInitDialog = nullptr;
    Callback* onNext = nullptr;
    Callback* onEndDialog = nullptr;
    ShotVar* currentShot = nullptr;
    Vector3Var* cameraTarget = nullptr;
};

struct DialogScreen {
    engine::SceneObject* page = nullptr;
    UIDialog* dialog = nullptr;
    DialogCamera* camera = nullptr;
    engine::ui::Button* next = nullptr;
};
// The screen named "Dialog": it raises onInitDialog as it comes up and onNext from
// its continue button; `backdrop` may be empty (a plain page then).
DialogScreen BuildDialogScreen(engine::SceneObject& screens, const Strings& strings,
                               IntVar& coreState, const DialogAssets& assets,
                               std::shared_ptr<engine::render::Picture> backdrop);

}  // namespace UI
