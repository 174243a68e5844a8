// Persistence client benchmarks, each reported with boto3's figure from the same run:
// decoding 1 MB Scan pages, a full scan of 10,000 items from dynalite, and signing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LocalServers.h"
#include "backend/Records.h"
#include "dynamo/HttpDynamo.h"
#include "dynamo/ItemRules.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/SigV4.h"

namespace {

// Builds every field from the index alone, so the same index gives an equal item in each run, and
// the index in the Id keeps keys distinct. Index 7, for example, gives "player-7", Cpf
// "10000000007", "Caixa" (7 % 3 is 1), "R7", Level 3 and Score 49. Going through the record's
// schema gives the item the same attributes as a stored player.
dynamo::Item PlayerItem(int i) {
    NuvBackend::NuvPlayer p;
    p.Id = "player-" + std::to_string(i);
    p.Cpf = std::to_string(10000000000LL + i);
    p.Name = "Jogadora Número " + std::to_string(i);
    p.Position = i % 3 ? "Caixa" : "Repositor";
    p.Branch = "Loja " + std::to_string(i % 50);
    p.Registration = std::to_string(i).insert(0, "R");
    p.Level = i % 4;
    p.Score = i * 7;
    p.ScoreNormalized = i % 1000;
    p.ScoreByTheme = {{"t1", i % 10}, {"t2", i % 20}, {"t3", 5}};
    p.ScoreByLevel = {{"0", 100}, {"1", i % 300}};
    p.LastSeen = 1700000000 + i;
    p.AreasUnlocked = std::vector<std::string>{"a1", "a2", "a3"};
    // Fixed padding that gives each item some bulk, so a page fills with fewer items.
    p.Preferences = std::string(120, 'p');
    return NuvBackend::NuvPlayer::Schema().ToItem(p);
}

// A Scan answer of about 1 MB.
const std::string& SavedPage() {
    // Built on the first call and kept for the whole process, so both decode benchmarks parse the
    // same bytes and neither builds the page inside its timed loop.
    static const std::string page = [] {
        std::string out = "{\"Items\":[";
        std::size_t bytes = 0;
        int count = 0;
        // The limit is checked before an item is added, so the item that crosses it still goes in
        // and the sum ends at or just past SCAN_PAGE_BYTES. The sum uses ItemSize, not the length
        // of the JSON text, so the two can differ.
        for (int i = 0; bytes < dynamo::SCAN_PAGE_BYTES; ++i) {
            const dynamo::Item item = PlayerItem(i);
            bytes += dynamo::ItemSize(item);
            if (i) {
                out += ',';
            }
            dynamo::AppendItemJson(out, item);
            ++count;
        }
        // Both counts are equal because nothing is filtered out of this page.
        out += "],\"Count\":" + std::to_string(count) +
               ",\"ScannedCount\":" + std::to_string(count) + "}";
        return out;
    }();
    return page;
}

// Runs the comparison script and reads the number at the start of its output. A failed command,
// empty output or text that is not a number all give 0, which callers take as "no figure" and test
// for before they divide.
double RunPython(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"python3", NUV_BOTO_BENCH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    if (RunCommand(argv, &out) != 0 || out.empty()) {
        return 0;
    }
    return std::atof(out.c_str());
}

void BM_DecodeScanPage(benchmark::State& state) {
    const std::string& page = SavedPage();
    std::size_t items = 0;
    // A separate clock, because the ratio to boto3 below needs elapsed seconds as a plain number.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto decoded = dynamo::DecodeScanResponse(page);
        items += decoded.items.size();
        benchmark::DoNotOptimize(decoded);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(static_cast<std::int64_t>(items));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(page.size() * static_cast<std::size_t>(state.iterations())));
    // The library may call this function several times while it settles on an iteration count. The
    // static runs Python once and reuses its rate, and its place after the loop keeps that run out
    // of both timings.
    static const double boto = [&] {
        // The process id in the name keeps two runs at the same time from sharing a file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("nuv_page_" + std::to_string(getpid()) + ".json"))
                                     .string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Python opens it.
        std::ofstream(path) << page;
        const double rate = RunPython({"decode", path, "5"});
        std::filesystem::remove(path);
        return rate;
    }();
    state.counters["boto3_items_per_s"] = boto;
    if (boto > 0 && seconds > 0) {
        // Our items per second over boto3's: 50,000 items in 0.5 s is 100,000 per second, and
        // against a boto3 rate of 8,000 that gives 12.5.
        state.counters["x_boto3"] = static_cast<double>(items) / seconds / boto;  // aim: 10 or more
    }
}
BENCHMARK(BM_DecodeScanPage)->Unit(benchmark::kMillisecond);

// The same page into records, as the game reads it.
void BM_DecodeScanPageIntoRecords(benchmark::State& state) {
    // Uses the page of BM_DecodeScanPage and decodes it the same way, so the extra time here is
    // roughly the cost of building the records.
    const std::string& page = SavedPage();
    std::size_t items = 0;
    for (auto _ : state) {
        auto decoded = dynamo::DecodeScanResponse(page);
        std::vector<NuvBackend::NuvPlayerRank> records;
        records.reserve(decoded.items.size());
        for (const auto& item : decoded.items) {
            records.push_back(NuvBackend::NuvPlayerRank::Schema().FromItem(item));
        }
        items += records.size();
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(items));
}
BENCHMARK(BM_DecodeScanPageIntoRecords)->Unit(benchmark::kMillisecond);

// The signer, request and date are set up once outside the loop, so each iteration signs the same
// input and only Sign is timed.
void BM_SignRequest(benchmark::State& state) {
    dynamo::SigV4Signer signer({"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", ""},
                               "us-east-1", "dynamodb");
    const std::string body =
        R"({"TableName":"NUV_Players","Key":{"Id":{"S":"111.222.333-44"}},"ConsistentRead":true})";
    const std::string date = dynamo::AmzDate(std::chrono::system_clock::now());
    dynamo::SigningRequest request;
    request.headers = {{"Content-Type", "application/x-amz-json-1.0"},
                       {"Host", "dynamodb.us-east-1.amazonaws.com"},
                       {"X-Amz-Date", date},
                       {"X-Amz-Target", "DynamoDB_20120810.GetItem"}};
    request.body = body;
    for (auto _ : state) {
        benchmark::DoNotOptimize(signer.Sign(request, date));
    }
}
BENCHMARK(BM_SignRequest)->Unit(benchmark::kMicrosecond);

// 10,000 items from dynalite: our client against boto3's paginator, same server, same run.
void BM_FullScan10000FromDynalite(benchmark::State& state) {
    LocalServer& server = LocalServers::Dynalite();
    // An empty url means the server is not available, so the benchmark is reported as skipped with
    // the reason.
    if (server.url.empty()) {
        state.SkipWithError(server.whyMissing.c_str());
        return;
    }
    // The script gets only the url and table name as arguments, so the credentials reach it
    // through the environment. They match the pair given to our client below, and the final 1
    // replaces values already set.
    setenv("AWS_ACCESS_KEY_ID", "AKIDLOCALBENCH000000", 1);
    setenv("AWS_SECRET_ACCESS_KEY", "local-bench-secret-key-000000000000000", 1);
    dynamo::HttpDynamoConfig config;
    config.endpoint = server.url;
    config.accessKeyId = "AKIDLOCALBENCH000000";
    config.secretAccessKey = "local-bench-secret-key-000000000000000";
    dynamo::HttpDynamo client(config);
    // The table outlives one call of this function, so creating and filling it happens once per
    // process, before the clock starts.
    static bool seeded = false;
    if (!seeded) {
        client.CreateTable({"NUV_Players", "Id", dynamo::AttributeType::S});
        std::vector<dynamo::Item> items;
        for (int i = 0; i < 10000; ++i) {
            items.push_back(PlayerItem(i));
        }
        client.PutItems("NUV_Players", items);
        seeded = true;
    }
    std::size_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto items = client.ScanAll({"NUV_Players", {}, false, std::nullopt, std::nullopt});
        count = items.size();
        benchmark::DoNotOptimize(items);
    }
    // Mean seconds per scan, to be set against the seconds that the script reports.
    const double ours =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(count);
    const double botoSeconds = RunPython({"scan", server.url, "NUV_Players"});
    state.counters["boto3_s"] = botoSeconds;
    if (botoSeconds > 0 && ours > 0) {
        // These are times, not rates, so boto3's figure goes on top: 0.9 s against our 0.2 s gives
        // 4.5.
        state.counters["x_boto3"] = botoSeconds / ours;  // aim: 3 or more
    }
}
// Real time is used because waiting for the server's answers takes almost no CPU time in this
// process. The fixed count of three keeps the slow scans from being repeated many times.
BENCHMARK(BM_FullScan10000FromDynalite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the local servers are stopped after the last
// benchmark has used them.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LocalServers::StopAll();
    return 0;
}
