// Raises, the invoker pass and an empty frame, with heap allocations per iteration
// reported as the "allocs" counter (0 in steady state).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "framework/Callbacks.h"
#include "framework/FrameSkipper.h"
#include "framework/Invoker.h"
#include "framework/Variables.h"

namespace {

// The caller reads the count just before its loop, so what the setup allocated stays out of the
// figure. kAvgIterations divides the difference by the iterations: 3000 allocations over 1000
// iterations show as 3.
void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_RaiseIntVar(benchmark::State& state) {
    IntVar var;
    std::vector<int> owners(static_cast<std::size_t>(state.range(0)));
    long sum = 0;
    // Each delegate gets the address of a different int as its owner. The vector has its full size
    // before the first address is taken and is not resized later, so the pointers stay valid while
    // var holds them.
    for (auto& o : owners) {
        var.ValueSet += DelegateGeneric<int>(&o, nullptr, [&sum](const int& v) { sum += v; });
    }
    int value = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        // The value goes up by one at each pass, so no assignment repeats the one before it.
        var = ++value;
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseIntVar)->Arg(1)->Arg(10)->Arg(100);

void BM_RaiseCallback(benchmark::State& state) {
    Callback cb;
    std::vector<int> owners(static_cast<std::size_t>(state.range(0)));
    long calls = 0;
    for (auto& o : owners) {
        cb.Event += DelegateVoid(&o, nullptr, [&calls] { ++calls; });
    }
    const long long before = AllocationCount();
    for (auto _ : state) {
        cb.Rise();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_RaiseCallback)->Arg(1)->Arg(10)->Arg(100);

void BM_InvokerPass512(benchmark::State& state) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    long calls = 0;
    int owner = 0;
    for (int i = 0; i < 512; ++i) {
        Invoker::Delayed(Invokable(&owner, nullptr, [&calls] { ++calls; }), 0.5f, -1,
                         UpdateMode::Normal);
    }
    world.Frame();  // moves them to the active list
    Invoker& invoker = Invoker::Instance();
    const long long before = AllocationCount();
    for (auto _ : state) {
        // Process is called directly and not through world.Frame(), so only the invoker's own pass
        // is timed.
        invoker.Process();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_InvokerPass512);

void BM_FrameSkipperPass512(benchmark::State& state) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    for (int i = 0; i < 512; ++i) {
        // ~0ull is the largest unsigned long long, 18446744073709551615, far beyond what a
        // benchmark run could count to.
        FrameSkipper::Skip([] {}, ~0ull);
    }
    FrameSkipper& skipper = FrameSkipper::Instance();
    const long long before = AllocationCount();
    for (auto _ : state) {
        skipper.Process();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameSkipperPass512);

void BM_EmptyFrame(benchmark::State& state) {
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    // Both services are fetched before the count is read, so whatever their first use sets up is
    // not charged to the frames.
    Invoker::Instance();
    FrameSkipper::Instance();
    // Two frames run ahead of the count, which keeps the allocations of the first frames out of
    // the steady-state figure.
    world.RunFrames(2);
    const long long before = AllocationCount();
    for (auto _ : state) {
        world.Frame();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
