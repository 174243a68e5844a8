// The avatar content file (content/avatar/avatar.json): layers, palettes and each
// character's groups and parts. Parsing never crashes; a file it cannot use is
// refused with a runtime_error naming the problem.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"
#include "gamedata/AvatarContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)GameData::AvatarContent::Parse(text);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
