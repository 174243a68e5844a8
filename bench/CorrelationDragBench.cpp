// A frame of the concept question while the player drags a label: the pointer moves
// every frame along a loop over the whole page (titles, answer places, home places,
// the submit button), so the carrier, the hit tests and the drawing all run as in
// play. The time is the mean frame (target: under 5 ms); "max_frame_ms" is the
// slowest frame, "of_target" the mean as a share of the 5 ms, and "draw_ms" the mean
// of drawing the same state once more after each frame (outside the timing), so
// the frame minus draw_ms is the update's share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "PlayScreenRig.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"

namespace {

using namespace AwsApi::Questions;
using K = engine::render::InputEvent::Kind;

constexpr double TARGET_US = 5000;
// 3 s of the stepped clock: the loop covers the page from top to bottom and twice
// across, and the question's 40 s never run out.
constexpr int FRAMES = 180;

std::shared_ptr<ConceptQuestion> MakeConcept() {
    auto q = std::make_shared<ConceptQuestion>();
    q->Id = "bench-concept";
    q->Concepts =
        std::vector<ConceptMap>{{{"Concept", "Ao receber o cliente na entrada da loja"},
                                 {"Option1", "Sorrir e cumprimentar"},
                                 {"Option2", "Oferecer uma cesta"}},
                                {{"Concept", "Ao se despedir do cliente depois da compra"},
                                 {"Option1", "Agradecer a preferência"},
                                 {"Option2", "Convidar a voltar"}}};
    return q;
}

// A loop over the page in canvas (= screen) pixels, a new point every frame.
engine::Vector2 PathPoint(int frame) {
    const double t = 2 * std::numbers::pi * frame;
    return {static_cast<float>(360 + 300 * std::sin(t / 90)),
            static_cast<float>(720 + 480 * std::sin(t / 150))};
}

void Pointer(benchrig::PlayScreenRig& rig, K kind, engine::Vector2 at) {
    engine::render::InputEvent e;
    e.kind = kind;
    e.position = at;
    rig.program->Inject(e);
}

void BM_CorrelationDragFrame(benchmark::State& state) {
    benchrig::PlayScreenRig rig;
    if (!rig.ok()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    Quiz::Correlation& presenter = *rig.screen.correlation.presenter;
    rig.questionListInit.SetLists(
        std::make_shared<QuestionSequence>(QuestionSequence{MakeConcept()}), nullptr);
    for (int i = 0; i < 120 && presenter.state != Quiz::QuestionBaseUI::State::Ingame; ++i) {
        rig.program->Frame();
    }
    if (presenter.state != Quiz::QuestionBaseUI::State::Ingame) {
        state.SkipWithError("the concept question did not start");
        return;
    }
    // Press on the first label and pull it onto the loop's first point.
    Quiz::Draggable* label = rig.screen.correlation.labels[0];
    const engine::Vector2 from =
        label->gameObject().GetComponent<engine::ui::UINode>()->screenCenter();
    Pointer(rig, K::PointerDown, from);
    rig.program->Frame();
    int frame = 0;
    for (int i = 1; i <= 8; ++i) {
        Pointer(rig, K::PointerMove,
                engine::Vector2::Lerp(from, PathPoint(frame), static_cast<float>(i) / 8));
        rig.program->Frame();
    }
    if (!label->dragging()) {
        state.SkipWithError("the label did not start dragging");
        return;
    }

    double maxUs = 0, sumUs = 0, drawUs = 0;
    for (auto _ : state) {
        Pointer(rig, K::PointerMove, PathPoint(++frame));
        const double us = rig.TimedFrame();
        state.SetIterationTime(us / 1e6);
        maxUs = std::max(maxUs, us);
        sumUs += us;
        const auto start = std::chrono::steady_clock::now();
        engine::ui::Canvas::RenderAll(rig.program->graphics());
        rig.program->renderer().Present();
        drawUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
    }
    if (!label->dragging() || presenter.state != Quiz::QuestionBaseUI::State::Ingame) {
        state.SkipWithError("the drag ended before the frames did");
        return;
    }
    const double meanUs = sumUs / static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = maxUs / 1000;
    state.counters["of_target"] = meanUs / TARGET_US;
    state.counters["draw_ms"] = drawUs / static_cast<double>(state.iterations()) / 1000;
    Pointer(rig, K::PointerUp, PathPoint(frame));
    rig.program->Frame();
}
BENCHMARK(BM_CorrelationDragFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
