// Frame costs of a typical screen: 200 nodes (cards, shapes, buttons) and 20 labels.
// Reports allocations per frame once nothing changes (the target is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace {
// Atomic because any thread may allocate. Relaxed order is enough, since only the total matters
// and no other data depends on it.
std::atomic<long long> g_allocations{0};
}

// Replaces the global operator new for the whole program, the engine included. The default array
// form forwards here and is counted as well, but direct malloc calls and over-aligned new are not.
// A size of zero becomes 1 because malloc(0) may return null, while operator new must return a
// valid pointer or throw.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms must hand it back with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::Color;
using engine::SceneObject;
namespace ui = engine::ui;

// The canvas pointer refers to a component in the program's world, so it is valid only as long as
// program lives.
struct Screen {
    engine::automation::Program program;
    ui::Canvas* canvas = nullptr;
    int nodes = 0;

    static engine::automation::ProgramOptions Options() {
        engine::automation::ProgramOptions o;
        o.headless = true;
        return o;
    }

    // Every node except the root canvas is made here, which keeps the nodes counter right.
    SceneObject& Node(SceneObject& parent, const std::string& name, float x, float y, float w,
                      float h) {
        SceneObject& o = parent.CreateChild(name);
        o.AddComponent<ui::UINode>().Place(x, y, w, h);
        ++nodes;
        return o;
    }

    Screen() : program(Options()) {
        SceneObject& root = program.world().CreateObject("Canvas");
        canvas = &root.AddComponent<ui::Canvas>();
        SceneObject& page = Node(root, "Page", 0, 0, 720, 1280);
        page.AddComponent<ui::Image>().color = Color::FromHex(0xF4F6FA);
        // 20 rows of 10 nodes: card, label, button (+ its label-less face), icon, 5 shapes.
        for (int i = 0; i < 20; ++i) {
            // Rows are 63 apart and 56 high, leaving a gap of 7. The last one starts at 8 + 19 *
            // 63 = 1205 and ends at 1261, inside the page height of 1280.
            const float y = 8 + static_cast<float>(i) * 63;
            SceneObject& card = Node(page, "Card" + std::to_string(i), 32, y, 656, 56);
            auto& bg = card.AddComponent<ui::Image>();
            bg.shape = ui::Shape::RoundedRect;
            bg.outlineWidth = 2;
            SceneObject& label = Node(card, "Label", 16, 0, 300, 56);
            auto& l = label.AddComponent<ui::Label>();
            l.SetText("Pergunta " + std::to_string(i + 1) + " de <b>20</b>");
            l.fontSize = 24;
            l.color = Color::FromHex(0x1E2430);
            SceneObject& button = Node(card, "Button", 480, 6, 160, 44);
            button.AddComponent<ui::Image>().shape = ui::Shape::RoundedRect;
            button.AddComponent<ui::Button>();
            SceneObject& icon = Node(card, "Icon", 330, 8, 40, 40);
            icon.AddComponent<ui::Image>().shape = ui::Shape::Circle;
            // With the card, label, button and icon, six dots make ten nodes per row, so the
            // counter ends at 201 with the page. The last dot ends at x = 470, just before the
            // button at 480.
            for (int k = 0; k < 6; ++k) {
                SceneObject& dot = Node(card, "Dot" + std::to_string(k),
                                        380 + static_cast<float>(k) * 16, 24, 10, 10);
                dot.AddComponent<ui::Image>().color = Color::FromHex(0xF5A524);
            }
        }
        // Runs a few frames first, so that work done only on the first frames stays out of the
        // measurements.
        for (int i = 0; i < 5; ++i) {
            program.Frame();
        }
    }
};

void BM_UpdateAndLayout(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        // Calls the world step and the layout directly instead of program.Frame(), so RenderAll is
        // not called from this loop.
        s.program.world().Frame();
        s.canvas->SetScreenSize(720, 1280);
        s.canvas->Layout();
    }
    state.counters["nodes"] = s.nodes;
}
BENCHMARK(BM_UpdateAndLayout)->Unit(benchmark::kMicrosecond);

// The world is not advanced between iterations, so the same scene is drawn each time.
void BM_HeadlessRender(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        ui::Canvas::RenderAll(s.program.graphics());
    }
    state.counters["nodes"] = s.nodes;
}
BENCHMARK(BM_HeadlessRender)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Screen s;
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        // Reading the counter right around the frame leaves out allocations made by the benchmark
        // library. Those of other threads during the frame do count.
        const long long before = g_allocations.load();
        s.program.Frame();
        allocations += g_allocations.load() - before;
        ++frames;
    }
    // An average over all frames: 12 allocations in 4 frames give 3.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
