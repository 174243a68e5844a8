// nuvadmin provision-players and rank: synthetic players that rank like real ones,
// and a snapshot the game reads back to the same rows the scan gives.
#include <gtest/gtest.h>

#include <sstream>

#include "backend/RankingSnapshot.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "engine/platform/Log.h"
#include "tools/nuvadmin/ProvisionCommand.h"
#include "tools/nuvadmin/RankCommand.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;
using NuvBackend::NuvRank;

namespace {

// Runs the two nuvadmin commands against an in-memory store and checks what they leave in it. The
// fixture creates the cloud tables first, because both commands read or write them. Provisioning
// fills NUV_Players, ranking turns those players into NUV_Rank items, and Rank() reads one of
// these back as a typed record, or nothing when the id is absent. The tests then decode the stored
// items through the schemas and compare the results with values worked out from a plain scan.
class RankCommandTest : public testing::Test {
protected:
    RankCommandTest() : store(":memory:") {
        for (const auto& t : NuvBackend::CloudTables()) {
            store.CreateTable(t);
        }
    }
    std::optional<NuvRank> Rank(const std::string& id) {
        auto item = store.GetItem("NUV_Rank", {{"id", dynamo::AttributeValue::String(id)}}, true);
        return item ? std::optional<NuvRank>(NuvRank::Schema().FromItem(*item)) : std::nullopt;
    }
    engine::LogCapture log;
    dynamo::EmbeddedStore store;
    std::ostringstream out;
};

TEST_F(RankCommandTest, ProvisionTakesACountAndWritesThatManyPlayers) {
    // Zero, a negative, a word, trailing letters and a number far too large are each refused with
    // exit code 2.
    for (const char* bad : {"0", "-3", "ten", "12x", "99999999999"}) {
        EXPECT_EQ(nuvadmin::RunProvisionPlayers(store, bad, out), 2) << bad;
    }
    ASSERT_EQ(nuvadmin::RunProvisionPlayers(store, "1200", out), 0);
    dynamo::ScanRequest all;
    all.table = "NUV_Players";
    const auto items = store.ScanAll(all);
    ASSERT_EQ(items.size(), 1200u);
    // The same players each run, each with a save, a score and its four level keys.
    EXPECT_EQ(nuvadmin::SyntheticPlayer(17), nuvadmin::SyntheticPlayer(17));
    // One stored item is decoded through two schemas: as the full player, then as the record the
    // ranking admits.
    const auto p = NuvPlayer::Schema().FromItem(items.front());
    EXPECT_TRUE(p.Preferences.has_value());
    EXPECT_EQ(p.ScoreByLevel.size(), 4u);
    EXPECT_TRUE(Ranking::Admit(NuvPlayerRank::Schema().FromItem(items.front())).has_value());
}

TEST_F(RankCommandTest, TheSnapshotReadsBackToTheScansRows) {
    ASSERT_EQ(nuvadmin::RunProvisionPlayers(store, "1500", out), 0);
    // A record another tool damaged is left out, with a line naming it.
    dynamo::Item broken = nuvadmin::SyntheticPlayer(5000);
    // Score is a number in a sound record, so a string there makes this one unreadable for the
    // ranking. The run must still return 0.
    broken["Score"] = dynamo::AttributeValue::String("lots");
    store.PutItem("NUV_Players", broken);
    ASSERT_EQ(nuvadmin::RunRank(store, {}, 600'000, out), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "skipped"));
    const auto meta = Rank(Ranking::SNAPSHOT_META_ID);
    ASSERT_TRUE(meta);

    dynamo::ScanRequest all;
    all.table = "NUV_Players";
    std::vector<NuvPlayerRank> records;
    for (const auto& item : store.ScanAll(all)) {
        // Drops the damaged record here too, so Build ranks the same 1500 players as the snapshot.
        if (item.at("Score").Is(dynamo::AttributeType::N)) {
            records.push_back(NuvPlayerRank::Schema().FromItem(item));
        }
    }
    // The first, a middle and the last of the 1500 provisioned players.
    for (std::size_t i : {0u, 700u, 1499u}) {
        const auto own = NuvPlayer::Schema().FromItem(nuvadmin::SyntheticPlayer(i));
        std::string why;
        const auto plan = Ranking::PlanSnapshotRead(*meta, own, {}, 600'000, 60, why);
        ASSERT_TRUE(plan) << why;
        std::map<std::string, NuvRank> read;
        for (const auto& id : plan->itemIds) {
            auto r = Rank(id);
            ASSERT_TRUE(r) << id;
            read[id] = *r;
        }
        const auto snap =
            Ranking::ModelFromSnapshot(*meta, read, own, {}, Ranking::Model::Empty(), why);
        ASSERT_TRUE(snap) << why;
        const auto scan = Ranking::Build(records, own, {});
        // Fatal on a mismatch, because the loop below indexes this many rows.
        ASSERT_EQ(snap->GeneralRank.entries.size(), Ranking::SNAPSHOT_TOP_ROWS);
        for (std::size_t row = 0; row < Ranking::SNAPSHOT_TOP_ROWS; ++row) {
            EXPECT_EQ(snap->GeneralRank.entries[row].id, scan.GeneralRank.entries[row].id);
        }
        EXPECT_EQ(snap->PerformancePlace(*own.Id), scan.PerformancePlace(*own.Id)) << i;
    }
}

}  // namespace
