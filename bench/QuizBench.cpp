// Starting a question (filling the presenter, its labels and buttons) and the
// frames of a picture question while its 1 MB picture is read and decoded off the
// main thread: "max_frame_us" is the longest main-thread frame of that stretch.
// The labels are recorders here: the widgets' own costs are the UI toolkit's benchmarks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/automation/Program.h"
#include "engine/render/Image.h"
#include "quiz/ChoiceScreens.h"
#include "tests/quiz/QuizRig.h"
#include "webassets/QuizWebAssets.h"

namespace {

using namespace quiztest;

void BM_StartObjectiveQuestion(benchmark::State& state) {
    QuizRig rig;
    auto q = MakeObjective(
        "bench", 2,
        {"  Primeira resposta ", "Segunda resposta", "Terceira resposta", "Quarta resposta"});
    q->Question = "  Qual é o procedimento certo para receber uma mercadoria?  ";
    for (auto _ : state) {
        rig.objective->InitQuestion(q);
        state.PauseTiming();
        rig.objective->HideImd();
        rig.Frame();  // lets the engine drop the cancelled steps
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rig.objectiveText.text);
}
BENCHMARK(BM_StartObjectiveQuestion);

void BM_StartTrueFalseQuestion(benchmark::State& state) {
    QuizRig rig;
    auto q = MakeBoolean("bench", true, "  O uniforme é obrigatório na loja. ");
    for (auto _ : state) {
        rig.trueFalse->InitQuestion(q);
        state.PauseTiming();
        rig.trueFalse->HideImd();
        rig.Frame();  // lets the engine drop the cancelled steps
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rig.trueFalseText.text);
}
BENCHMARK(BM_StartTrueFalseQuestion);

// The same on the real play screen: labels and buttons of the UI toolkit, then one
// drawn frame (outside the timing) so the labels' pictures are made as in play.
void BM_StartObjectiveOnPlayScreen(benchmark::State& state) {
    // The assets outlive the program, whose world tears the screen down.
    Callback gameStart, gameEnd, onResultHide, initTimer, stopTimer, timeOut;
    IntVar setTime, seconds;
    FloatVar progress;
    engine::automation::ProgramOptions options;
    options.headless = true;
    engine::automation::Program program(options);
    Quiz::PlayAssets assets;
    assets.gameStart = &gameStart;
    assets.timer = {&setTime, &seconds, &progress, &initTimer, &stopTimer, &timeOut};
    Quiz::PlayScreen screen = Quiz::BuildPlayScreen(program.world(), assets);
    auto q = MakeObjective(
        "bench", 2,
        {"  Primeira resposta ", "Segunda resposta", "Terceira resposta", "Quarta resposta"});
    q->Question = "  Qual é o procedimento certo para receber uma mercadoria?  ";
    for (auto _ : state) {
        screen.objective->InitQuestion(q);
        state.PauseTiming();
        program.Frame();
        screen.objective->HideImd();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartObjectiveOnPlayScreen)->Iterations(200);

// A noisy 1 MB-class PNG, decoded by the renderer's decoder on the worker.
void BM_PictureQuestionFrames(benchmark::State& state) {
    QuizRig rig;
    const auto dir = std::filesystem::temp_directory_path() / "nuv-bench-picture";
    auto& assets = rig.world.CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    assets.path = dir.string() + "/web_assets/";
    const auto file = dir / "web_assets/big/big.png";
    std::filesystem::create_directories(file.parent_path());
    engine::render::Image noise(720, 405);
    std::uint32_t seed = 7;
    for (auto& p : noise.pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = seed | 0xFF000000u;
    }
    engine::render::SavePng(noise, file.string());
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    auto q = MakeImage("big", 1, {"a", "b", "c"}, "https://bucket.example/q/big/big.png");
    assets.CreateList({q});
    rig.image->decoder = std::make_shared<Quiz::RenderPictureDecoder>();
    double maxFrame = 0;
    for (auto _ : state) {
        rig.picture.shown.reset();
        rig.image->InitQuestion(q);
        while (!rig.picture.shown) {
            const auto start = std::chrono::steady_clock::now();
            rig.Frame();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            maxFrame = std::max(maxFrame, us);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        rig.image->HideImd();
    }
    state.counters["max_frame_us"] = maxFrame;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PictureQuestionFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
