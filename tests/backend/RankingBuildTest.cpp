// The whole-scan ranking build against the plain way (each record added, the own
// entries refreshed, every list sorted): the same lists, rows, places and totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/Ranking.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;

namespace {

const std::vector<std::string> THEMES = {"dc373310-5dac-53f8-89c2-acd236d31d66",
                                         "e8a72084-d330-53c9-9305-63e8167c6993",
                                         "0a1b2c3d-0000-4111-8222-333344445555"};

// A small deterministic mix: few distinct points (long runs of ties), ids of
// several lengths and out of order, a few records Admit changes or drops.
std::vector<NuvPlayerRank> Records(std::size_t count) {
    // The seed is fixed, so a shorter list is the beginning of a longer one and a failing row can
    // be found again. Unsigned arithmetic wraps by definition, which makes the sequence the same
    // everywhere. The shift drops the low bits, which repeat quickly in this kind of generator.
    std::vector<NuvPlayerRank> out;
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (std::size_t i = 0; i < count; ++i) {
        NuvPlayerRank r;
        // Ids alike in their first 16 bytes and more are told apart by the rest.
        const char* prefix = i % 7 == 0   ? "z"
                             : i % 4 == 0 ? "player-with-a-long-shared-prefix-"
                                          : "p";
        // The index at the end keeps ids unique even when the drawn number repeats, while the
        // drawn number before it keeps id order apart from record order. Index 28 divides by both
        // 7 and 4 and gets "z", as the first test wins.
        r.Id = prefix + std::to_string(next() % 5000) + "-" + std::to_string(i);
        r.Name = i % 11 == 0 ? std::string(120, 'n') : "Player " + std::to_string(i);
        // Six possible scores, 0 to 50, over 3000 records give runs of about 500 ties, so most of
        // the order rests on how ties are broken.
        r.Score = static_cast<std::int32_t>(next() % 6) * 10;
        r.ScoreNormalized = static_cast<std::int32_t>(next() % 4);
        r.CompanyNumber = i % 5 == 0 ? std::optional<std::string>("818") : std::nullopt;
        r.Position = i % 3 == 0 ? "Dev" : "Ops";
        for (int level = 0; level < 4; ++level) {
            r.ScoreByLevel[std::to_string(level)] = static_cast<std::int32_t>(next() % 3);
        }
        r.ScoreByLevel["9"] = 1;  // no such level list
        // The right side of an assignment is evaluated first, so the points are drawn before the
        // theme. Adding, removing or moving a draw changes the records that follow.
        r.ScoreByTheme[THEMES[next() % THEMES.size()]] = static_cast<std::int32_t>(next() % 5);
        if (i % 13 == 0) {
            r.ScoreByTheme["not-a-theme"] = 3;
        }
        if (i % 17 == 0) {
            r.ScoreByLevel["1"] = -4;
        }
        if (i % 29 == 0) {
            r.Score = -1;  // dropped
        }
        out.push_back(std::move(r));
    }
    return out;
}

// The slow reference that Build has to match. The sort comes last because refreshing the own
// player can change its points, and a list sorted earlier would then show it at its old place.
Ranking::Model PlainBuild(const std::vector<NuvPlayerRank>& records, const NuvPlayer& own,
                          const Ranking::Rules& rules) {
    const Ranking::Viewer viewer = Ranking::ViewerOf(own, rules);
    Ranking::Model m = Ranking::Model::Empty();
    for (const NuvPlayerRank& r : records) {
        if (auto admitted = Ranking::Admit(r)) {
            m.Add(*admitted, viewer, rules);
        }
    }
    m.RefreshOwn(own, viewer);
    m.Sort();
    return m;
}

void ExpectSameList(const Ranking::Subgroup& fast, const Ranking::Subgroup& plain,
                    const std::string& what) {
    EXPECT_EQ(fast.id, plain.id) << what;
    EXPECT_EQ(fast.total, plain.total) << what;
    // Stops this function before the loop would index past the shorter list. An ASSERT returns
    // from its own function and not from the caller, so the remaining lists are still compared.
    ASSERT_EQ(fast.entries.size(), plain.entries.size()) << what;
    for (std::size_t i = 0; i < fast.entries.size(); ++i) {
        EXPECT_EQ(fast.entries[i].id, plain.entries[i].id) << what << " row " << i;
        EXPECT_EQ(fast.entries[i].name, plain.entries[i].name) << what << " row " << i;
        EXPECT_EQ(fast.entries[i].points, plain.entries[i].points) << what << " row " << i;
    }
}

void ExpectSameModel(const Ranking::Model& fast, const Ranking::Model& plain) {
    ExpectSameList(fast.GeneralRank, plain.GeneralRank, "general");
    ExpectSameList(fast.PerformanceRank, plain.PerformanceRank, "performance");
    ExpectSameList(fast.PositionRank, plain.PositionRank, "position");
    ASSERT_EQ(fast.LevelRanks.subgroups.size(), plain.LevelRanks.subgroups.size());
    // Sub-groups are paired by index, so their order has to agree as well as their contents.
    for (std::size_t i = 0; i < fast.LevelRanks.subgroups.size(); ++i) {
        ExpectSameList(fast.LevelRanks.subgroups[i], plain.LevelRanks.subgroups[i], "level");
    }
    ASSERT_EQ(fast.ThemeRanks.subgroups.size(), plain.ThemeRanks.subgroups.size());
    for (std::size_t i = 0; i < fast.ThemeRanks.subgroups.size(); ++i) {
        ExpectSameList(fast.ThemeRanks.subgroups[i], plain.ThemeRanks.subgroups[i], "theme");
    }
}

}  // namespace

TEST(RankingBuild, ListsTheSameRowsAsAddingAndSortingEachRecord) {
    const auto records = Records(3000);
    struct Case {
        const char* what;
        NuvBackend::Text company;
        int scannedIndex;  // the own player's scanned record; -1: not in the scan
        std::int32_t localScore;
        bool newTheme;  // the local record has a theme no one else has
    };
    // None of the scanned indexes is a multiple of 29, so the own record is not one of those
    // dropped for a negative score. Scores in the scan run from 0 to 50: 1000 leads the list, 0
    // joins the ties at the bottom, and 25 falls between 20 and 30 and ties with no one.
    const Case cases[] = {
        {"own as scanned", std::nullopt, 10, -2, false},
        {"own climbs to the top", std::nullopt, 20, 1000, false},
        {"own falls to the bottom", "818", 30, 0, false},
        {"own not in the scan", std::nullopt, -1, 25, true},
        {"viewer of a closed company", "555", 40, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NuvPlayer own;
        if (c.scannedIndex >= 0) {
            const NuvPlayerRank& r = records[static_cast<std::size_t>(c.scannedIndex)];
            own.Id = r.Id;
            own.Name = r.Name;
            // Below -1 means "keep the scanned score": the first case has -2. The other scanned
            // cases replace it, as a local record that differs from the store would.
            own.Score = c.localScore >= -1 ? c.localScore : r.Score;
            // One point ahead of the scan in each scanned case, even "own as scanned", so the own
            // row has to be refreshed in the performance list too.
            own.ScoreNormalized = r.ScoreNormalized + 1;
            own.ScoreByLevel = r.ScoreByLevel;
            own.ScoreByTheme = r.ScoreByTheme;
            own.Position = r.Position;
        } else {
            own.Id = "me";
            own.Name = "Me";
            own.Score = c.localScore;
            own.Position = "Dev";
            own.ScoreByLevel["2"] = 2;
        }
        if (c.newTheme) {
            own.ScoreByTheme["ffffffff-0000-4111-8222-333344445555"] = 7;
        }
        own.CompanyNumber = c.company;
        const Ranking::Model fast = Ranking::Build(records, own, {});
        const Ranking::Model plain = PlainBuild(records, own, {});
        ExpectSameModel(fast, plain);
        EXPECT_EQ(fast.PerformancePlace(*own.Id), plain.PerformancePlace(*own.Id));
    }
}

TEST(RankingBuild, AModelThatAlreadyListsPlayersKeepsThemAndAddsTheScan) {
    const auto records = Records(200);
    NuvPlayer own;
    own.Id = "me";
    own.Score = 15;
    Ranking::Model start = Ranking::Model::Empty();
    start.GeneralRank.entries.push_back({"Earlier", "earlier", 25});
    // The row is put in directly and not through Add, so the total has to be set by hand to match.
    start.GeneralRank.total = 1;
    const Ranking::Model built = Ranking::Build(records, own, {}, start);

    // Begins from the same start as Build did, so the earlier row passes through both ways.
    Ranking::Model plain = start;
    const Ranking::Viewer viewer = Ranking::ViewerOf(own, {});
    for (const NuvPlayerRank& r : records) {
        if (auto admitted = Ranking::Admit(r)) {
            plain.Add(*admitted, viewer, {});
        }
    }
    plain.RefreshOwn(own, viewer);
    plain.Sort();
    ExpectSameModel(built, plain);
    // The comparison alone would also pass if both ways lost the earlier row. Places count from 1,
    // so a positive one proves that it is still listed.
    EXPECT_GT(built.GeneralRank.PlaceOf("earlier"), 0);
}
