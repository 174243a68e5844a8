#pragma once
// The game's settings: what it reads from the settings file and the environment,
// and how the values reach the services that use them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"

namespace app {

const std::vector<engine::SettingDef>& GameSettingsSchema();
// The ranges of the number settings.
const std::vector<engine::SettingBounds>& GameSettingsBounds();

// Seconds the splash shows before the game loads.
inline constexpr double DEFAULT_SPLASH_WAIT = 2.0;
double SplashWait(const engine::Settings& settings);

// The settings file: --config FILE when given (it must then exist), else
// nuvquiz.json beside the data folder (optional).
std::filesystem::path DefaultSettingsFile(const std::filesystem::path& dataFolder);

struct GameSettingsResult {
    engine::Settings settings;
    std::filesystem::path file;
};

// Throws engine::SettingsError with a message naming the file, the key and what was
// expected (also for a value out of its range).
GameSettingsResult LoadGameSettings(const std::optional<std::string>& configFile,
                                    const engine::Settings::Environment& environment);

// Points the data folder and the connectivity probe at their settings.
void ApplyGameSettings(const engine::Settings& settings);

}  // namespace app
