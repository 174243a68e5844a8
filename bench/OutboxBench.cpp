// The outbox journal on the main thread and at a restart: what a committed answer
// costs the frame (the journal written behind, and written at once for comparison),
// and a start with 10,000 unsent records: the time to be ready, then the frames and
// the time to send them all, checked to arrive in commit order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/AWSShell.h"
#include "backend/Outbox.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/ControlledStore.h"

namespace {

using NuvBackend::Outbox;

// The process id keeps two bench processes apart, and removing the file with its two companions of
// the same name means a new journal cannot pick up records left by an earlier call. Calling this
// again with the same name in one process therefore discards the journal made before.
std::string TempJournal(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("nuv_bench_outbox_" + std::to_string(::getpid()) + "_" + name + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path.string() + suffix);
    }
    return path.string();
}

// The offset keeps every number six digits long for n up to 899,999, so the ids sort as text in
// the order of n: 9 and 10 give "answer-100009" and "answer-100010", where bare "10" would sort
// before "9". InCommitOrder relies on this.
NuvBackend::NuvAnswer Answer(int n) {
    NuvBackend::NuvAnswer a;
    a.Id = "answer-" + std::to_string(100000 + n);
    a.PlayerId = "111";
    a.QuestionId = "q-" + std::to_string(n);
    a.QuestionType = "AwsApi.Questions.BooleanQuestion";
    a.QuestionDifficulty = "Easy";
    a.State = "SP";
    a.City = "Campinas";
    a.Branch = "Loja 1";
    a.Timestamp = 1700000000 + n;
    a.IsCorrect = true;
    a.Score = 10;
    return a;
}

// One answer committed, as the game does after each answer: the main thread's part.
void BM_CommitAnAnswer(benchmark::State& state) {
    const bool behind = state.range(0) == 1;
    const std::string path = TempJournal(behind ? "behind" : "at_once");
    // Declared outside the block so that it outlives the outbox, which holds a pointer to it when
    // writing behind.
    engine::MainThreadQueue mainThread;
    {
        Outbox outbox(std::make_shared<dynamo::OutboxJournal>(path), 1000000);
        if (behind) {
            outbox.WriteBehind(&mainThread);
        }
        int n = 0;
        double worstMs = 0;
        for (auto _ : state) {
            // Timed by hand as well, because the benchmark reports a mean and a single slow commit
            // would disappear in it. Building the answer is part of both figures.
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(outbox.Commit("Response", Outbox::ANSWER, Answer(n++)));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            worstMs = std::max(worstMs, ms);
            // Drained after commits 64, 128 and so on, with the timing paused, so the queue stays
            // short without its work counting as commit cost.
            if (n % 64 == 0) {
                state.PauseTiming();
                mainThread.Drain();  // the reports, as the next frame would
                state.ResumeTiming();
            }
        }
        state.counters["max_ms"] = worstMs;
        outbox.Flush();
        mainThread.Drain();
    }
    state.SetLabel(behind ? "journal written behind" : "journal written at once");
}
BENCHMARK(BM_CommitAnAnswer)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

constexpr int UNSENT = 10000;

// The ids were given in commit order, and sort the same way.
bool InCommitOrder(ControlledStore& store) {
    // Ids without the "answer-" prefix are passed over. The sort check alone would accept a gap or
    // a repeated id, so the count must match too.
    std::vector<std::string> answers;
    for (auto& id : store.StoredIds()) {
        if (id.starts_with("answer-")) {
            answers.push_back(std::move(id));
        }
    }
    return std::is_sorted(answers.begin(), answers.end()) && answers.size() == UNSENT;
}

std::string KilledRunWith10000() {
    // The static is filled on the first call only, so both restart benchmarks start from the same
    // file and the cost of writing it is paid once. A benchmark that empties the journal has to
    // work on a copy.
    static const std::string path = [] {
        const std::string p = TempJournal("restart");
        Outbox earlier(std::make_shared<dynamo::OutboxJournal>(p), 1000000);
        engine::MainThreadQueue queue;
        earlier.WriteBehind(&queue);
        for (int i = 0; i < UNSENT; ++i) {
            earlier.Commit("Response", Outbox::ANSWER, Answer(i));
        }
        // Flushed before the path is handed out, since the commits above were written behind.
        // Nothing here sends, so the records remain unsent.
        earlier.Flush();
        return p;
    }();
    return path;
}

// A start: the journal opened and its records read, ready to be queued.
void BM_RestartWith10000Unsent(benchmark::State& state) {
    const std::string path = KilledRunWith10000();
    for (auto _ : state) {
        // Built inside the loop, so each run opens the file afresh; tearing down the outbox and
        // the restored records falls within the measured time too.
        Outbox outbox(std::make_shared<dynamo::OutboxJournal>(path), 1000000);
        auto restored = outbox.TakeRestored();
        if (restored.size() != UNSENT) {
            state.SkipWithError("the journal lost records");
        }
        benchmark::DoNotOptimize(restored);
    }
}
BENCHMARK(BM_RestartWith10000Unsent)->Unit(benchmark::kMillisecond)->Iterations(5);

// The start, then every frame until all 10,000 are in the store, on a copy of the
// journal each run (sending empties it).
void BM_SendTheRestored10000(benchmark::State& state) {
    const std::string source = KilledRunWith10000();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // TempJournal also clears the target name, which copy_file needs: without an overwrite
        // option it fails on an existing file.
        const std::string path = TempJournal("send");
        std::filesystem::copy_file(source, path);
        auto store = std::make_shared<ControlledStore>();
        engine::World world{std::make_unique<engine::SteppedTimeSource>(1.0 / 60)};
        engine::World::SetCurrent(&world);
        AWSAPIObj awsObj;
        AWSShellObj shellObj;
        NuvPlayerObj playerObj;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto& object = world.CreateObject("Backend");
        // Kept inactive while the shell is added and its fields are filled in, so that it is
        // switched on only once the store, outbox, queue and variables are all in place.
        object.SetActive(false);
        auto& shell = object.AddComponent<AWSShell>();
        shell.store = store;
        shell.outbox =
            std::make_shared<Outbox>(std::make_shared<dynamo::OutboxJournal>(path), 1000000);
        auto& queues = world.CreateObject("Queues");
        shell.responseQueue = &queues.AddComponent<AWSWebQueue>();
        shell.responseQueue->isSafe = [] { return true; };
        shell.awsObj = &awsObj;
        shell.awsShellObj = &shellObj;
        shell.nuvPlayer = &playerObj;
        object.SetActive(true);
        world.Frame();
        // Covers building the objects, opening the journal and the first frame. That first frame
        // is not included in the "frames" counter, which starts from zero below.
        state.counters["ready_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        auto outbox = shell.outbox;
        frames = 0;
        // Bounds the wait: if records are still unsent after five minutes the loop ends, and the
        // check below reports how many were stored and how many were left.
        const auto giveUp = start + std::chrono::minutes(5);
        while (outbox->Unsent() > 0 && std::chrono::steady_clock::now() < giveUp) {
            world.Frame();
            ++frames;
        }
        state.PauseTiming();
        const auto stored = store->ScanAll(dynamo::ScanRequest{"NUV_Answers", {}, true, {}, {}});
        std::string problem;
        if (stored.size() != UNSENT || outbox->Unsent() != 0) {
            problem = "not every restored record was sent: " + std::to_string(stored.size()) +
                      " stored, " + std::to_string(outbox->Unsent()) + " unsent";
        } else if (!InCommitOrder(*store)) {
            problem = "the restored records were not sent in commit order";
        }
        // The world is a local of this iteration, so the global pointer to it is cleared before it
        // is destroyed.
        engine::World::SetCurrent(nullptr);
        state.ResumeTiming();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_SendTheRestored10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
