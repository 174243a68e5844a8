// The event level's sources: the store campaigns (their dates from the cloud
// campaign table) and the weekly cleaning area, whose dirt is a global shader value.
#include "app/MainScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ShaderGlobals.h"
#include "gamedata/StoreCleanManager.h"

namespace app {

void MainScene::BuildEvents(engine::World& world) {
    auto& o = world.CreateObject("StoreEvents");
    o.SetActive(false);
    campaigns = &o.AddComponent<StoreEventManager>();
    campaigns->storeManager = &storeManager;
    campaigns->scheduled = content->campaigns;
    campaigns->currentEvent = &storeEvent;
    campaigns->newEvent = &newStoreEvent;
    campaigns->awsShellObj = &awsShellObj;
    campaignSection = std::make_unique<GameData::SaveSectionOf<StoreEventManager>>(*campaigns);

    cutoutDirt.ValueChange += Delegate<float>([](const float& value) {
        engine::render::Shader::SetGlobalFloat(GameData::StoreCleanManager::CUTOUT_DIRT, value);
    });
    auto& cleaning = o.AddComponent<GameData::StoreCleanManager>();
    cleaning.currentEvent = &storeEvent;
    cleaning.cleanWeekIndex = &cleanWeekIndex;
    cleaning.maxLevel = &maxLevel;
    cleaning.currentLevel = &levelIndex;
    cleaning.areaVar = &clean;
    cleaning.quizEnd = &cleanQuizEnd;
    cleaning.cutoutDirt = &cutoutDirt;
    if (content->cleaningArea) {
        cleaning.baseArea.CopyProperties(*content->cleaningArea);
    }
    o.SetActive(true);
}

}  // namespace app
