#pragma once
// Enumerations carried by the content tree. The screens that act on them (level
// progression, status) use these same values.
#include <cstdint>

namespace GameData {

// How the screens move on after a quiz on a level.
enum class ProgressionType : std::int32_t { None = 0, SceneProgression = 1, Event = 2 };

// How the status screen shows an area.
enum class PortraitType : std::int32_t { Full = 0, SmallCircle = 1 };

}  // namespace GameData
