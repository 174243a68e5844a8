/*
 * Puts a StoreEventManager on the scene object and points it at the channels and shell it works
 * with, which must outlive it: only their addresses are kept.
 */
#include "backend/CampaignsWiring.h"

namespace NuvBackend {

StoreEventManager& AddCampaigns(engine::SceneObject& object, GameData::ProgressChannels& progress,
                                GameData::EventChannels& events, AWSShellObj& aws) {
    auto& campaigns = object.AddComponent<StoreEventManager>();
    campaigns.storeManager = &events.storeManager;
    campaigns.currentEvent = &progress.storeEvent;
    campaigns.newEvent = &events.newEvent;
    campaigns.awsShellObj = &aws;
    return campaigns;
}

}  // namespace NuvBackend
