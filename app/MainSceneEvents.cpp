// The event level's sources: the store campaigns (their dates from the cloud
// campaign table) and the weekly cleaning area, whose dirt is a global shader value.
#include "app/MainScene.h"
#include "backend/CampaignsWiring.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ShaderGlobals.h"
#include "gamedata/EventsWiring.h"
#include "gamedata/NewStoreEvent.h"
#include "gamedata/StoreCleanManager.h"
#include "gamedata/StoreEvent.h"

namespace app {

void MainScene::BuildEvents(engine::World& world) {
    auto& o = world.CreateObject("StoreEvents");
    o.SetActive(false);
    campaigns = &NuvBackend::AddCampaigns(o, progress, events, awsShellObj);
    campaigns->scheduled = content->campaigns;
    campaignSection = std::make_unique<GameData::SaveSectionOf<StoreEventManager>>(*campaigns);

    events.cutoutDirt.ValueChange += Delegate<float>([](const float& value) {
        engine::render::Shader::SetGlobalFloat(GameData::StoreCleanManager::CUTOUT_DIRT, value);
    });
    auto& cleaning = GameData::AddCleaning(o, progress, player, events);
    if (content->cleaningArea) {
        cleaning.baseArea.CopyProperties(*content->cleaningArea);
    }

    // On the event level the status page announces a campaign that has not been
    // started yet, or a week's cleaning still to do.
    auto& announce = GameData::AddAnnouncements(o, progress, coreState);
    announce.onEventInit.AddListener([this] {
        std::shared_ptr<GameData::StoreEvent> running;
        try {
            if (progress.storeEvent.Value() != 0) {
                running = progress.storeEvent.Get<GameData::StoreEvent>();
            }
        } catch (const std::exception&) {
            return;  // not a campaign: nothing to announce
        }
        const auto* definition = running ? running->eventScheduled.get() : nullptr;
        if (!definition) {
            return;
        }
        popupSet = strings.Format(
            "events.campaign",
            {{"name", definition->eventName}, {"description", definition->eventDescription}});
    });
    announce.onCleanInit.AddListener([this] { popupSet = strings.Get("events.cleaning"); });
    o.SetActive(true);
}

}  // namespace app
