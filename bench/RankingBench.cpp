// The rankings at scale on the embedded store and on dynalite: per login, the items
// and bytes read and the time to have the rankings (the whole player scan against
// the snapshot), and the time `nuvadmin rank` takes; the build of the rankings in
// memory; and a frame of the ranking list while it scrolls through 100,000 rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>

#include "LocalServers.h"
#include "backend/Ranking.h"
#include "backend/RankingSnapshot.h"
#include "backend/Records.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/HttpDynamo.h"
#include "dynamo/JsonCodec.h"
#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UINode.h"
#include "tools/nuvadmin/ProvisionCommand.h"
#include "tools/nuvadmin/RankCommand.h"
#include "ui/Strings.h"
#include "ui/UIRankingScreens.h"
#include "widgets/RecycledList.h"

namespace {

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;
using NuvBackend::NuvRank;

// Where the players are: the embedded store, or dynalite on a loopback port (the
// figures that say what a login reads from a server; dynalite is slow to fill, so
// its sizes run once).
enum class Kind { Embedded = 0, Dynalite = 1 };

// One store per kind and size, provisioned and ranked once.
struct World {
    std::unique_ptr<dynamo::Store> store;
    NuvPlayer own;
    double rankSeconds = 0;  // `nuvadmin rank`: scan, snapshot build and writes
    std::string missing;     // why the store could not be had
};

World& StoreOf(std::size_t players, Kind kind) {
    static std::map<std::pair<std::size_t, Kind>, World> worlds;
    auto it = worlds.find({players, kind});
    if (it != worlds.end()) {
        return it->second;
    }
    World w;
    if (kind == Kind::Dynalite) {
        LocalServer& server = LocalServers::Dynalite();
        if (server.url.empty()) {
            w.missing = server.whyMissing;
            return worlds.emplace(std::make_pair(players, kind), std::move(w)).first->second;
        }
        dynamo::HttpDynamoConfig config;
        config.endpoint = server.url;
        config.accessKeyId = LOCAL_ACCESS_KEY;
        config.secretAccessKey = LOCAL_SECRET_KEY;
        config.requestTimeoutMs = 120000;
        config.deadlineMs = 600000;
        auto client = std::make_unique<dynamo::HttpDynamo>(config);
        // One server for every size: each starts from empty tables, and the world
        // of the size before is gone with them.
        std::erase_if(worlds, [](const auto& kept) { return kept.first.second == Kind::Dynalite; });
        const auto existing = client->ListTables();
        for (const auto& table : NuvBackend::CloudTables()) {
            if (std::find(existing.begin(), existing.end(), table.name) != existing.end()) {
                client->DeleteTable(table.name);
            }
        }
        w.store = std::move(client);
    } else {
        w.store = std::make_unique<dynamo::EmbeddedStore>(":memory:");
    }
    for (const auto& table : NuvBackend::CloudTables()) {
        w.store->CreateTable(table);
    }
    std::ostringstream quiet;
    nuvadmin::RunProvisionPlayers(*w.store, std::to_string(players), quiet);
    const auto start = std::chrono::steady_clock::now();
    nuvadmin::RunRank(*w.store, {}, 1'000'000, quiet);
    w.rankSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A player in the middle of the table logs in.
    w.own = NuvPlayer::Schema().FromItem(nuvadmin::SyntheticPlayer(players / 2));
    return worlds.emplace(std::make_pair(players, kind), std::move(w)).first->second;
}

World* Ready(benchmark::State& state) {
    World& w = StoreOf(static_cast<std::size_t>(state.range(0)), static_cast<Kind>(state.range(1)));
    if (!w.store) {
        state.SkipWithError(w.missing.c_str());
        return nullptr;
    }
    return &w;
}

std::vector<NuvPlayerRank> Scan(dynamo::Store& store, std::size_t& items, std::size_t& bytes) {
    dynamo::ScanRequest request;
    request.table = "NUV_Players";
    request.consistentRead = true;
    request.conditions.push_back({"Preferences", dynamo::ScanOperator::NotNull, {}});
    std::vector<NuvPlayerRank> out;
    for (const auto& item : store.ScanAll(request)) {
        ++items;
        // What the ranking's projection asks the server for.
        dynamo::Item projected;
        for (const auto& name : NuvPlayerRank::Schema().AttributeNames()) {
            if (auto f = item.find(name); f != item.end()) {
                projected.emplace(name, f->second);
            }
        }
        bytes += dynamo::EncodeItem(projected).size();
        out.push_back(NuvPlayerRank::Schema().FromItem(projected));
    }
    return out;
}

// Arguments: players, store (0 embedded, 1 dynalite). The dynalite runs are added
// in main, size by size.
void Sizes(benchmark::internal::Benchmark* b) {
    for (const std::int64_t players : {1000, 10000, 100000}) {
        b->Args({players, 0});
    }
    b->ArgNames({"players", "dynalite"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_LoginByScan(benchmark::State& state) {
    World* ready = Ready(state);
    if (!ready) {
        return;
    }
    World& w = *ready;
    std::size_t items = 0, bytes = 0;
    for (auto _ : state) {
        items = bytes = 0;
        const auto records = Scan(*w.store, items, bytes);
        auto model = Ranking::Build(records, w.own, {});
        benchmark::DoNotOptimize(model);
    }
    state.counters["items_read"] = static_cast<double>(items);
    state.counters["bytes_read"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoginByScan)->Apply(Sizes);

void BM_LoginBySnapshot(benchmark::State& state) {
    World* ready = Ready(state);
    if (!ready) {
        return;
    }
    World& w = *ready;
    std::size_t items = 0, bytes = 0;
    auto load = [&](const std::string& id) -> std::optional<NuvRank> {
        auto item =
            w.store->GetItem("NUV_Rank", {{"id", dynamo::AttributeValue::String(id)}}, true);
        if (!item) {
            return std::nullopt;
        }
        ++items;
        bytes += dynamo::EncodeItem(*item).size();
        return NuvRank::Schema().FromItem(*item);
    };
    for (auto _ : state) {
        items = bytes = 0;
        const auto meta = load(Ranking::SNAPSHOT_META_ID);
        std::string why;
        const auto plan = Ranking::PlanSnapshotRead(*meta, w.own, {}, 1'000'000, 3600, why);
        std::map<std::string, NuvRank> read;
        for (const auto& id : plan->itemIds) {
            if (auto r = load(id)) {
                read[id] = std::move(*r);
            }
        }
        auto model =
            Ranking::ModelFromSnapshot(*meta, read, w.own, {}, Ranking::Model::Empty(), why);
        if (!model) {
            state.SkipWithError(why.c_str());
            return;
        }
        benchmark::DoNotOptimize(model);
    }
    state.counters["items_read"] = static_cast<double>(items);
    state.counters["bytes_read"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoginBySnapshot)->Apply(Sizes);

// `nuvadmin rank` as the store was filled: the player scan, the snapshot's build and
// its writes, timed once per store (the counter; the loop only reads it).
void BM_RankCommand(benchmark::State& state) {
    World* ready = Ready(state);
    if (!ready) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ready->rankSeconds);
    }
    state.counters["rank_s"] = ready->rankSeconds;
}
BENCHMARK(BM_RankCommand)->Apply(Sizes)->Iterations(1);

// The rankings built in memory from records already read (the target at 100,000 is
// under 50 ms).
void BM_BuildInMemory(benchmark::State& state) {
    World& w = StoreOf(static_cast<std::size_t>(state.range(0)), Kind::Embedded);
    std::size_t items = 0, bytes = 0;
    const auto records = Scan(*w.store, items, bytes);
    for (auto _ : state) {
        auto model = std::make_unique<Ranking::Model>(Ranking::Build(records, w.own, {}));
        benchmark::DoNotOptimize(model);
        // Letting go of it happens once a run in the game, not at each login.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildInMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A whole frame (update, layout, headless drawing) of the ranking list of 100,000
// rows while it scrolls (the target is under 5 ms).
void BM_RankingListScrollFrame(benchmark::State& state) {
    // The variables outlive the program, whose screens let go of them at its end.
    IntVar coreState;
    IntPtrVar subgroup;
    NuvPlayerObj player;
    engine::automation::ProgramOptions options;
    options.headless = true;
    engine::automation::Program program(options);
    auto& screens = program.world().CreateObject("Screens");
    screens.AddComponent<engine::ui::Canvas>();
    screens.AddComponent<engine::ui::UINode>().Stretch();
    const UI::Strings strings = UI::Strings::Load("pt-BR");
    UI::RankingScreens s = UI::BuildRankingScreens(screens, strings, coreState);
    s.ranking->subgroupPointer = &subgroup;
    s.ranking->player = &player;
    std::vector<NuvPlayerRank> records;
    for (std::size_t i = 0; i < 100000; ++i) {
        records.push_back(NuvPlayerRank::Schema().FromItem(nuvadmin::SyntheticPlayer(i)));
    }
    auto own =
        std::make_shared<NuvPlayer>(NuvPlayer::Schema().FromItem(nuvadmin::SyntheticPlayer(7)));
    own->CompanyNumber.reset();  // sees every player: 100,000 rows
    player = own;
    auto model = std::make_shared<Ranking::Model>(Ranking::Build(records, *own, {}));
    subgroup.Set(std::shared_ptr<Ranking::Subgroup>(model, &model->GeneralRank));
    s.ranking->Init();
    coreState = UI::ToInt(UI::CoreState::Ranking);
    for (int i = 0; i < 60; ++i) {
        program.Frame();
    }
    // A quick fling: 48 points a frame, half a row.
    const double step = 48.0 / s.ranking->scroll->maxOffset();
    double position = 1.0;
    const bool draw = state.range(0) != 0;
    const bool still = state.range(0) == 2;
    for (auto _ : state) {
        position -= still ? 0.0 : step;
        if (position < 0) {
            position = 1.0f;
        }
        s.ranking->scroll->SetVerticalNormalizedPosition(static_cast<float>(position));
        if (draw) {
            program.Frame();
        } else {
            program.world().Frame();
        }
    }
    state.counters["rows"] = static_cast<double>(model->GeneralRank.entries.size());
    state.counters["row_objects"] = static_cast<double>(s.ranking->list->poolSize());
}
// Arg 0: the game's update and the list's rebinding only; 1: with headless drawing;
// 2: the same frame drawn without scrolling, for comparison.
BENCHMARK(BM_RankingListScrollFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // On dynalite one size at a time: its tables hold one size's players.
    for (const std::int64_t players : {1000, 10000, 100000}) {
        const std::vector<std::int64_t> args = {players, 1};
        for (auto* b : {benchmark::RegisterBenchmark("BM_LoginByScan", BM_LoginByScan),
                        benchmark::RegisterBenchmark("BM_LoginBySnapshot", BM_LoginBySnapshot)}) {
            b->Args(args)->ArgNames({"players", "dynalite"})->Unit(benchmark::kMillisecond);
            b->UseRealTime()->Iterations(3);
        }
        benchmark::RegisterBenchmark("BM_RankCommand", BM_RankCommand)
            ->Args(args)
            ->ArgNames({"players", "dynalite"})
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The dynalite the figures started, by its process id.
    LocalServers::StopAll();
    return 0;
}
