// The AWS shared credentials and config files in an operator's ~/.aws: reading
// never crashes, and a line it cannot use is refused with a SettingsError.
#include <cstddef>
#include <cstdint>

#include "engine/platform/AwsSettings.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const fuzzinput::ScratchFile file(fuzzinput::Text(data, size), "credentials");
    try {
        (void)engine::ReadAwsIniFile(file.string());
    } catch (const engine::SettingsError&) {
    }
    // The same file as both shared files of the profile the SDKs would pick.
    try {
        const engine::Settings::Environment env = {{"AWS_SHARED_CREDENTIALS_FILE", file.string()},
                                                   {"AWS_CONFIG_FILE", file.string()},
                                                   {"AWS_PROFILE", "default"}};
        (void)engine::ResolveAws(env, {}, false);
    } catch (const engine::SettingsError&) {
    }
    return 0;
}
