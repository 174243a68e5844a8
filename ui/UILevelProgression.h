#pragma once
// The level map: the areas of the current level as a path of rings, each filling
// to its area's progress in the area's colour, a lock on areas not yet open, the
// player's mark on the current area, and the level dots above. A level that does
// not use the map goes straight on (onComplete). The map's button goes on; its back
// button and the back key return to the status page.
#include <memory>
#include <string>
#include <vector>

#include "framework/SceneEvent.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/Level.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Label;
class ScrollList;
}  // namespace engine::ui

namespace UI {

class Strings;
class UIAreaProgression;

class UILevelProgression : public UIBase {
public:
    SceneEvent<> onComplete;
    LevelVar* currentLevel = nullptr;
    IntVar* currentAreaIndex = nullptr;
    engine::ui::ScrollList* list = nullptr;

    // The looks around each area's ring that follow the player's position.
    struct AreaNode {
        std::shared_ptr<GameData::Level> level;
        std::size_t areaIndex = 0;
        engine::SceneObject* lock = nullptr;
        engine::SceneObject* here = nullptr;
    };
    // One path per level; the current level's shows.
    struct LevelPath {
        std::shared_ptr<GameData::Level> level;
        engine::SceneObject* root = nullptr;
    };
    std::vector<AreaNode> nodes;
    std::vector<LevelPath> paths;
    AreaVar* currentArea = nullptr;
    engine::ui::Label* title = nullptr;
    // Says so when the level has no areas to draw (optional).
    engine::SceneObject* empty = nullptr;

    // The list's position for the current area: 0 for a level without areas.
    static float ScrollPosition(int areaIndex, std::size_t areaCount);

protected:
    void OnEnable() override;

private:
    // The levels already reported as having no areas, so each is named once.
    std::vector<const GameData::Level*> reported_;
};

struct LevelMapChannels {
    IntVar* coreState = nullptr;
    LevelVar* currentLevel = nullptr;
    AreaVar* currentArea = nullptr;
    IntVar* currentAreaIndex = nullptr;
    IntVar* currentLevelIndex = nullptr;
    IntVar* totalLevels = nullptr;
};

struct LevelMapScreen {
    engine::SceneObject* page = nullptr;
    UILevelProgression* screen = nullptr;
    engine::ui::Button* next = nullptr;
    engine::ui::Label* nextLabel = nullptr;
    engine::ui::Button* back = nullptr;
    std::vector<UIAreaProgression*> items;
};
LevelMapScreen BuildLevelMapScreen(engine::SceneObject& screens, const Strings& strings,
                                   const std::vector<std::shared_ptr<GameData::Level>>& levels,
                                   const LevelMapChannels& channels);

}  // namespace UI
