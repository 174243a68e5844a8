/*
 * Sets up a row of toggles from two variables, read once per activation; an unwired variable
 * counts as 0, so without a total all dots are hidden.
 */
#include "widgets/CorrentLevelsInPoints.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"

namespace UI {

void CorrentLevelsInPoints::OnEnable() {
    const std::int32_t total = totalLevels ? totalLevels->Value() : 0;
    const std::int32_t current = currentLevel ? currentLevel->Value() : 0;
    for (std::size_t k = 0; k < toggles.size(); ++k) {
        engine::ui::Toggle* toggle = toggles[k];
        if (!toggle) {
            continue;
        }
        const auto i = static_cast<std::int32_t>(k);
        if (i < total) {
            toggle->gameObject().SetActive(true);
            // Indexes start at 0: current 2 of total 4 lights dots 0, 1 and 2.
            toggle->SetIsOn(current >= i);
        } else {
            toggle->gameObject().SetActive(false);
        }
    }
}

}  // namespace UI
