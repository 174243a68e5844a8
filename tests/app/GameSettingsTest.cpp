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
    fs::remove_all(root);
}
