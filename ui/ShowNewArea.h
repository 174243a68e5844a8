#pragma once
// An area's part of the store: shown once the area is reached, hidden while it is
// ahead, and grown in the first time it becomes the current area.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"

namespace UI {

class ShowNewArea : public engine::Component {
public:
    std::string areaID;
    LevelVar* currentLevel = nullptr;
    AreaVar* currentArea = nullptr;
    IntPtrVar* currentEvent = nullptr;  // the running StoreEvent, or 0
    std::shared_ptr<GameData::Area> area;
    SceneEvent<> onAnimate;  // the reveal
    // The store holds every level's parts: a part of a level already passed stays
    // shown and one of a level ahead stays hidden. -1: the part's level is unknown
    // (only the current level decides, as for the event floor).
    std::int32_t ownLevelIndex = -1;
    IntVar* currentLevelIndex = nullptr;

    void OnNewLevel(const std::shared_ptr<GameData::Level>& newLevel);
    void Show();
    bool shown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // True when the own level decides, with `visible` set.
    bool ByOwnLevel(bool& visible) const;
    void SetScale(float s);
    Subscriptions subs_;
};

}  // namespace UI
