// Frame cost of the store scene behind the status page: every section shown and
// every spot furnished, drawn headless at 720 × 1280 (the target is under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"
#include "gamedata/ItenOption.h"
#include "ui/ShowNewArea.h"
#include "ui/StoreScene.h"

namespace {

struct FurnishedStore {
    engine::automation::Program program;
    UI::StoreScene scene;
    int spots = 0;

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
        if (!content.ok()) {
            std::abort();
        }
        scene = UI::BuildStoreScene(root, content);
        scene.root->SetActive(true);
        scene.view->SetActive(true);
        for (auto* part : scene.parts) {
            part->gameObject().GetComponent<engine::ui::UINode>()->scale = {1, 1, 1};
        }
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
        engine::ui::Canvas::RenderAll(s.program.graphics());
    }
    state.counters["spots"] = s.spots;
}
BENCHMARK(BM_StoreRenderOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
