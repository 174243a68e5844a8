// The main thread's frames while a cards question's four pictures are read and
// decoded off it: from configuring the question (that call is part of the first
// frame) until all four cards show their picture. The pictures are the demo
// question q-card-001's own 320 × 320 PNGs, in the picture cache as after a download.
// "max_frame_ms" is the longest frame over every run, the first included (the page
// drawn for the first time); "warm_max_frame_ms" leaves the first run out;
// "configure_frame_ms" is the longest first frame of those later runs; "of_target"
// is max_frame_ms over the 16 ms a frame may take; "frames" the frames a run took.
// The time of a run is from the configuration until the last picture shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "PlayScreenRig.h"
#include "engine/render/Image.h"
#include "webassets/QuizWebAssets.h"

namespace {

using namespace AwsApi::Questions;

constexpr double TARGET_US = 16000;
// A run that has not shown its pictures by then is a failure, not a long run.
constexpr int MAX_FRAMES = 2000;
const char* const PICTURES[] = {"card_luvas.png", "card_oculos.png", "card_celular.png",
                                "card_cedula.png"};

void BM_CardsPicturesFrames(benchmark::State& state) {
    benchrig::PlayScreenRig rig;
    if (!rig.ok()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("nuv-bench-cards-" + std::to_string(::getpid()));
    auto q = std::make_shared<CardsQuestion>();
    q->Id = "q-card-001";
    q->Question = "Selecione os EPIs que protegem quem usa produtos de limpeza fortes.";
    std::vector<Card> cards;
    for (const char* name : PICTURES) {
        const std::string source = engine::render::FindContentFile(std::string("pictures/") + name);
        if (source.empty()) {
            state.SkipWithError("a card picture is missing from the content");
            return;
        }
        const auto cached = dir / "web_assets" / *q->Id / name;
        std::filesystem::create_directories(cached.parent_path());
        std::filesystem::copy_file(source, cached,
                                   std::filesystem::copy_options::overwrite_existing);
        Card c;
        c.ImageUri = std::string("https://bucket.example/nuv-data/") + name;
        c.IsCorrect = cards.size() < 2;
        cards.push_back(c);
    }
    q->Cards = std::move(cards);
    auto& assets =
        rig.program->world().CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    assets.path = (dir / "web_assets").string() + "/";
    assets.CreateList({q});

    Quiz::Cards& presenter = *rig.screen.cards.presenter;
    const auto& frames = rig.screen.cards.pictures;
    auto allShown = [&frames] {
        return std::all_of(frames.begin(), frames.end(),
                           [](const Quiz::PictureFrame* f) { return f->showing(); });
    };
    double maxUs = 0, warmMaxUs = 0, configureUs = 0;
    long long frameCount = 0;
    bool first = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        presenter.InitQuestion(q);
        rig.program->Frame();
        const double configure =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        double runMax = configure;
        int n = 1;
        while (!allShown() && n < MAX_FRAMES) {
            // Room for the workers between frames, as the display's pace would leave.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            const double us = rig.TimedFrame();
            runMax = std::max(runMax, us);
            ++n;
        }
        state.PauseTiming();
        frameCount += n;
        if (!allShown()) {
            state.SkipWithError("the pictures did not all show");
            break;
        }
        maxUs = std::max(maxUs, runMax);
        if (!first) {
            warmMaxUs = std::max(warmMaxUs, runMax);
            configureUs = std::max(configureUs, configure);
        }
        first = false;
        presenter.HideImd();
        rig.program->Frame();
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = maxUs / 1000;
    state.counters["warm_max_frame_ms"] = warmMaxUs / 1000;
    state.counters["of_target"] = maxUs / TARGET_US;
    state.counters["configure_frame_ms"] = configureUs / 1000;
    state.counters["frames"] =
        static_cast<double>(frameCount) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CardsPicturesFrames)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
