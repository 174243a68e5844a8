// Big-file download over loopback against the curl command line on the same file
// from the same server in the same run, and the peak resident size while it runs.
// Counters: ours_MBps, curl_MBps, ratio (ours / curl; the target is >= 0.8) and
// peak_rss_growth_MB (should not grow with the file size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "framework/FileDownloader.h"
#include "tests/support/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Response = FileDownloader::DownloadInfo::Response;

// One MiB, the unit of the benchmark's argument: 20 means a body of 20,971,520 bytes.
constexpr std::size_t BLOCK = 1 << 20;

// Peak resident size in KiB since the last reset.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // VmHWM is the kernel's peak resident size in kB; atol skips the blanks after the
        // six-character label. Without that line, getrusage gives the peak, also in KiB on Linux.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ResetPeakRss() {
    // Writing 5 makes Linux lower the recorded peak to the current resident size, so each run
    // measures its own growth.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_BigFileDownloadVsCurl(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const std::string block(BLOCK, 'z');
    // The body is one block sent over and over, so the server, which shares this process and its
    // resident size, never holds the whole file. Sending stops early once Send reports failure.
    nuvtest::LocalHttpServer server([&](const auto&, auto& reply) {
        reply.Send(nuvtest::LocalHttpServer::Head(
            200, "OK", "Content-Length: " + std::to_string(megabytes * BLOCK) + "\r\n"));
        for (std::size_t i = 0; i < megabytes && reply.Send(block); ++i) {
        }
    });
    // The process id keeps benchmarks running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("nuv-bench-dl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string url = server.base() + "/big.bin";
    if (std::system("curl --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("the curl command line is not installed");
        return;
    }

    double ours = 0, curl = 0;
    long rssGrowth = 0;
    for (auto _ : state) {
        engine::World world(std::make_unique<engine::SteppedTimeSource>(1.0 / 60));
        engine::World::SetCurrent(&world);
        ResetPeakRss();
        // Taken after the reset and before the download starts, so the growth covers only what the
        // download adds.
        const long base = PeakRssKb();
        auto start = std::chrono::steady_clock::now();
        auto info = FileDownloader::Download(url, "", dir.string(), true);
        // Frames run until the response is final, with a 1 ms pause between them; those pauses
        // count in our time.
        while (info->response.Value() != Response::Sucess &&
               info->response.Value() != Response::Error) {
            world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ours += Seconds(start);
        rssGrowth = std::max(rssGrowth, PeakRssKb() - base);
        // A success must also have the full length on disk, or a cut file would pass as a fast
        // download.
        if (info->response.Value() != Response::Sucess ||
            fs::file_size(info->filePath) != megabytes * BLOCK) {
            state.SkipWithError("the download failed");
            break;
        }
        fs::remove(info->filePath);

        start = std::chrono::steady_clock::now();
        // Curl's time includes starting the shell and the process, which weighs more on the small
        // file.
        const std::string command =
            "curl -s -o '" + (dir / "curl.bin").string() + "' '" + url + "'";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the curl command line failed");
            break;
        }
        curl += Seconds(start);
        fs::remove(dir / "curl.bin");
    }
    fs::remove_all(dir);
    const double bytes =
        static_cast<double>(megabytes * BLOCK) * static_cast<double>(state.iterations());
    state.counters["ours_MBps"] = ours > 0 ? bytes / ours / 1e6 : 0;
    state.counters["curl_MBps"] = curl > 0 ? bytes / curl / 1e6 : 0;
    // Both sides move the same bytes, so the speed ratio reduces to the inverse ratio of times: 2
    // s for ours and 1.5 s for curl give 0.75.
    state.counters["ratio"] = ours > 0 ? curl / ours : 0;
    state.counters["peak_rss_growth_MB"] = static_cast<double>(rssGrowth) / 1024.0;
}

// Two sizes, ten times apart, show whether peak memory follows the file size. Real time is used
// because the work also runs outside the benchmark's thread.
BENCHMARK(BM_BigFileDownloadVsCurl)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
