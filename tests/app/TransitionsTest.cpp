// The composed game, headless: the boot scene hands over to the main scene, and at
// no frame of a change of screens are two screens legible at once (nor does the
// quiz's page show through another screen). The core state is driven directly,
// so nothing waits for the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DemoProvisioning.h"
#include "app/GameSettings.h"
#include "app/MainScene.h"
#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/UINode.h"
#include "gamedata/ContentLoader.h"
#include "ui/UIBase.h"
#include "ui/UICoreState.h"

namespace {

namespace fs = std::filesystem;
using UI::CoreState;

// Text at this opacity or below does not read over a page.
constexpr float LEGIBLE = 0.1f;

// Walks the object tree depth first and lists each object that holds a UIBase. The break keeps an
// object with two such components from being listed twice, which the caller would count as two
// legible screens. The search goes on below a match, so a screen nested in another is found too.
void CollectScreens(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<UI::UIBase*>(c.get())) {
            out.push_back(&o);
            break;
        }
    }
    for (const auto& child : o.children()) {
        CollectScreens(*child, out);
    }
}

// SetUp prepares settings, store, content and program but starts no scene: each test calls Boot
// itself, because the splash wait differs between them. From then on time passes only through
// Frames or Seconds, which check the picture after each frame.
class GameTransitions : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("nuv-transitions-" + std::to_string(::getpid()));
        // The process id keeps test processes that run side by side apart; removing the folder
        // first clears what an earlier process with the same id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        content = fs::path(NUV_SOURCE_DIR) / "content";
        ::setenv("NUV_CONTENT_DIR", content.string().c_str(), 1);
        // The splash wait set here takes effect only where a test hands SplashWait(settings) to
        // Boot; a test that passes its own number goes round it.
        auto loaded =
            app::LoadGameSettings(std::nullopt, {{"NUV_DATA_DIR", (root / "data").string()},
                                                 {"NUV_SPLASH_WAIT", "0"},
                                                 {"NUV_PROBE_ADDRESS", "127.0.0.1"}});
        settings = loaded.settings;
        app::ApplyGameSettings(settings);
        ASSERT_TRUE(engine::DataFolder::Ensure());
        engine::Preferences::SetShared(
            std::make_unique<engine::Preferences>(root / "data" / engine::Preferences::FILE_NAME));
        ASSERT_TRUE(
            app::ProvisionEmbeddedStore(root / "data" / "tables.db", content / "tables").ok());
        auto game = GameData::ContentLoader::LoadFolder(content / "gamedata");
        ASSERT_TRUE(game.ok()) << game.error;
        // Kept in the fixture because Boot is handed a reference to the content, not the shared
        // pointer.
        gameContent = game.content;

        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        ASSERT_TRUE(program->ok());
    }
    void Boot(double splashWait) {
        scene.Boot(*program, settings, *gameContent, content, splashWait);
    }
    // The scene was booted on the program, so it is shut down while the program still exists. Left
    // to the destructors the order would be reversed, since program is declared after scene. The
    // folder goes last, when the program is gone.
    void TearDown() override {
        scene.Shutdown();
        program.reset();
        fs::remove_all(root);
    }

    // Frames drawn as the program draws them; after each, the screens legible in it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            program->Frame();
            ++frame;
            CheckOneLegible();
        }
    }
    // Counts 60 frames to the second and rounds to the nearest frame: 0.05 gives 3, 0.4 gives 24.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Fails on two or more legible pages. None at all is allowed, as between a fade out and a fade
    // in.
    void CheckOneLegible() {
        std::vector<engine::SceneObject*> pages;
        // All scenes are searched, since the boot scene and the main scene are in the world
        // together for a while.
        for (engine::Scene* s : program->world().scenes()) {
            for (const auto& r : s->roots()) {
                CollectScreens(*r, pages);
            }
        }
        // The splash and the quiz's page are pages too, whatever drives them.
        for (const char* path : {"Splash/Page", "PlayScreen/Page"}) {
            if (auto* o = program->world().FindObject(path)) {
                // A page that also has a UIBase is already in the list; adding it again would
                // report it as overlapping itself.
                if (std::find(pages.begin(), pages.end(), o) == pages.end()) {
                    pages.push_back(o);
                }
            }
        }
        std::string legible;
        int count = 0;
        for (auto* o : pages) {
            auto* node = o->GetComponent<engine::ui::UINode>();
            // The effective opacity is compared, and inactive pages do not count. A page fading
            // out at 0.08 beside one at 0.9 passes; at 0.2 it fails.
            if (o->activeInHierarchy() && node && node->effectiveAlpha() > LEGIBLE) {
                legible += " " + o->name() + "(" + std::to_string(node->effectiveAlpha()) + ")";
                ++count;
            }
        }
        // Reports without stopping, so each further frame of an overlap is listed with its number.
        if (count > 1) {
            ADD_FAILURE() << "frame " << frame << ": legible at once:" << legible;
        }
        if (count == 1) {
            shown = legible;
        }
    }

    // Returns the variable the Login screen itself uses, so an assignment to it drives the running
    // game. The Login screen must be in the world, so call this only after the handover.
    IntVar& CoreStateVar() {
        auto* login = program->world().FindObject("Screens/Login");
        EXPECT_NE(login, nullptr);
        auto* screen = login ? login->GetComponent<UI::UIBase>() : nullptr;
        EXPECT_TRUE(screen && screen->coreState);
        return *screen->coreState;
    }

    fs::path root, content;
    engine::Settings settings;
    std::shared_ptr<const GameData::GameContent> gameContent;
    app::MainScene scene;
    std::unique_ptr<engine::automation::Program> program;
    int frame = 0;
    // Name and opacity of the page in the last frame that had exactly one, such as "
    // Login(1.000000)". Frames with none or several leave it as it was, so tests search it for a
    // name rather than compare it whole.
    std::string shown;
};

TEST_F(GameTransitions, TheSplashGoesBeforeTheLoginShows) {
    Boot(0.5);
    Frames(3);
    EXPECT_NE(shown.find("Page"), std::string::npos) << "the splash shows first: " << shown;
    Seconds(0.4);
    // 3 and 24 frames have passed, 27 of the 30 that make up the splash time, so the main scene
    // must not exist yet. The 90 frames that follow leave room for the load and the fade.
    EXPECT_EQ(program->world().GetScene(app::MainScene::MAIN_SCENE), nullptr)
        << "the splash time is not over";
    Seconds(1.5);
    EXPECT_NE(shown.find("Login"), std::string::npos) << shown;
}

TEST_F(GameTransitions, BootHandsOverToTheLoginAndScreensNeverOverlap) {
    // Set up before Boot, so that messages written during the load are caught as well.
    engine::LogCapture log;
    Boot(app::SplashWait(settings));
    Frames(3);
    EXPECT_NE(program->world().GetScene(app::MainScene::BOOT_SCENE), nullptr);
    Seconds(1);
    ASSERT_NE(program->world().GetScene(app::MainScene::MAIN_SCENE), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Theme"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Player"));
    EXPECT_NE(shown.find("Login"), std::string::npos) << shown;

    IntVar& state = CoreStateVar();
    // Through the screens of a new player's first stage, each settling in between.
    for (CoreState next :
         {CoreState::AvatarSelection, CoreState::Avatar, CoreState::Status, CoreState::Dialog,
          CoreState::None, CoreState::ResultTimeout, CoreState::None, CoreState::Status}) {
        // Nothing is asserted in the loop itself: the check is the one Frames makes after each of
        // the 60 frames.
        state = UI::ToInt(next);
        Seconds(1);
    }
    EXPECT_NE(shown.find("Status"), std::string::npos) << shown;
    // Changes in the middle of a change, forth and back.
    for (double after : {0.05, 0.15, 0.25, 0.35}) {
        // The waits come to 3, 9, 15 and 21 frames, so each round turns back at another point of
        // the fade. The full second at the end lets the last change settle before the next round.
        state = UI::ToInt(CoreState::None);
        Seconds(after);
        state = UI::ToInt(CoreState::Status);
        Seconds(after);
        state = UI::ToInt(CoreState::Login);
        Seconds(after / 2);
        state = UI::ToInt(CoreState::Status);
        Seconds(1);
    }
    EXPECT_NE(shown.find("Status"), std::string::npos) << shown;
    // The boot scene goes five seconds after the main scene came; the game stays.
    Seconds(5);
    EXPECT_EQ(program->world().GetScene(app::MainScene::BOOT_SCENE), nullptr);
    EXPECT_NE(program->world().FindObject("Screens"), nullptr);
    EXPECT_NE(program->world().FindObject("AvatarWorld"), nullptr)
        << "made after the load, it belongs to the main scene";
}

}  // namespace
