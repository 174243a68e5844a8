#pragma once
// The per-area items of the level map: the progress item fills to the area's
// progress and plays "Complete" when the area becomes complete while on view; the
// trip item shows the resting completed look of an area finished before, and plays
// "Complete" for the current area a second after it shows, or at once when it has
// just been finished.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/Invoker.h"
#include "gamedata/Area.h"
#include "gamedata/GameDataVariables.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Label;
}
namespace UI {

class ImageFillCA;

class UIAreaProgression : public engine::Component {
public:
    LevelVar* currentLevel = nullptr;
    std::string areaID;
    engine::ui::Label* label = nullptr;
    engine::anim::Animator* animator = nullptr;  // optional, with "Complete"
    ImageFillCA* fill = nullptr;
    engine::SceneObject* completeMark = nullptr;  // optional look of "Complete"
    std::shared_ptr<GameData::Area> area;
    bool complete = false;

protected:
    void OnEnable() override;
};

class UIAreaTrip : public engine::Component {
public:
    static constexpr float CURRENT_AREA_DELAY = 1.0f;

    LevelVar* currentLevel = nullptr;
    AreaVar* currentArea = nullptr;
    std::string areaID;
    engine::ui::Label* label = nullptr;
    engine::anim::Animator* animator = nullptr;  // optional, with "Complete" and "Completed"
    // Optional looks of the two flags when there is no animator to play them.
    engine::SceneObject* completeMark = nullptr;
    engine::SceneObject* completedMark = nullptr;
    std::shared_ptr<GameData::Area> area;
    bool complete = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetFlag(const char* name, engine::SceneObject* mark);
    std::shared_ptr<InvokableItem> pending_;
};

}  // namespace UI
