#pragma once
// Who the player is and what the save sends: nickname, avatar, the saved text and the
// event that asks for a save, the device's place. One owner holds them like the other
// channel groups.
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"

namespace GameData {

struct PlayerChannels {
    StringVar nickname;
    IntVar avatarSelection;
    IntPtrVar avatarPointer;
    StringVar avatarConfiguration;
    // The save's stored text: the player record's Preferences.
    StringVar preferences;
    Callback saveEvent;
    DateTimeVar lastInfoUpdate;
    IntVar cleanWeekIndex{-1};
    // The device's place, from the location service.
    StringVar stateName, cityName;
    FloatVar latitude, longitude;
};

}  // namespace GameData
