#pragma once
// One dot per level: the dots up to the current level are on, the rest off, and
// dots past the number of levels are hidden.
#include <vector>

#include "engine/core/Component.h"
#include "framework/Variables.h"

namespace engine::ui {
class Toggle;
}

namespace UI {

class CorrentLevelsInPoints : public engine::Component {
public:
    IntVar* totalLevels = nullptr;
    IntVar* currentLevel = nullptr;
    std::vector<engine::ui::Toggle*> toggles;

protected:
    void OnEnable() override;
};

}  // namespace UI
