// Campaign records from the cloud campaign table (first part: a Scan answer) applied
// to the game's own campaign definitions, then the campaigns section of a save (second
// part) read against them. Nothing crashes, and a definition the table moved still
// ends after it starts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "backend/Records.h"
#include "backend/StoreEventManager.h"
#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzInput.h"
#include "gamedata/ContentLoader.h"

namespace {

using GameData::StoreEventSchedule;

const std::vector<std::shared_ptr<StoreEventSchedule>>& ShippedCampaigns() {
    static const auto campaigns = [] {
        const auto loaded = GameData::ContentLoader::LoadFolder(NUV_CONTENT_DIR "/gamedata");
        if (!loaded.ok()) {
            std::abort();  // the shipped content must load
        }
        return loaded.content->campaigns;
    }();
    return campaigns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const auto parts = fuzzinput::Parts(fuzzinput::Text(data, size), 2);

    IntPtrVar currentEvent, newEvent;
    StoreEventManager manager;
    manager.currentEvent = &currentEvent;
    manager.newEvent = &newEvent;
    const auto today = *GameData::LocalDateTime::FromCivil(2026, 12, 10, 12);
    manager.now = [today] { return today; };
    for (const auto& shipped : ShippedCampaigns()) {
        auto definition = std::make_shared<StoreEventSchedule>(*shipped);
        definition->Setup(today);
        manager.scheduled.push_back(definition);
        manager.scheduleDic.emplace(definition->id, definition);
    }

    std::vector<NuvBackend::NuvCampaigns> records;
    try {
        for (const auto& item : dynamo::DecodeScanResponse(parts[0]).items) {
            std::vector<std::string> problems;
            records.push_back(
                NuvBackend::NuvCampaigns::Schema().FromItemKeepingDefaults(item, problems));
        }
    } catch (const dynamo::Error&) {
    }
    manager.ApplyCloudCampaigns(records);
    for (const auto& definition : manager.scheduled) {
        if (definition->endCurrent.Ticks() < definition->startCurrent.Ticks()) {
            std::abort();
        }
    }

    const GameData::ByteForm::Bytes saved(parts[1].begin(), parts[1].end());
    std::size_t pos = 0;
    (void)manager.FromByteArray(saved, pos);
    if (pos > saved.size()) {
        std::abort();
    }
    return 0;
}
