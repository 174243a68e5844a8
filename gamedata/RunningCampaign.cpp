/*
 * Looks up the campaign behind a shared pointer variable and turns each failure into null, so
 * callers test the result once.
 */
#include "gamedata/RunningCampaign.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace GameData {

std::shared_ptr<StoreEvent> RunningCampaign(const IntPtrVar* pointer, std::string_view reader) {
    if (pointer == nullptr || pointer->Value() == 0) {
        return nullptr;
    }
    // Get throws on a wrong type; an unset pointer already returned above, without a warning.
    try {
        return pointer->Get<StoreEvent>();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string(reader) + ": the running campaign is not a StoreEvent (" +
                             e.what() + ")");
        return nullptr;
    }
}

}  // namespace GameData
