// The program's settings file, written by an operator: every kind of setting, with
// bounds, read from the input as the file. Reading never crashes; a file it cannot
// use is refused with a SettingsError.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzInput.h"

namespace {

const std::vector<engine::SettingDef>& Schema() {
    using engine::SettingType;
    static const std::vector<engine::SettingDef> schema = {
        {"language", "NUV_LANGUAGE", SettingType::String, false, "pt-BR", "screen language"},
        {"secretAccessKey", "", SettingType::String, true, std::nullopt, "a secret"},
        {"shuffleSeed", "NUV_SHUFFLE_SEED", SettingType::Integer, false, std::nullopt, "a seed"},
        {"maxAttempts", "", SettingType::Integer, false, "3", "attempts"},
        {"volume", "", SettingType::Number, false, "0.5", "a number"},
        {"fullscreen", "", SettingType::Boolean, false, "false", "a switch"},
    };
    return schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const fuzzinput::ScratchFile file(fuzzinput::Text(data, size), "nuvquiz.json");
    try {
        const auto settings = engine::Settings::Load(Schema(), file.string(), true, {},
                                                     {{"maxAttempts", 1, 10}, {"volume", 0, 1}});
        (void)settings.Describe();
        (void)settings.GetInt("shuffleSeed");
        (void)settings.GetNumber("volume");
        (void)settings.GetBool("fullscreen");
    } catch (const engine::SettingsError&) {
    }
    return 0;
}
