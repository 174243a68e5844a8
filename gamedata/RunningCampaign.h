#pragma once
// The running store campaign behind its pointer, for every reader of it: null when
// none runs, and null with a warning naming `reader` when the pointer holds
// something that is not a campaign, rather than an exception in the middle of a
// screen change.
#include <memory>
#include <string_view>

#include "framework/IntPtrVar.h"
#include "gamedata/StoreEvent.h"

namespace GameData {

std::shared_ptr<StoreEvent> RunningCampaign(const IntPtrVar* pointer, std::string_view reader);

}  // namespace GameData
