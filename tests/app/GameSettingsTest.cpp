#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameSettings.h"
#include "engine/platform/DataFolder.h"
#include "framework/InternetConnectivity.h"

namespace fs = std::filesystem;

TEST(GameSettings, FileBesideDataFolderEnvironmentOnTopAndApplied) {
    const fs::path root =
        fs::temp_directory_path() / ("nuv-settings-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    std::ofstream(root / "nuvquiz.json") << R"({"probeAddress":"127.0.0.1","region":"sa-east-1"})";
    auto result = app::LoadGameSettings(
        std::nullopt, {{"NUV_DATA_DIR", (root / "data").string()}, {"AWS_REGION", "us-west-2"}});
    EXPECT_EQ(result.file, root / "nuvquiz.json");
    EXPECT_EQ(result.settings.GetString("region"), "us-west-2");
    app::ApplyGameSettings(result.settings);
    EXPECT_EQ(InternetConnectivity::IP, "127.0.0.1");
    EXPECT_EQ(engine::DataFolder::Path(), root / "data");
    EXPECT_THROW(app::LoadGameSettings((root / "missing.json").string(), {}),
                 engine::SettingsError);
    // Numbers the game cannot use name their variable and the range.
    for (const auto& [variable, value] :
         std::vector<std::pair<std::string, std::string>>{{"NUV_SPLASH_WAIT", "-1"},
                                                          {"NUV_SPLASH_WAIT", "nan"},
                                                          {"NUV_OUTBOX_LIMIT", "0"},
                                                          {"NUV_SHUFFLE_SEED", "-3"}}) {
        try {
            app::LoadGameSettings(std::nullopt,
                                  {{"NUV_DATA_DIR", (root / "data").string()}, {variable, value}});
            ADD_FAILURE() << variable << "=" << value << " accepted";
        } catch (const engine::SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("environment variable " + variable),
                      std::string::npos)
                << e.what();
        }
    }
    fs::remove_all(root);
}
