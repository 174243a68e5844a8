// The game's settings: the file beside the data folder, the environment on top, the text scale's
// range.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameSettings.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Label.h"
#include "framework/InternetConnectivity.h"

namespace fs = std::filesystem;

TEST(GameSettings, FileBesideDataFolderEnvironmentOnTopAndApplied) {
    // The process id in the folder name keeps test runs at the same time apart.
    const fs::path root =
        fs::temp_directory_path() / ("nuv-settings-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(root / "nuvquiz.json") << R"({"probeAddress":"127.0.0.1","region":"sa-east-1"})";
    // The region is given twice, in the file and in the environment, so reading us-west-2 back
    // shows which one wins. The probe address is only in the file, which shows that the file was
    // read too.
    auto result = app::LoadGameSettings(
        std::nullopt, {{"NUV_DATA_DIR", (root / "data").string()}, {"AWS_REGION", "us-west-2"}});
    EXPECT_EQ(result.file, root / "nuvquiz.json");
    EXPECT_EQ(result.settings.GetString("region"), "us-west-2");
    // Loading only returns the settings; this step copies them into the static values checked
    // next.
    app::ApplyGameSettings(result.settings);
    EXPECT_EQ(InternetConnectivity::IP, "127.0.0.1");
    EXPECT_EQ(engine::DataFolder::Path(), root / "data");
    // A file named explicitly must exist, or loading throws.
    EXPECT_THROW(app::LoadGameSettings((root / "missing.json").string(), {}),
                 engine::SettingsError);
    // Numbers the game cannot use name their variable and the range.
    for (const auto& [variable, value] :
         std::vector<std::pair<std::string, std::string>>{{"NUV_SPLASH_WAIT", "-1"},
                                                          {"NUV_SPLASH_WAIT", "nan"},
                                                          {"NUV_OUTBOX_LIMIT", "0"},
                                                          {"NUV_SHUFFLE_SEED", "-3"}}) {
        // A plain try block is used because the message has to be checked as well as the exception
        // type.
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

// The text size: 1.0 by default, from 1.0 to 1.5, given to every label.
TEST(GameSettings, TextScaleHasARangeAndReachesTheLabels) {
    struct Case {
        const char* value;
        bool accepted;
        float scale;
    };
    // Both ends of the range are accepted, while 1.6 and 0.9 fall just outside it. The scale of a
    // rejected case is never read.
    const Case cases[] = {
        {nullptr, true, 1.0f}, {"1.0", true, 1.0f}, {"1.25", true, 1.25f}, {"1.5", true, 1.5f},
        {"1.6", false, 0},     {"0.9", false, 0},   {"0", false, 0},       {"big", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        engine::Settings::Environment env{
            {"NUV_DATA_DIR", (fs::temp_directory_path() / "nuv-no-such-data").string()}};
        // A null value leaves the variable out of the environment, which tests the default.
        if (c.value) {
            env["NUV_TEXT_SCALE"] = c.value;
        }
        if (!c.accepted) {
            EXPECT_THROW(app::LoadGameSettings(std::nullopt, env), engine::SettingsError);
            continue;
        }
        const auto result = app::LoadGameSettings(std::nullopt, env);
        app::ApplyGameSettings(result.settings);
        EXPECT_FLOAT_EQ(engine::ui::Label::TextScale(), c.scale);
    }
    // The scale is static, so the default is put back for later tests in this process.
    engine::ui::Label::SetTextScale(1.0f);
}
