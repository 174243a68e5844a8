#pragma once
// The level selector: one button per level. A level not yet open shows its lock
// and says so; the level being played does nothing; another level asks whether to
// go on where the player left it or to start it over, and a finished level asks
// whether to replay it from the start. Starting over wipes the level's progress,
// so the question says so in words.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"
#include "gamedata/Level.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace UI {

class Strings;

// Shown in LevelSelection; its buttons carry the logic.
class UILevelSelector : public UIBase {};

class UILevelSelectorButton : public engine::Component {
public:
    // The choice's answer that replays the level from its start.
    static constexpr int OPTION_RESET = 1;

    int levelIndex = 0;
    std::shared_ptr<GameData::Level> level;
    IntVar* currentLevelIndex = nullptr;
    IntVar* maxLevel = nullptr;
    engine::SceneObject* lockImage = nullptr;
    StringVar* popupMessageNotOpened = nullptr;
    StringVar* popupNormalMessage = nullptr;  // the message pop-up's channel
    StringVar* popupMessage = nullptr;
    StringVar* option0 = nullptr;
    StringVar* option1 = nullptr;
    StringVar* popupMessageComplete = nullptr;
    StringVar* option0Complete = nullptr;
    StringVar* option1Complete = nullptr;
    CallbackInt* gotoLevel = nullptr;
    CallbackInt* gotoLevelAndReset = nullptr;
    engine::anim::Animator* animator = nullptr;  // optional, with "Done"
    engine::SceneObject* doneMark = nullptr;     // optional: shows while "Done"
    SceneEvent<> onSubmit;
    bool ready = false;
    bool done = false;

    void OnClick();

protected:
    void OnEnable() override;

private:
    static std::string TextOf(const StringVar* v) { return v ? v->Value() : std::string(); }
    void Goto(CallbackInt* event) const;
};

// The eight texts every level button shares.
struct LevelSelectorTexts {
    StringVar notOpened, popupMessage, option0, option1, popupMessageComplete, option0Complete,
        option1Complete;
};

struct LevelSelectorChannels {
    IntVar* coreState = nullptr;
    IntVar* currentLevelIndex = nullptr;
    IntVar* maxLevel = nullptr;
    StringVar* popupSet = nullptr;
    CallbackInt* onLevelSelect = nullptr;
    CallbackInt* onLevelSelectAndReset = nullptr;
    LevelSelectorTexts* texts = nullptr;
};

struct LevelSelectorScreen {
    engine::SceneObject* page = nullptr;
    UILevelSelector* screen = nullptr;
    std::vector<UILevelSelectorButton*> buttons;
    engine::ui::Button* back = nullptr;
};
// The page "LevelSelection" with a button "Level<i>" per level; its back button
// (and the back key) returns to the status page, and so does a choice that selects.
LevelSelectorScreen BuildLevelSelectorScreen(
    engine::SceneObject& screens, const Strings& strings,
    const std::vector<std::shared_ptr<GameData::Level>>& levels,
    const LevelSelectorChannels& channels);

}  // namespace UI
