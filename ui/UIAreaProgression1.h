#pragma once
// After a stage's quiz: the pointer marks the stage's spot in the store, the camera
// goes there, and the player picks one of its two objects in the item selector. A
// stage without a spot goes straight on. The back button (or Escape) goes on
// without a pick: the spot keeps the choice it already had.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "framework/FrameSkipper.h"
#include "framework/IntPtrVar.h"
#include "framework/Invoker.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/ItenOption.h"
#include "gamedata/ItenOptionManager.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Label;
class UINode;
}  // namespace engine::ui

namespace UI {

class Strings;
class UIItenSelector;
class UIPopUp;

class UIAreaProgression1 : public UIBase {
public:
    enum class SubState : std::int32_t { Intro = 0, Selecting = 1, Show = 2, Outro = 3 };

    SubState substate = SubState::Outro;
    IntPtrVar* itenOptionsIDDictionary = nullptr;  // GameData::ItenOptionMap
    StageVar* currentStage = nullptr;
    TransformVar* cameraTarget = nullptr;
    TransformVar* pointerTarget = nullptr;
    IntPtrVar* itenOptionToShow = nullptr;  // the item selector's channel
    GameData::ItenOption* option = nullptr;
    UIItenSelector* selector = nullptr;  // closed when the player goes back
    SceneEvent<> onComplete;
    // After the pick is stored in the stage, so it can be saved at once.
    SceneEvent<> onPicked;
    // Says what to do in each sub-state (optional).
    engine::ui::Label* hint = nullptr;
    engine::ui::Label* submitLabel = nullptr;
    const Strings* strings = nullptr;
    // The message pop-up, which takes the back key while it shows (optional).
    const UIPopUp* messagePopUp = nullptr;

    void OnClickSubmit();
    void OnSelectedOption(int index);
    // Goes on without a pick.
    void OnClickBack();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool PopUpTakesTheBackKey() const;
    void Complete();
    void Release();
    void ShowHint();
    Subscriptions optionSubs_;
    std::shared_ptr<GameData::ItenOptionMap> dictionary_;
    std::shared_ptr<FrameSkipper::Iten> pendingComplete_;
    bool popUpWasShowing_ = false;
};

// The overlay that shows a spot's two objects as big buttons; assigning an
// ItenOption's handle to `itenOptionVar` opens it.
class UIItenSelector : public UIBaseInit {
public:
    float hideAnimationTime = 0.25f;
    IntPtrVar* itenOptionVar = nullptr;
    SceneObjectVar* option01 = nullptr;
    SceneObjectVar* option02 = nullptr;
    GameData::ItenOption* option = nullptr;
    SceneEvent<> onIntro, onOutro, onHide;
    // The overlay's own object (activated while open); this object when none.
    engine::SceneObject* overlay = nullptr;
    // While open, the spot's two objects stand side by side (they share the spot's box
    // otherwise), kept on the canvas, with this gap between them.
    float spreadGap = 16;
    // Optional see-through buttons that follow the two objects on the store, so the
    // objects themselves take a tap too.
    engine::ui::UINode* objectHits[2] = {nullptr, nullptr};

    void Init() override;
    // One pick per opening: a second click, or the automatic pick of a spot with a
    // single object after a real one, does nothing.
    void ClickOption(int index);
    // Closes without a pick.
    void Close();
    bool open() const { return open_; }

protected:
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnOption(const std::intptr_t& handle);
    void Hide();
    void Spread();
    float EdgeShift(const engine::ui::UINode& object) const;
    void PlaceSpread(float shift);
    void Gather();
    void FollowObjects();
    // The objects' places in their spot before they were spread.
    engine::ui::UINode* spread_[2] = {nullptr, nullptr};
    engine::Vector2 spreadFrom_[2];
    float shift_ = 0;
    // The spot drawn last while spread, and its place among its siblings.
    engine::SceneObject* raised_ = nullptr;
    std::size_t raisedFrom_ = 0;
    Subscriptions subs_;
    std::shared_ptr<FrameSkipper::Iten> autoPick_;
    std::shared_ptr<InvokableItem> pendingHide_;
    bool open_ = false;
};

struct AreaProgressionAssets {
    IntPtrVar* itenOptions = nullptr;  // the spots by stage ID
    StageVar* currentStage = nullptr;
    TransformVar* cameraTarget = nullptr;   // where the store's camera looks
    TransformVar* pointerTarget = nullptr;  // the pointer's spot
    IntPtrVar* itenOptionToShow = nullptr;  // opens the item selector
    SceneObjectVar* option01 = nullptr;     // the objects the selector shows
    SceneObjectVar* option02 = nullptr;
};

struct AreaProgressionScreen {
    engine::SceneObject* page = nullptr;
    UIAreaProgression1* screen = nullptr;
    UIItenSelector* selector = nullptr;
    engine::ui::Button* submit = nullptr;
    engine::ui::Button* back = nullptr;
    engine::ui::Button* selectorBack = nullptr;
    engine::ui::UINode* panel = nullptr;        // the hint and the two buttons
    engine::ui::UINode* selectorBox = nullptr;  // the selector's card
    // The selector's two object buttons (choice 0 and 1).
    engine::ui::Button* pick[2] = {nullptr, nullptr};
    // The same choices on the store's objects themselves.
    engine::ui::Button* objectHit[2] = {nullptr, nullptr};
};
// The screen named "AreaProgression" (its state) with the item selector overlay on it;
// the page itself is see-through, so the store behind it shows.
AreaProgressionScreen BuildAreaProgressionScreen(engine::SceneObject& screens,
                                                 const Strings& strings, IntVar& coreState,
                                                 const AreaProgressionAssets& assets);
// Moves the panel, and the selector's card, to the part of the screen away from a
// spot at `spotY` (canvas points), so the spot, its objects and the pointer stay in view.
void PlacePanelAwayFrom(AreaProgressionScreen& screen, float spotY);

}  // namespace UI
