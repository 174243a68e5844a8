// The preferences file in the data folder, perhaps damaged: reading never crashes
// (a damaged file starts empty), and what was read saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const fuzzinput::ScratchFile file(fuzzinput::Text(data, size), "preferences.json");
    engine::Preferences prefs(file.path());
    const std::string save = prefs.GetString("save");
    const float lat = prefs.GetFloat("lat");
    const std::int32_t level = prefs.GetInt("level");
    if (!prefs.Save()) {
        return 0;
    }
    const engine::Preferences back(file.path());
    if (back.GetString("save") != save || back.GetInt("level") != level ||
        !(back.GetFloat("lat") == lat || lat != lat)) {
        std::abort();
    }
    return 0;
}
