// Progress figures are computed on every read; screens read them every frame.
// This measures one read of every figure of the whole demo tree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "gamedata/ContentLoader.h"

namespace {

// Loads the demo tree and fills every second stage, so the figures are read from a mix of filled
// and unfilled stages. If loading fails, it prints the error and returns null, which the caller
// must check.
std::shared_ptr<GameData::GameContent> HalfPlayedDemo() {
    const auto result =
        GameData::ContentLoader::LoadFolder(std::filesystem::path(NUV_CONTENT_DIR) / "gamedata");
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return nullptr;
    }
    // The flag carries on across areas and levels instead of restarting. With three stages per
    // area, the first area gets stages 1 and 3 filled and the next one only stage 2.
    bool fill = true;
    for (auto& level : result.content->levels) {
        level->Configure();
        for (auto& area : level->areas) {
            for (auto& stage : area->stages) {
                if (fill) {
                    stage->Fill();
                    // Cleared after Fill, so a filled stage does not keep the value Fill gave this
                    // field.
                    stage->CorrectHard = 0;
                }
                fill = !fill;
            }
        }
    }
    return result.content;
}

// One iteration is a full pass over all levels, areas and stages, so the reported time covers the
// whole tree and grows with the demo content. The tree is prepared once, before the loop.
void BM_ReadEveryProgressFigure(benchmark::State& state) {
    const auto content = HalfPlayedDemo();
    if (!content) {
        state.SkipWithError("demo content did not load");
        return;
    }
    for (auto _ : state) {
        for (const auto& level : content->levels) {
            // The results are not used, so without DoNotOptimize the compiler could drop the calls
            // being measured.
            benchmark::DoNotOptimize(level->TotalPoints());
            benchmark::DoNotOptimize(level->Points());
            benchmark::DoNotOptimize(level->PotentialPoints());
            benchmark::DoNotOptimize(level->TotalQuestions());
            benchmark::DoNotOptimize(level->QuestionsAnswered());
            benchmark::DoNotOptimize(level->RelativePoints());
            benchmark::DoNotOptimize(level->QuestionProgress());
            benchmark::DoNotOptimize(level->PointProgress());
            benchmark::DoNotOptimize(level->IsComplete());
            benchmark::DoNotOptimize(level->GetNextAreaIndex());
            for (const auto& area : level->areas) {
                benchmark::DoNotOptimize(area->TotalPoints());
                benchmark::DoNotOptimize(area->Points());
                benchmark::DoNotOptimize(area->PotentialPoints());
                benchmark::DoNotOptimize(area->TotalQuestions());
                benchmark::DoNotOptimize(area->QuestionsAnswered());
                benchmark::DoNotOptimize(area->IsComplete());
                benchmark::DoNotOptimize(area->AreaInProgress());
                benchmark::DoNotOptimize(area->AreaProgress());
                benchmark::DoNotOptimize(area->QuestionProgress());
                benchmark::DoNotOptimize(area->GetNextStageIndex());
                for (const auto& stage : area->stages) {
                    benchmark::DoNotOptimize(stage->TotalPoints());
                    benchmark::DoNotOptimize(stage->Points());
                    benchmark::DoNotOptimize(stage->TotalQuestions());
                    benchmark::DoNotOptimize(stage->QuestionsAnswered());
                }
            }
        }
    }
}
BENCHMARK(BM_ReadEveryProgressFigure)->Unit(benchmark::kMicrosecond);

// Times a complete load from disk per iteration. The result is a temporary, so releasing it is
// part of the measured time too, while the path is built only once outside the loop.
void BM_LoadDemoContent(benchmark::State& state) {
    const auto folder = std::filesystem::path(NUV_CONTENT_DIR) / "gamedata";
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameData::ContentLoader::LoadFolder(folder));
    }
}
BENCHMARK(BM_LoadDemoContent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
