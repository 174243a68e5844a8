#pragma once
// The running platform's name as the platform layer spells it: "Android" on a
// phone, "Linux", "Windows" or "Mac OS X" on a desktop. The player record's OS.
#include <string>

namespace engine {

std::string PlatformName();

}  // namespace engine
