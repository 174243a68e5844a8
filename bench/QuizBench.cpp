// Starting a question (filling the presenter, its labels and buttons) and the
// frames of a picture question while its 1 MB picture is read and decoded off the
// main thread: "max_frame_us" is the longest main-thread frame of that stretch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

// Stands in for a real decoder: touches every byte, as decoding does.
struct SlowDecoder : Quiz::PictureDecoder {
    std::shared_ptr<Quiz::DecodedPicture> Decode(
        const std::vector<std::uint8_t>& bytes) const override {
        std::uint32_t sum = 0;
        for (int pass = 0; pass < 20; ++pass) {
            for (const auto b : bytes) {
                sum = sum * 31 + b;
            }
        }
        benchmark::DoNotOptimize(sum);
        return std::make_shared<FakePicture>(640, 360);
    }
};

void BM_PictureQuestionFrames(benchmark::State& state) {
    QuizRig rig;
    const auto dir = std::filesystem::temp_directory_path() / "nuv-bench-picture";
    auto& assets = rig.world.CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    assets.path = dir.string() + "/web_assets/";
    const auto file = dir / "web_assets/big/big.png";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        std::vector<char> block(1 << 20, 'x');
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    auto q = MakeImage("big", 1, {"a", "b", "c"}, "https://bucket.example/q/big/big.png");
    assets.CreateList({q});
    rig.image->decoder = std::make_shared<SlowDecoder>();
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
