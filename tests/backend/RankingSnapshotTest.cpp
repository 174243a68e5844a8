// The ranking snapshot: the same rows and places as the scan for every kind of
// player, items inside the store's size limit, and a snapshot that is stale, of
// another version or damaged set aside for the scan with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BackendFixture.h"
#include "backend/GetPlayerGeneralRank.h"
#include "backend/RankingSnapshot.h"
#include "dynamo/JsonCodec.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;
using NuvBackend::NuvRank;

namespace {

// Keys in UUID form, because the ranking leaves out a theme key of another shape, such as
// "not-a-theme".
const char* const THEMES[] = {"dc373310-5dac-53f8-89c2-acd236d31d66",
                              "e8a72084-d330-53c9-9305-63e8167c6993",
                              "ed3dbfbd-7cab-5e8f-b945-3ca1b62327aa"};
const char* const POSITIONS[] = {"Dev", "Caixa", "Repositor"};

// Players of three companies (one the open one), three positions or none, scores
// with many ties, some levels and themes.
std::vector<NuvPlayerRank> Players(std::size_t n) {
    std::vector<NuvPlayerRank> out;
    // The fixed seed makes each run produce the same players, so a failing case can be repeated.
    // The draws form one sequence: adding, removing or reordering a call to next() changes every
    // value drawn after it.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this generator repeat after very few steps, and the remainders taken
        // below depend on low bits, so the lowest eight are dropped first. The result is 0 to
        // 65535. The first draw is 56342, and 56342 % 4 is 2, so "id0" gets the empty company.
        return (seed >> 8) & 0xFFFF;
    };
    for (std::size_t i = 0; i < n; ++i) {
        NuvPlayerRank r;
        r.Id = "id" + std::to_string(i);
        r.Name = "Player " + std::to_string(i);
        // A draw of 3 sets nothing, so the set holds both players whose company is an empty string
        // and players with no company at all.
        const auto c = next() % 4;
        if (c == 0) {
            r.CompanyNumber = "818";
        } else if (c == 1) {
            r.CompanyNumber = "123";
        } else if (c == 2) {
            r.CompanyNumber = "";
        }
        // Here too 3 sets nothing, which gives players without a position.
        const auto p = next() % 4;
        if (p < 3) {
            r.Position = POSITIONS[p];
        }
        // Only 300 scores are possible, so 1500 players share each one about five ways on average.
        // The ties make the comparison depend on the order among equal points as well.
        r.Score = static_cast<std::int32_t>(next() % 300);
        r.ScoreNormalized = static_cast<std::int32_t>(next() % 200);
        r.ScoreByLevel = {{"0", static_cast<std::int32_t>(next() % 50)}};
        // Level "0" is in each record but level "2" in about half, so the level lists differ in
        // length.
        if (next() % 2) {
            r.ScoreByLevel["2"] = static_cast<std::int32_t>(next() % 50);
        }
        r.ScoreByTheme[THEMES[next() % 3]] = static_cast<std::int32_t>(next() % 40);
        out.push_back(r);
    }
    return out;
}

// Turns a scanned record into the logged-in player with the same scores. The model takes the
// player's own entries from this local record, so a ranked field not copied here would move the
// player away from the place the scanned record has.
NuvPlayer AsPlayer(const NuvPlayerRank& r) {
    NuvPlayer p;
    p.Id = r.Id;
    p.Name = r.Name;
    p.CompanyNumber = r.CompanyNumber;
    p.Position = r.Position;
    p.Score = r.Score;
    p.ScoreNormalized = r.ScoreNormalized;
    p.ScoreByLevel = r.ScoreByLevel;
    p.ScoreByTheme = r.ScoreByTheme;
    return p;
}

// Items by id, as a read of the store would hand them over. Each item must have an id, and a
// second item with the same id would replace the first.
std::map<std::string, NuvRank> ById(const std::vector<NuvRank>& items) {
    std::map<std::string, NuvRank> out;
    for (const auto& i : items) {
        out[*i.Id] = i;
    }
    return out;
}

// A snapshot list holds just the top rows, so a player further down is not found in it and the
// place kept beside the list is used. A full scan list finds the player among its entries. One
// helper for both makes the two comparable.
int OwnPlace(const Ranking::Subgroup& s, const std::string& id) {
    const int p = s.PlaceOf(id);
    return p > 0 ? p : s.ownPlace;
}

// Compares the scan's list, cut to the snapshot's row limit, with the snapshot's list, then the
// player's place and the total. The total is checked against the full scan list, since a snapshot
// must report how many are ranked and not how many rows it holds.
void ExpectSameRows(const Ranking::Subgroup& scan, const Ranking::Subgroup& snap,
                    const std::string& id, const std::string& what) {
    const std::size_t n = std::min(scan.entries.size(), Ranking::SNAPSHOT_TOP_ROWS);
    // Stops the row loop from reading past a shorter list. ASSERT leaves only this helper, so the
    // calling test goes on with its next list.
    ASSERT_EQ(snap.entries.size(), n) << what;
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(snap.entries[i].id, scan.entries[i].id) << what << " row " << i;
        EXPECT_EQ(snap.entries[i].name, scan.entries[i].name) << what << " row " << i;
        EXPECT_EQ(snap.entries[i].points, scan.entries[i].points) << what << " row " << i;
    }
    EXPECT_EQ(OwnPlace(snap, id), OwnPlace(scan, id)) << what;
    EXPECT_EQ(snap.total, scan.entries.size()) << what;
}

}  // namespace

TEST(RankingSnapshot, SameRowsAndPlacesAsTheScanForEveryKindOfPlayer) {
    const auto records = Players(1500);
    const Ranking::Rules rules;
    const auto items = Ranking::BuildSnapshot(records, rules, 1'000'000);
    const auto byId = ById(items);
    // A reference into byId, so the map must stay unchanged while it is used. at() throws when the
    // meta item is not there, which fails the test.
    const NuvRank& meta = byId.at(Ranking::SNAPSHOT_META_ID);
    // Players of each company and position, high and low in the lists.
    std::vector<NuvPlayer> viewers;
    for (std::size_t i = 0; i < 40; ++i) {
        // Steps of 37 spread the viewers over the records. The last index is 39 * 37 = 1443,
        // inside the 1500.
        viewers.push_back(AsPlayer(records[i * 37]));
    }
    for (const NuvPlayer& own : viewers) {
        const std::string who = *own.Id + " of " + own.CompanyNumber.value_or("(none)");
        // The full build is the expected result, and the snapshot's model is held against it list
        // by list.
        const auto scan = Ranking::Build(records, own, rules);
        std::string why;
        // Read at the very second it was built, so its age is 0 and only the content is under test
        // here.
        const auto plan = Ranking::PlanSnapshotRead(meta, own, rules, 1'000'000, 3600, why);
        ASSERT_TRUE(plan) << why;
        std::map<std::string, NuvRank> read;
        for (const auto& id : plan->itemIds) {
            // A planned id with no item is simply not added to what was read. The count after the
            // loop then shows that the three needed items were there.
            if (byId.count(id)) {
                read[id] = byId.at(id);
            }
        }
        // Besides the meta item: its view's top rows, its position's and its places.
        EXPECT_EQ(read.size(), 3u) << who;
        const auto snap =
            Ranking::ModelFromSnapshot(meta, read, own, rules, Ranking::Model::Empty(), why);
        ASSERT_TRUE(snap) << why;
        ExpectSameRows(scan.GeneralRank, snap->GeneralRank, *own.Id, who + " general");
        ExpectSameRows(scan.PerformanceRank, snap->PerformanceRank, *own.Id, who + " performance");
        ExpectSameRows(scan.PositionRank, snap->PositionRank, *own.Id, who + " position");
        for (const auto& level : scan.LevelRanks.subgroups) {
            ExpectSameRows(level, *snap->LevelRanks.Find(level.id), *own.Id, who + " level");
        }
        // Equal counts catch a theme that only the snapshot has, which the loop over the scan's
        // themes would not visit.
        ASSERT_EQ(snap->ThemeRanks.subgroups.size(), scan.ThemeRanks.subgroups.size()) << who;
        for (const auto& theme : scan.ThemeRanks.subgroups) {
            ExpectSameRows(theme, *snap->ThemeRanks.Find(theme.id), *own.Id, who + " theme");
        }
        EXPECT_EQ(snap->PerformancePlace(*own.Id), scan.PerformancePlace(*own.Id)) << who;
    }
}

TEST(RankingSnapshot, APlayerItDoesNotHoldIsPlacedNearWhereTheScanPlacesIt) {
    const auto records = Players(400);
    // Built at second 0 and planned below for second 0, so age plays no part.
    const auto byId = ById(Ranking::BuildSnapshot(records, {}, 0));
    const NuvRank& meta = byId.at(Ranking::SNAPSHOT_META_ID);
    // Sees all 400: a mark every (400 - 50) / 16 places, so within 23 of the scan.
    struct Case {
        std::int32_t score;
        // The largest distance allowed between the snapshot's place and the exact one; 0 asks for
        // the same place.
        int within;
    };
    // The records score 0 to 299, so 1000 is exactly first. With 0 the player is exactly last, at
    // 401: ties are ordered by id, and "new-player" sorts after each "id..." name. Only the scores
    // between may be off, as they fall between two marks.
    for (const Case& c : {Case{1000, 0}, Case{250, 23}, Case{150, 23}, Case{40, 23}, Case{0, 0}}) {
        NuvPlayer fresh;
        fresh.Id = "new-player";
        fresh.Score = c.score;
        fresh.ScoreNormalized = c.score;
        std::string why;
        const auto plan = Ranking::PlanSnapshotRead(meta, fresh, {}, 0, 60, why);
        ASSERT_TRUE(plan) << why;
        std::map<std::string, NuvRank> read;
        for (const auto& id : plan->itemIds) {
            // at() throws for an id that was not built, so the plan may name only items that
            // exist, even for a player the snapshot has not seen.
            read[id] = byId.at(id);
        }
        const auto snap =
            Ranking::ModelFromSnapshot(meta, read, fresh, {}, Ranking::Model::Empty(), why);
        ASSERT_TRUE(snap) << why;
        const auto scan = Ranking::Build(records, fresh, {});
        const int place = OwnPlace(snap->GeneralRank, "new-player");
        const int exact = OwnPlace(scan.GeneralRank, "new-player");
        EXPECT_GT(place, 0) << c.score;
        EXPECT_LE(std::abs(place - exact), c.within)
            << c.score << ": " << place << " for " << exact;
        EXPECT_LE(snap->GeneralRank.entries.size(), Ranking::SNAPSHOT_TOP_ROWS);
        // Both totals count the new player too: 400 records and one more.
        EXPECT_EQ(snap->GeneralRank.total, scan.GeneralRank.entries.size()) << c.score;
        // Zero points give no performance place, so the place must be positive exactly when the
        // score is.
        EXPECT_EQ(snap->PerformancePlace("new-player") > 0, c.score > 0) << c.score;
    }
}

TEST(RankingSnapshot, EveryItemFitsTheStore) {
    // The longest ids and names the snapshot takes, in one position and 60 themes:
    // the top rows need several items, which a login reads back.
    std::vector<NuvPlayerRank> records;
    for (int i = 0; i < 5000; ++i) {
        NuvPlayerRank r;
        // Six digits, 100000 to 104999, follow the filler, so each id has exactly MAX_ID_BYTES
        // bytes and is still unique.
        r.Id = std::string(Ranking::MAX_ID_BYTES - 6, 'x') + std::to_string(100000 + i);
        r.Name = std::string(400, 'n');
        // Scores 0 to 4999 without ties make each place easy to work out by hand.
        r.Score = i;
        r.ScoreNormalized = i;
        r.Position = std::string(300, 'p');
        char theme[40];
        // Sixty different ids in UUID form: i = 61 gives 00000001-0000-4000-8000-000000000001
        // again, the same as i = 1. The text is 36 characters and its terminator, which fits the
        // 40 bytes.
        std::snprintf(theme, sizeof theme, "%08x-0000-4000-8000-%012x", i % 60, i % 60);
        r.ScoreByTheme[theme] = i;
        records.push_back(r);
    }
    const auto items = Ranking::BuildSnapshot(records, {}, 0);
    for (const auto& item : items) {
        // DynamoDB takes items of up to 400 KB. The encoded JSON also carries quotes and type
        // tags, so measuring it is stricter than measuring names and values alone.
        const std::string json = dynamo::EncodeItem(NuvRank::Schema().ToItem(item));
        EXPECT_LT(json.size(), 400u * 1024u) << *item.Id;
        // Ids of their own, which no level or theme sub-group has.
        EXPECT_EQ(item.Id->rfind("~", 0), 0u);
    }
    const auto byId = ById(items);
    // Carries no score on purpose: the place expected at the end has to come from the stored
    // places, not from points in the local record.
    NuvPlayer own;
    own.Id = records[2500].Id;
    own.Position = records[2500].Position;
    std::string why;
    const auto plan =
        Ranking::PlanSnapshotRead(byId.at(Ranking::SNAPSHOT_META_ID), own, {}, 0, 60, why);
    ASSERT_TRUE(plan) << why;
    // Three items are enough when each list of top rows fits in one, so more than three shows that
    // a list was split and must be joined again.
    EXPECT_GT(plan->itemIds.size(), 3u);
    std::map<std::string, NuvRank> read;
    for (const auto& id : plan->itemIds) {
        read[id] = byId.at(id);
    }
    const auto snap = Ranking::ModelFromSnapshot(byId.at(Ranking::SNAPSHOT_META_ID), read, own, {},
                                                 Ranking::Model::Empty(), why);
    ASSERT_TRUE(snap) << why;
    EXPECT_EQ(snap->ThemeRanks.subgroups.size(), 60u);
    // Record 2500 has 2499 players above it, those scoring 2501 to 4999, and all share its
    // position.
    EXPECT_EQ(snap->PositionRank.ownPlace, 2500);
}

TEST(RankingSnapshot, StaleOtherVersionOrRulesAndDamagedItemsAreNotUsed) {
    const auto records = Players(50);
    auto items = Ranking::BuildSnapshot(records, {}, 10'000);
    auto byId = ById(items);
    const NuvPlayer own = AsPlayer(records[3]);
    struct Case {
        const char* what;
        std::function<void(NuvRank&)> change;
        std::int64_t now;
        Ranking::Rules rules;
        // Part of the reason expected for setting the snapshot aside. An empty text means it is
        // accepted, and then the search for it below matches whatever the reason holds.
        const char* why;
    };
    const Case cases[] = {
        {"fresh", [](NuvRank&) {}, 10'000 + 3000, {}, ""},
        {"stale", [](NuvRank&) {}, 10'000 + 3700, {}, "older than 3600"},
        {"version", [](NuvRank& m) { m.Players["version"] = 7; }, 10'000, {}, "version is 7"},
        {"no version", [](NuvRank& m) { m.Players.erase("version"); }, 10'000, {}, "version"},
        {"rules", [](NuvRank&) {}, 10'000, {"999", "Dev"}, "other company"},
    };
    for (const Case& c : cases) {
        // A copy for each case, so one change does not carry over into the next.
        NuvRank meta = byId.at(Ranking::SNAPSHOT_META_ID);
        c.change(meta);
        std::string why;
        const auto plan = Ranking::PlanSnapshotRead(meta, own, c.rules, c.now, 3600, why);
        EXPECT_EQ(plan.has_value(), std::string(c.why).empty()) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    const NuvRank& meta = byId.at(Ranking::SNAPSHOT_META_ID);
    const auto plan = Ranking::PlanSnapshotRead(meta, own, {}, 10'000, 3600, why);
    ASSERT_TRUE(plan);
    // Picks the first planned id containing the given part. The result is dereferenced at once, so
    // the plan must have such an id.
    auto planned = [&](const char* part) {
        return *std::find_if(plan->itemIds.begin(), plan->itemIds.end(),
                             [&](const auto& id) { return id.find(part) != std::string::npos; });
    };
    const std::string top = planned("/top/"), places = planned("/places/");
    auto firstRow = [&](std::map<std::string, NuvRank>& got) {
        auto& rows = got[top].Players;
        // The map holds plain entries such as "built" beside the rows. A tab in the key is what
        // marks a row.
        return std::find_if(rows.begin(), rows.end(), [](const auto& kv) {
            return kv.first.find('\t') != std::string::npos;
        });
    };
    struct Damage {
        const char* what;
        std::function<void(std::map<std::string, NuvRank>&)> change;
        const char* why;
    };
    const Damage damages[] = {
        {"missing", [&](auto& got) { got.erase(top); }, "is missing"},
        {"garbage key", [&](auto& got) { got[top].Players["garbage"] = 1; }, "damaged row"},
        {"row out of order",
         [&](auto& got) {
             auto row = firstRow(got);
             // Copied before the erase, which destroys the string that row refers to. The new row
             // keeps the part before the first tab and the number of rows stays the same, so only
             // the rest of the key gives the change away.
             const std::string key = row->first;
             got[top].Players.erase(row);
             got[top].Players[key.substr(0, key.find('\t')) + "\t0000099\tx\ty"] = 1;
         },
         "damaged row"},
        {"row lost", [&](auto& got) { got[top].Players.erase(firstRow(got)); }, "damaged row"},
        {"another build", [&](auto& got) { got[top].Players["built"] = 1; }, "another build"},
        {"places",
         [&](auto& got) {
             for (auto& [key, count] : got[places].Players) {
                 // The tab is part of the prefix, so "id3" does not also match "id30" to "id39",
                 // which are among the 50 players. The count 99 set here is more than the 50 that
                 // exist.
                 if (key.rfind(*own.Id + "\t", 0) == 0) {
                     count = 99;
                 }
             }
         },
         "damaged places"},
    };
    for (const Damage& d : damages) {
        auto got = byId;
        d.change(got);
        // Cleared so that the reason of the case before cannot satisfy this one's check.
        why.clear();
        EXPECT_FALSE(Ranking::ModelFromSnapshot(meta, got, own, {}, Ranking::Model::Empty(), why))
            << d.what;
        EXPECT_NE(why.find(d.why), std::string::npos) << d.what << ": " << why;
    }
    // The undamaged items still give a model, so each refusal above came from its damage. Items
    // beyond the planned ones do no harm.
    EXPECT_TRUE(Ranking::ModelFromSnapshot(meta, byId, own, {}, Ranking::Model::Empty(), why));
}

// ---- the builder reading it ----

class SnapshotBuilderTest : public BackendFixture {
protected:
    void SetUp() override {
        auto& o = world.CreateObject("Ranking");
        // Kept inactive while its fields are set, so the component starts with its variables, age
        // limit and clock in place.
        o.SetActive(false);
        builder = &o.AddComponent<GetPlayerGeneralRank>();
        builder->rankGeneral = &rankGeneral;
        builder->playerObj = &playerObj;
        builder->aws = &awsShellObj;
        builder->rankingLoader = &loader;
        builder->playerPreferences = &preferences;
        builder->snapshotMaxAge = 3600;
        // Reads the member at each call, so the builder's time is the test's clock and not the
        // machine's.
        builder->now = [this] { return clock; };
        o.SetActive(true);
        object = &o;
        records = Players(300);
        for (const auto& r : records) {
            NuvPlayer p = AsPlayer(r);
            // A player without preferences counts as never saved and is not scanned, so the
            // fallback tests need this to find the records.
            p.Preferences = "saved";
            store->inner.PutItem("NUV_Players", NuvPlayer::Schema().ToItem(p));
        }
    }
    // This class's variables are destroyed before the base fixture's world, so the builder has to
    // let go of them first.
    void TearDown() override { object->SetActive(false); }
    // Must run before LoginAs, which starts the read. Items of a second build with the same ids
    // replace the first's.
    void PutSnapshot(std::int64_t builtAt) {
        for (const auto& item : Ranking::BuildSnapshot(records, {}, builtAt)) {
            store->inner.PutItem("NUV_Rank", NuvRank::Schema().ToItem(item));
        }
    }
    // Setting the player starts the builder, and three seconds of stepped time let the read, and a
    // scan if one is needed, finish. Null means that no model was published.
    std::shared_ptr<Ranking::Model> LoginAs(std::size_t i) {
        playerObj = std::make_shared<NuvPlayer>(AsPlayer(records[i]));
        Seconds(3);
        return loader.Value() ? loader.Get<Ranking::Model>() : nullptr;
    }
    engine::SceneObject* object = nullptr;
    GetPlayerGeneralRank* builder = nullptr;
    std::vector<NuvPlayerRank> records;
    std::int64_t clock = 100'000;
    IntVar rankGeneral{-1};
    IntPtrVar loader;
    StringVar preferences;
};

TEST_F(SnapshotBuilderTest, AFreshSnapshotIsReadInsteadOfThePlayers) {
    PutSnapshot(clock - 60);
    const auto model = LoginAs(5);
    ASSERT_TRUE(model);
    // partial tells a model made of top rows from one built from a scan; the tests below use it to
    // see which way was taken.
    EXPECT_TRUE(model->partial);
    EXPECT_EQ(store->scans.load(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Ranking: read from the snapshot"));
    const auto scan = Ranking::Build(records, AsPlayer(records[5]), {});
    // The place is compared with that of a full build, since the partial model may not list the
    // player at all.
    EXPECT_EQ(rankGeneral.Value(), scan.PerformancePlace(*records[5].Id));
}

TEST_F(SnapshotBuilderTest, AStaleSnapshotFallsBackToTheScanWithOneLine) {
    // 7200 seconds old against a limit of 3600.
    PutSnapshot(clock - 7200);
    const auto model = LoginAs(7);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->partial);
    EXPECT_EQ(store->scans.load(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Ranking snapshot skipped: it is older than 3600 s"));
}

TEST_F(SnapshotBuilderTest, NoSnapshotReadsThePlayers) {
    const auto model = LoginAs(7);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->partial);
    EXPECT_EQ(store->scans.load(), 1);
    // Having no snapshot is a normal state, so the scan runs without a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(SnapshotBuilderTest, AnItemOfAnotherBuildFallsBackToTheScanWithOneLine) {
    PutSnapshot(clock - 60);
    // A later build's top rows over this one's, as a write cut short leaves them.
    for (const auto& item : Ranking::BuildSnapshot(records, {}, clock)) {
        // Only the top rows are replaced. The meta item stays 60 seconds old and passes the age
        // check, so the mismatch is found later, when the items are put together, and the scan
        // must still follow.
        if (item.Id->find("/top/") != std::string::npos) {
            store->inner.PutItem("NUV_Rank", NuvRank::Schema().ToItem(item));
        }
    }
    const auto model = LoginAs(5);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->partial);
    EXPECT_EQ(store->scans.load(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "of another build than its meta item"));
}
