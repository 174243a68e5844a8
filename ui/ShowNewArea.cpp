/*
 * Shows or hides one part of the store by setting its scale to 1 or 0; the object stays active, so
 * hiding keeps the subscription. The part's own level decides when it differs from the current
 * one, otherwise the area found by areaID does. OnNewLevel runs on enabling and whenever a level
 * is set, and leaves a part still to be revealed alone; Show starts that reveal through onAnimate.
 * When no area is found, the scale stays as it was.
 */
#include "ui/ShowNewArea.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"
#include "gamedata/StoreEvent.h"

namespace UI {

using GameData::ProgressionType;

namespace {
// Get<StoreEvent>() may be dereferenced once this has returned true.
bool CampaignRunning(const IntPtrVar* event) {
    return event && event->Value() != 0 && event->Get<GameData::StoreEvent>() != nullptr;
}
}  // namespace

void ShowNewArea::OnEnable() {
    subs_.AddIf(currentLevel, &LevelVar::ValueSet,
                [this](const std::shared_ptr<GameData::Level>& l) { OnNewLevel(l); });
    // Levels set while the store was away are caught up now.
    if (currentLevel && currentLevel->Value()) {
        OnNewLevel(currentLevel->Value());
    }
}

void ShowNewArea::OnDisable() {
    subs_.Clear();
}

void ShowNewArea::SetScale(float s) {
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->scale = {s, s, 1};
    }
}

// Also true part way through a reveal, as soon as the scale is above 0.
bool ShowNewArea::shown() const {
    const auto* node = gameObject().GetComponent<engine::ui::UINode>();
    return node && node->scale.x > 0;
}

// With the current level at 3, a part of level 2 is visible and one of level 4 is not. For level 3
// itself this returns false, leaves `visible` alone and lets the area decide.
bool ShowNewArea::ByOwnLevel(bool& visible) const {
    if (ownLevelIndex < 0 || !currentLevelIndex) {
        return false;
    }
    const std::int32_t current = currentLevelIndex->Value();
    if (ownLevelIndex == current) {
        return false;
    }
    visible = ownLevelIndex < current;
    return true;
}

void ShowNewArea::OnNewLevel(const std::shared_ptr<GameData::Level>& newLevel) {
    if (bool visible = false; ByOwnLevel(visible)) {
        SetScale(visible ? 1.0f : 0.0f);
        return;
    }
    bool counted = false;
    // Dropped first, so an area from the previous level is not judged again.
    area = nullptr;
    if (newLevel && newLevel->progressionType == ProgressionType::Event &&
        CampaignRunning(currentEvent)) {
        // The running campaign's part counts as shown; the event floor's other parts
        // follow the level as usual.
        const auto running = currentEvent->Get<GameData::StoreEvent>()->area;
        if (running && running->ID == areaID) {
            area = running;
            counted = true;
        }
    }
    if (!area) {
        area = newLevel ? newLevel->GetAreaById(areaID) : nullptr;
    }
    if (!area) {
        return;
    }
    if (counted || area->AreaInProgress() || area->IsComplete()) {
        // One case falls through both branches: the current area, not yet begun, keeps its scale
        // until Show reveals it.
        SetScale(1);
    } else if (!currentArea || currentArea->Value() != area) {
        SetScale(0);
    }
}

void ShowNewArea::Show() {
    if (bool visible = false; ByOwnLevel(visible)) {
        SetScale(visible ? 1.0f : 0.0f);
        return;
    }
    const auto level = currentLevel ? currentLevel->Value() : nullptr;
    // Here the level's own area comes first and the campaign's is the fallback, which must still
    // be in progress or complete to be shown without the reveal.
    area = level ? level->GetAreaById(areaID) : nullptr;
    if (!area && level && level->progressionType == ProgressionType::Event &&
        CampaignRunning(currentEvent)) {
        // The running campaign's part of the event floor.
        const auto running = currentEvent->Get<GameData::StoreEvent>()->area;
        if (running && running->ID == areaID) {
            area = running;
        }
    }
    if (!area) {
        return;
    }
    if (area->AreaInProgress() || area->IsComplete()) {
        SetScale(1);
    } else if (currentArea && currentArea->Value() == area) {
        // The scale is not touched here; growing the part is up to the listeners.
        onAnimate.Invoke();
    } else {
        SetScale(0);
    }
}

}  // namespace UI
