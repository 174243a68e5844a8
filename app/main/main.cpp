// nuvquiz: the game. Opens at the login after its splash, in a window, or with
// --headless and --script FILE for automated runs; --config FILE names the settings
// file. Whatever keeps it from starting exits 2 with one line, before the store is
// touched.
#include <cstdio>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <string>

#include "app/DemoProvisioning.h"
#include "app/GameSettings.h"
#include "app/MainScene.h"
#include "backend/Aws.h"
#include "engine/automation/Program.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TlsTrust.h"
#include "engine/render/Image.h"
#include "gamedata/ContentLoader.h"

namespace {

// The exit code of a start that could not happen, as the README promises.
constexpr int CANNOT_START = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "nuvquiz: %s\n", message.c_str());
    return CANNOT_START;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Big pictures come and go (a dialog's backdrop, a question's picture, the
    // buffers they are decoded through): their memory goes back to the system when
    // freed, instead of staying in the heap for the rest of the run.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const std::vector<engine::CommandLineOption> own = {
        {"--config", "FILE", "the settings file (default nuvquiz.json beside the data folder)"},
    };
    auto options = engine::automation::ParseCommandLine(argc, argv, own, "nuvquiz");
    if (options.help) {
        std::printf("%s", engine::automation::CommandLineHelp("nuvquiz", own).c_str());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", engine::VersionLine("nuvquiz").c_str());
        return 0;
    }
    if (!options.error.empty()) {
        return Fail(options.error);
    }
    std::optional<std::string> configFile;
    if (auto it = options.values.find("--config"); it != options.values.end()) {
        configFile = it->second;
    }
    if (const auto problem = engine::automation::StartProblem(options, "nuvquiz");
        !problem.empty()) {
        return Fail(problem);
    }

    app::GameSettingsResult loaded;
    try {
        loaded = app::LoadGameSettings(configFile, engine::Settings::ProcessEnvironment());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    const engine::Settings& settings = loaded.settings;
    app::ApplyGameSettings(settings);
    if (!engine::DataFolder::Ensure()) {
        return Fail("cannot use the data folder " + engine::DataFolder::Path().string());
    }
    engine::Preferences::SetShared(std::make_unique<engine::Preferences>(
        engine::DataFolder::Path() / engine::Preferences::FILE_NAME));

    const std::string levelsFile = engine::render::FindContentFile("gamedata/levels.json");
    if (levelsFile.empty()) {
        return Fail("the game content was not found (set NUV_CONTENT_DIR to its folder)");
    }
    const std::filesystem::path contentFolder =
        std::filesystem::path(levelsFile).parent_path().parent_path();
    const auto content = GameData::ContentLoader::LoadFolder(contentFolder / "gamedata");
    if (!content.ok()) {
        return Fail(content.error);
    }

    NuvBackend::AwsConnection connection;
    try {
        connection = NuvBackend::AwsConnectionFromSettings(settings);
    } catch (const engine::SettingsError& e) {
        return Fail(e.what());
    }
    if (!connection.caBundle.empty()) {
        engine::TlsTrust::SetCAFile(connection.caBundle);
    }
    if (connection.useDynamoDB) {
        engine::Log::Info("DynamoDB at " + connection.dynamo.endpoint + ", region " +
                          connection.dynamo.region + ", keys from " +
                          (connection.credentialsSource.empty() ? std::string("nowhere")
                                                                : connection.credentialsSource));
    }
    if (!connection.useDynamoDB) {
        const std::filesystem::path storeFile = connection.storePath.empty()
                                                    ? engine::DataFolder::Path() / "tables.db"
                                                    : std::filesystem::path(connection.storePath);
        const auto provisioned = app::ProvisionEmbeddedStore(storeFile, contentFolder / "tables");
        if (!provisioned.ok()) {
            return Fail("cannot prepare the table store " + storeFile.string() + ": " +
                        provisioned.error);
        }
    }

    // The scene's variables outlive the program's world.
    app::MainScene scene;
    options.title = "NuvQuiz";
    engine::automation::Program program(options);
    if (!program.ok()) {
        return CANNOT_START;
    }
    scene.Boot(program, settings, *content.content, contentFolder, app::SplashWait(settings));
    int code = 0;
    try {
        code = program.Run();
    } catch (const std::exception& e) {
        // The main scene could not be built from the content.
        scene.Shutdown();
        return Fail(e.what());
    }
    scene.Shutdown();
    engine::Preferences::Shared().SaveIfDirty();
    return code;
}
