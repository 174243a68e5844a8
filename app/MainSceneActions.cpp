// The first-time moments: each one-time action shows its message in the pop-up
// once per player; which have fired travels in the save.
#include "app/MainScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace app {

void MainScene::BuildActions(engine::World& world) {
    using namespace ActionsEvent;
    auto& o = world.CreateObject("OneTimeActions");
    o.SetActive(false);
    actions = &o.AddComponent<GenericActionsManager>();
    // The ids are what the save stores: never reuse or renumber one.
    auto add = [this](GenericAction& action, std::int16_t id, const char* messageKey) {
        action.id = id;
        action.OnComplete.AddListener([this, messageKey] {
            popupSet = strings.Get(messageKey);
            // The action's state is progress too.
            saveEvent.Rise();
        });
        actions->actions.push_back(&action);
    };
    auto& intro = o.AddComponent<ActionIntro>();
    intro.uiState = &coreState;
    add(intro, 1, "actions.intro");
    auto& firstPoints = o.AddComponent<ActionFirstPoints<QuizResultVar>>();
    firstPoints.quizResult = &gameResult;
    add(firstPoints, 2, "actions.firstPoints");
    auto afterSave = [this](WaitingForSaveAction& action) {
        action.levelMax = &maxLevel;
        action.onDataLoaded = &playerDataLoaded;
    };
    auto& end1 = o.AddComponent<ActionLevel1End>();
    afterSave(end1);
    add(end1, 3, "actions.level1End");
    auto& end2 = o.AddComponent<ActionLevel2End>();
    afterSave(end2);
    add(end2, 4, "actions.level2End");
    auto& end3 = o.AddComponent<ActionLevel3End>();
    afterSave(end3);
    add(end3, 5, "actions.level3End");
    auto& init2 = o.AddComponent<ActionLevel2Init>();
    afterSave(init2);
    init2.uiState = &coreState;
    add(init2, 6, "actions.level2Init");
    auto& init3 = o.AddComponent<ActionLevel3Init>();
    afterSave(init3);
    init3.uiState = &coreState;
    add(init3, 7, "actions.level3Init");
    // Fires by nothing of its own; listed so that a save holding its id keeps it.
    auto& newArea = o.AddComponent<ActionLevel3NewArea>();
    newArea.id = 8;
    actions->actions.push_back(&newArea);
    o.SetActive(true);
}

}  // namespace app
