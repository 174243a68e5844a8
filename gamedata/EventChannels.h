#pragma once
// The event level's own channels: the campaign manager and a newly started campaign,
// the end of a cleaning quiz, and the dirt on the cleaning area's pictures. One owner
// holds them, like the other channel groups.
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"

namespace GameData {

struct EventChannels {
    IntPtrVar storeManager, newEvent;
    Callback cleanQuizEnd;
    FloatVar cutoutDirt;
};

}  // namespace GameData
