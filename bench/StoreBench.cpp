// Frame cost of the store scene: every section shown and every spot furnished,
// drawn headless at 720 × 1280 (the target is under 5 ms), alone and behind the real
// journey screens of the composed game (the status page, the level map, the level
// selector, the area progression with its item selector).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DemoProvisioning.h"
#include "app/GameSettings.h"
#include "app/MainScene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "gamedata/ContentLoader.h"
#include "gamedata/ItenOptionManager.h"
#include "ui/UIBase.h"
#include "ui/UICoreState.h"

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"
#include "gamedata/ItenOption.h"
#include "ui/ShowNewArea.h"
#include "ui/StoreScene.h"

namespace {

// A store scene alone in its own program, ready to draw once the constructor returns. The program
// is declared before the scene, so it is built first and destroyed last, and the scene's pointers
// into its world don't outlive that world.
struct FurnishedStore {
    engine::automation::Program program;
    UI::StoreScene scene;
    int spots = 0;

    // Runs in the initializer of program, so both environment variables are in place before the
    // program is constructed. The last argument 0 keeps a value already set outside, so a run can
    // be pointed at another content folder or video driver.
    static engine::automation::ProgramOptions Options() {
        ::setenv("NUV_CONTENT_DIR", NUV_CONTENT_DIR, 0);
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::automation::ProgramOptions o;
        o.headless = true;
        return o;
    }

    FurnishedStore() : program(Options()) {
        auto& root = program.world().CreateObject("StoreView");
        root.AddComponent<engine::ui::Canvas>();
        root.AddComponent<engine::ui::UINode>().Stretch();
        const UI::StoreContent content = UI::LoadStoreContent();
        // A constructor has no result to return, and going on would time an empty scene as if it
        // were the store, so the run ends here.
        if (!content.ok()) {
            std::abort();
        }
        scene = UI::BuildStoreScene(root, content);
        scene.root->SetActive(true);
        scene.view->SetActive(true);
        // Sections are put at full scale directly, without playing any growth. Each part's object
        // must carry a UINode, as the pointer is used unchecked.
        for (auto* part : scene.parts) {
            part->gameObject().GetComponent<engine::ui::UINode>()->scale = {1, 1, 1};
        }
        // Options alternate between 0 and 1 along the list: spots 0, 1, 2, 3 get 0, 1, 0, 1. After
        // the loop i is the number of spots, which the benchmarks report.
        int i = 0;
        for (auto* spot : scene.spots) {
            spot->SelectOptionStatitc(i++ % 2);
        }
        spots = i;
        // The camera in the middle of the store, as the status page puts it.
        scene.node->Place(-360, 0, content.width, content.height);
        for (int f = 0; f < 5; ++f) {
            program.Frame();  // pictures decoded into their textures on the first draws
        }
    }
};

// Times the whole program frame; the gap to BM_StoreRenderOnly is what a frame costs besides
// drawing the canvases.
void BM_StoreFrame(benchmark::State& state) {
    FurnishedStore s;
    for (auto _ : state) {
        s.program.Frame();
    }
    state.counters["spots"] = s.spots;
}
BENCHMARK(BM_StoreFrame)->Unit(benchmark::kMillisecond);

void BM_StoreRenderOnly(benchmark::State& state) {
    FurnishedStore s;
    for (auto _ : state) {
        // Draws without advancing the world, so each iteration repeats the state left by the
        // constructor's last frame.
        engine::ui::Canvas::RenderAll(s.program.graphics());
    }
    state.counters["spots"] = s.spots;
}
BENCHMARK(BM_StoreRenderOnly)->Unit(benchmark::kMillisecond);

// The whole game, headless, on a fresh data folder with the demo tables, its store
// fully furnished; the core state is set directly, as a player's taps would.
struct ComposedGame {
    std::filesystem::path root;
    // Settings and content are members, not constructor locals, so both are still alive while the
    // destructor shuts the scene down and drops the program.
    engine::Settings settings;
    std::shared_ptr<const GameData::GameContent> content;
    app::MainScene scene;
    std::unique_ptr<engine::automation::Program> program;
    int spots = 0;
    // Stays false on each early return of the constructor, and also when the login screen can't be
    // found after the start-up frames. Callers must check it before using program, which may still
    // be null.
    bool ok = false;

    ComposedGame() {
        namespace fs = std::filesystem;
        // The process id keeps runs at the same time apart. Games built one after another in one
        // process share the path, so it is emptied first.
        root = fs::temp_directory_path() / ("nuv-store-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        const fs::path folder = NUV_CONTENT_DIR;
        ::setenv("NUV_CONTENT_DIR", NUV_CONTENT_DIR, 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        settings = app::LoadGameSettings(std::nullopt, {{"NUV_DATA_DIR", (root / "data").string()},
                                                        {"NUV_SPLASH_WAIT", "0"},
                                                        {"NUV_PROBE_ADDRESS", "127.0.0.1"}})
                       .settings;
        app::ApplyGameSettings(settings);
        if (!engine::DataFolder::Ensure()) {
            return;
        }
        // Preferences are shared by the whole process; pointing them into the temporary folder
        // keeps the benchmark's values out of any other preferences file.
        engine::Preferences::SetShared(
            std::make_unique<engine::Preferences>(root / "data" / engine::Preferences::FILE_NAME));
        // The tables are filled before Boot, so the game starts on a store that already has its
        // data.
        if (!app::ProvisionEmbeddedStore(root / "data" / "tables.db", folder / "tables").ok()) {
            return;
        }
        auto game = GameData::ContentLoader::LoadFolder(folder / "gamedata");
        if (!game.ok()) {
            return;
        }
        content = game.content;
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        if (!program->ok()) {
            return;
        }
        scene.Boot(*program, settings, *content, folder, 0);
        // Start-up is spread over frames, so the login screen is looked for only after 120 of
        // them.
        Frames(120);
        ok = program->world().FindObject("Screens/Login") != nullptr;
    }
    // Runs after an early return too, so Shutdown has to cope with a scene that was never booted.
    // The scene goes before the program it was booted on, and the folder last, once both are done
    // with the files in it.
    ~ComposedGame() {
        scene.Shutdown();
        program.reset();
        std::filesystem::remove_all(root);
    }
    ComposedGame(const ComposedGame&) = delete;
    ComposedGame& operator=(const ComposedGame&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            program->Frame();
        }
    }
    // Reaches the game's core state through the pointer held by the login screen's UIBase. If the
    // object, component or pointer is absent, the state stays as it was and the 90 frames still
    // run.
    void Show(UI::CoreState state) {
        auto* login = program->world().FindObject("Screens/Login");
        auto* screen = login ? login->GetComponent<UI::UIBase>() : nullptr;
        if (screen && screen->coreState) {
            *screen->coreState = UI::ToInt(state);
        }
        Frames(90);  // the change of screens and the camera's move settle
    }
    // Every section grown in and every spot showing an object.
    void Furnish() {
        auto* view = program->world().FindObject("StoreView/Store/View");
        if (!view) {
            return;
        }
        for (const auto& child : view->children()) {
            // rfind with position 0 matches at the start only: "Area_2" passes, "Old_Area_2"
            // doesn't.
            if (child->name().rfind("Area_", 0) == 0) {
                child->GetComponent<engine::ui::UINode>()->scale = {1, 1, 1};
            }
        }
        // Reset so that furnishing again counts the spots anew instead of adding to the old total.
        spots = 0;
        // Visits the tree depth first, parent before children. It is a std::function because a
        // lambda held in an auto variable can't call itself by name.
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
            if (auto* spot = o.GetComponent<GameData::ItenOption>()) {
                // The running count is also the index, so options alternate 0, 1, 0 in the order
                // of the walk.
                spot->SelectOptionStatitc(spots++ % 2);
            }
            for (const auto& c : o.children()) {
                walk(*c);
            }
        };
        walk(*view);
    }
};

// The screens by core state; the item selector's overlay is opened over the area
// progression as a pick shows it.
void BM_JourneyScreen(benchmark::State& state) {
    const auto screen = static_cast<UI::CoreState>(state.range(0));
    ComposedGame game;
    if (!game.ok) {
        state.SkipWithError("the game did not come up");
        return;
    }
    // Furnishing follows the 90 frames of Show, so nothing that happens in them can undo the
    // scales and options it sets.
    game.Show(screen);
    game.Furnish();
    if (screen == UI::CoreState::AreaProgression) {
        if (auto* overlay =
                game.program->world().FindObject("Screens/AreaProgression/ItenSelector")) {
            overlay->SetActive(true);
        }
    }
    game.Frames(10);  // the furnished store's pictures decoded
    // The reported time is a mean over iterations, which hides a single slow frame; the longest
    // one is kept apart, in milliseconds.
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.program->Frame();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
    }
    state.counters["spots"] = game.spots;
    state.counters["max_frame_ms"] = worst;
    // Set first so the counter is reported even when the store's object or its canvas isn't found.
    // Only the canvas on StoreView is asked for its count.
    state.counters["drawn_nodes"] = 0;
    if (auto* canvas = game.program->world().FindObject("StoreView")) {
        if (auto* c = canvas->GetComponent<engine::ui::Canvas>()) {
            state.counters["drawn_nodes"] = c->drawnNodes();
        }
    }
}
// Each argument is a separate benchmark that builds its own game, so no screen inherits the state
// another one left.
BENCHMARK(BM_JourneyScreen)
    ->Arg(UI::ToInt(UI::CoreState::Status))
    ->Arg(UI::ToInt(UI::CoreState::LevelProgression))
    ->Arg(UI::ToInt(UI::CoreState::LevelSelection))
    ->Arg(UI::ToInt(UI::CoreState::AreaProgression))
    ->ArgName("state")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
