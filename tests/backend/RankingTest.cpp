// The ranking model built from scanned player records, the ranking builder's one
// scan, and the score fields kept after each quiz.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "BackendFixture.h"
#include "backend/GetPlayerGeneralRank.h"
#include "backend/Ranking.h"
#include "backend/SendPlayerRankUpdate.h"
#include "engine/platform/Utf8.h"
#include "quiz/QuestionResult.h"

using NuvBackend::NuvPlayer;
using NuvBackend::NuvPlayerRank;

namespace {

// Real UUID forms, since other theme keys are left out of the model.
const std::string T1 = "dc373310-5dac-53f8-89c2-acd236d31d66";
const std::string T2 = "e8a72084-d330-53c9-9305-63e8167c6993";

// A scanned record with no company and the position "Dev" unless given. That makes it visible to
// each viewer and part of the "Dev" list, so a test names only what it varies.
NuvPlayerRank Rec(const std::string& id, std::int32_t score, std::int32_t normalized,
                  NuvBackend::Text company = std::nullopt, NuvBackend::Text position = "Dev") {
    NuvPlayerRank r;
    r.Id = id;
    r.Name = "Name " + id;
    r.Score = score;
    r.ScoreNormalized = normalized;
    r.CompanyNumber = std::move(company);
    r.Position = std::move(position);
    return r;
}

// The logged-in player, whose scores are left unset and rank as 0 points until a test sets them.
NuvPlayer Own(const std::string& id, NuvBackend::Text company, NuvBackend::Text position) {
    NuvPlayer p;
    p.Id = id;
    p.Name = "Me";
    p.CompanyNumber = std::move(company);
    p.Position = std::move(position);
    return p;
}

// The ids in list order, so one comparison checks who is in the list, the order and that nobody is
// there twice.
std::vector<std::string> Ids(const Ranking::Subgroup& s) {
    std::vector<std::string> ids;
    for (const auto& e : s.entries) {
        ids.emplace_back(e.id);
    }
    return ids;
}

}  // namespace

TEST(RankingModel, TheCompanyRuleDecidesWhoIsSeen) {
    const std::vector<NuvPlayerRank> records = {Rec("a", 10, 1, "818"), Rec("b", 20, 2, "123"),
                                                Rec("c", 30, 3, std::nullopt)};
    struct Case {
        NuvBackend::Text company;
        std::vector<std::string> seen;
    };
    // By default "818" is the company whose players are hidden from viewers of another one: the
    // viewer of "123" does not get "a". Viewers of "818", and those with no company or an empty
    // one, see everybody.
    for (const Case& c :
         {Case{"123", {"me", "c", "b"}}, Case{"818", {"me", "c", "b", "a"}},
          Case{std::nullopt, {"me", "c", "b", "a"}}, Case{"", {"me", "c", "b", "a"}}}) {
        NuvPlayer own = Own("me", c.company, "Dev");
        // 40 is above the other scores, so the viewer leads each expected list.
        own.Score = 40;
        const auto m = Ranking::Build(records, own, {});
        EXPECT_EQ(Ids(m.GeneralRank), c.seen) << c.company.value_or("(none)");
    }
    // Both values are settings.
    Ranking::Rules rules{"123", "Dev"};
    // With "123" as the setting the rule turns round: the viewer of "555" no longer sees "b" but
    // does see "a" of "818".
    const auto m = Ranking::Build(records, Own("me", "555", "Dev"), rules);
    EXPECT_EQ(m.GeneralRank.Find("b"), nullptr);
    EXPECT_NE(m.GeneralRank.Find("a"), nullptr);
}

TEST(RankingModel, PositionsLevelsAndThemes) {
    auto a = Rec("a", 10, 5, std::nullopt, "Dev");
    // Level "9" has the most points here but is not one of the game's levels, so it must not
    // create a list.
    a.ScoreByLevel = {{"0", 7}, {"9", 100}};
    a.ScoreByTheme = {{T1, 4}};
    auto b = Rec("b", 20, 6, std::nullopt, std::nullopt);
    // Gives "b" 8 points in the first theme against 4 for "a", so "b" has to come first although
    // "a" is the first record.
    b.ScoreByTheme = {{T2, 9}, {T1, 8}};
    auto c = Rec("c", 30, 7, std::nullopt, "Caixa");
    // A player without a position is ranked against "Dev"; a record without one
    // is in no position ranking.
    const auto m = Ranking::Build({a, b, c}, Own("me", std::nullopt, std::nullopt), {});
    // The viewer is not listed either: "Dev" is only the list to look at when the player has no
    // position of their own.
    EXPECT_EQ(Ids(m.PositionRank), (std::vector<std::string>{"a"}));
    ASSERT_NE(m.LevelRanks.Find("0"), nullptr);
    EXPECT_EQ(Ids(*m.LevelRanks.Find("0")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(m.LevelRanks.Find("9"), nullptr);  // no such level: nothing added
    ASSERT_EQ(m.ThemeRanks.subgroups.size(), 2u);
    EXPECT_EQ(Ids(*m.ThemeRanks.Find(T1)), (std::vector<std::string>{"b", "a"}));
    // Records carry just the theme's id, so the list has no name yet.
    EXPECT_TRUE(m.ThemeRanks.Find(T2)->name.empty());
}

TEST(RankingModel, OrderAndPerformancePlace) {
    // Equal points are ordered by id, so the same records always give one order.
    const std::vector<NuvPlayerRank> records = {Rec("d", 5, 50), Rec("b", 5, 50), Rec("c", 9, 0),
                                                Rec("a", 5, 70)};
    // The viewer is one of the records with the same points, so the lists keep four entries.
    NuvPlayer own = Own("b", std::nullopt, "Dev");
    own.Score = 5;
    own.ScoreNormalized = 50;
    auto m = Ranking::Build(records, own, {});
    EXPECT_EQ(Ids(m.GeneralRank), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_EQ(Ids(m.PerformanceRank), (std::vector<std::string>{"a", "b", "d", "c"}));
    // Ahead of "b" is only "a" with 70. "d" has the same 50 but a later id.
    EXPECT_EQ(m.PerformancePlace("b"), 2);
    // Zero points are counted in the places but never placed.
    EXPECT_EQ(m.PerformancePlace("c"), -1);
    EXPECT_EQ(m.PerformancePlace("nobody"), -1);
}

TEST(RankingModel, OwnEntriesFollowTheLocalRecord) {
    // An older save of the same player: 5 points against 25 in the local record. "x" with 20 lies
    // between them, so "me" comes first only if the local values win.
    auto scanned = Rec("me", 5, 5);
    scanned.ScoreByLevel = {{"0", 5}};
    NuvPlayer own = Own("me", std::nullopt, "Dev");
    own.Score = 25;
    own.ScoreNormalized = 30;
    own.ScoreByLevel = {{"0", 25}, {"1", 0}};
    own.ScoreByTheme = {{T1, 25}};
    auto m = Ranking::Build({scanned, Rec("x", 20, 20)}, own, {});
    EXPECT_EQ(m.GeneralRank.entries.front().id, "me");
    EXPECT_EQ(m.GeneralRank.entries.front().points, 25);
    EXPECT_EQ(m.GeneralRank.entries.size(), 2u);  // updated, not added twice
    EXPECT_EQ(m.LevelRanks.Find("0")->entries.front().points, 25);
    EXPECT_EQ(m.ThemeRanks.Find(T1)->entries.front().points, 25);

    // A new player, not in the scan (no save yet), is listed where it belongs.
    auto fresh = Ranking::Build({Rec("x", 20, 20)}, own, {});
    EXPECT_EQ(Ids(fresh.GeneralRank), (std::vector<std::string>{"me", "x"}));
    // The local position puts the new player into the position list as well, not only the general
    // one.
    EXPECT_EQ(Ids(fresh.PositionRank), (std::vector<std::string>{"me", "x"}));
    EXPECT_EQ(fresh.PerformancePlace("me"), 1);
}

TEST(RankingModel, BadRecordsAreLeftOutWithOneLine) {
    // Created before the build so that it catches the build's warnings.
    engine::LogCapture log;
    auto noId = Rec("", 1, 1);
    noId.Id.reset();
    // A negative total drops the whole record. A negative theme or level value, as in the next
    // record, drops just that entry.
    auto negative = Rec("neg", -5, 1);
    auto badKeys = Rec("keys", 3, 3);
    badKeys.ScoreByTheme = {{"not-a-theme", 5}, {T1, -2}, {T2, 4}};
    badKeys.ScoreByLevel = {{"0", -1}, {"1", 2}};
    auto longName = Rec("long", 2, 2);
    longName.Name = std::string(500, 'x');
    // Chinese, Arabic and an emoji: a short name in any script must come through unchanged.
    auto script = Rec("script", 1, 1);
    script.Name = "\u5f20\u4f1f \u0645\u062d\u0645\u062f \U0001F600";
    const auto m = Ranking::Build({noId, negative, badKeys, longName, script, Rec("ok", 9, 9)},
                                  Own("me", std::nullopt, "Dev"), {});
    // Ordered by points 9, 3, 2, 1, and the viewer last with 0.
    EXPECT_EQ(Ids(m.GeneralRank), (std::vector<std::string>{"ok", "keys", "long", "script", "me"}));
    // The first theme had only the negative value, and a theme list exists only once it has an
    // entry.
    EXPECT_EQ(m.ThemeRanks.subgroups.size(), 1u);
    EXPECT_EQ(m.ThemeRanks.Find(T2)->entries.front().points, 4);
    // A level's list, unlike a theme's, is there even when empty.
    EXPECT_TRUE(m.LevelRanks.Find("0")->entries.empty());
    // One line each for the record without an id, the negative one and the one with bad keys,
    // however many keys it lost. Shortening a name is not reported.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "player record ? skipped"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "player record neg skipped"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "player record keys: left out"));
    const auto* shortened = m.GeneralRank.Find("long");
    ASSERT_NE(shortened, nullptr);
    EXPECT_LE(shortened->name.size(), Ranking::MAX_NAME_BYTES);
    EXPECT_EQ(m.GeneralRank.Find("script")->name, *script.Name);
    // A cut never splits a character.
    EXPECT_EQ(Ranking::ShortName(std::string(200, '\xC3') + ""), "?");
    std::string accents;
    // Each letter takes two bytes in UTF-8, C3 A9, so this is 200 bytes. A cut between the two
    // would leave a lone C3, which the check below reports.
    for (int i = 0; i < 100; ++i) {
        accents += "\u00e9";
    }
    EXPECT_FALSE(engine::FindInvalidUtf8(Ranking::ShortName(accents)).has_value());
}

TEST(RankingModel, SaturatingSums) {
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t a, b, sum;
    };
    // Overflow of a signed sum is undefined in C++, so the limit must be applied before the result
    // is narrowed. MAX and MIN together are in range and give -1, which shows that only real
    // overflow is clamped.
    for (const Case& c : {Case{1, 2, 3}, Case{MAX, 1, MAX}, Case{MAX - 1, MAX, MAX},
                          Case{MIN, -1, MIN}, Case{MAX, MIN, -1}}) {
        EXPECT_EQ(Ranking::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

// ---- the builder component over the facade ----

class RankBuilderTest : public BackendFixture {
protected:
    void SetUp() override {
        auto& o = world.CreateObject("Ranking");
        // Inactive until its fields are set, so that it starts with all of them in place.
        o.SetActive(false);
        builder = &o.AddComponent<GetPlayerGeneralRank>();
        builder->rankGeneral = &rankGeneral;
        builder->playerObj = &playerObj;
        builder->aws = &awsShellObj;
        builder->rankingLoader = &loader;
        builder->playerPreferences = &preferences;
        o.SetActive(true);
        object = &o;
    }
    // The fixture's variables go before its world: the builder lets go of them first.
    void TearDown() override { object->SetActive(false); }
    void Put(const NuvPlayer& p) {
        store->inner.PutItem("NUV_Players", NuvPlayer::Schema().ToItem(p));
    }
    // Preferences mark the player as saved, and only saved players are scanned.
    NuvPlayer Saved(const std::string& id, std::int32_t score, std::int32_t normalized) {
        NuvPlayer p = Own(id, std::nullopt, "Dev");
        p.Score = score;
        p.ScoreNormalized = normalized;
        p.Preferences = "saved";
        return p;
    }
    engine::SceneObject* object = nullptr;
    GetPlayerGeneralRank* builder = nullptr;
    // Starts at 7, a value the builder would not leave there, so a test can see it being reset.
    IntVar rankGeneral{7};
    IntPtrVar loader;
    StringVar preferences;
};

TEST_F(RankBuilderTest, OneScanBuildsTheModelAndPlacesThePlayer) {
    Put(Saved("x", 50, 50));
    Put(Saved("y", 10, 10));
    // With 99 points this player would be first in each list if the scan let it through.
    NuvPlayer unsaved = Saved("z", 99, 99);
    unsaved.Preferences.reset();  // never saved: not scanned
    Put(unsaved);
    // Reset when the builder was activated, before there is a player. -1 stands for no place and a
    // loader of 0 for no model.
    EXPECT_EQ(rankGeneral.Value(), -1);
    EXPECT_EQ(loader.Value(), 0);
    auto me = std::make_shared<NuvPlayer>(Saved("me", 20, 20));
    playerObj = me;
    Seconds(2);
    ASSERT_NE(loader.Value(), 0);
    const auto model = loader.Get<Ranking::Model>();
    EXPECT_EQ(Ids(model->GeneralRank), (std::vector<std::string>{"x", "me", "y"}));
    // Second of the three normalized scores: 50, 20, 10.
    EXPECT_EQ(rankGeneral.Value(), 2);
    EXPECT_EQ(store->scans.load(), 1);

    // A save moves the player's own entries; a later scan result changes nothing.
    me->ScoreNormalized = 80;
    preferences = "next";
    EXPECT_EQ(model->PerformanceRank.entries.front().id, "me");
    EXPECT_EQ(rankGeneral.Value(), 1);
    // An empty result after the model exists must not replace it, so the three entries stay.
    builder->PlayersScores({});
    EXPECT_EQ(model->GeneralRank.entries.size(), 3u);
}

TEST_F(RankBuilderTest, WrongShapedScoresSkipTheRecordWithOneLineNamingIt) {
    using dynamo::AttributeValue;
    struct Case {
        const char* id;
        // Works on the stored attributes, because a typed player could not hold a text or an
        // oversized number as its score.
        std::function<void(dynamo::Item&)> change;
        bool ranked;
        const char* line;  // the one warning naming the record, or none
    };
    const Case cases[] = {
        {"ok", [](dynamo::Item&) {}, true, nullptr},
        {"typed", [](dynamo::Item& i) { i["Score"] = AttributeValue::String("lots"); }, false,
         "record \"typed\" skipped"},
        {"huge", [](dynamo::Item& i) { i["Score"] = AttributeValue::Number("99999999999"); }, false,
         "record \"huge\" skipped"},
        {"normalized",
         [](dynamo::Item& i) { i["ScoreNormalized"] = AttributeValue::Number("1e40"); }, false,
         "record \"normalized\" skipped"},
        {"level",
         [](dynamo::Item& i) {
             // One value of the wrong type inside the map costs the whole record. The "keys" case
             // below has good types and one unknown key, and loses only that key.
             i["ScoreByLevel"] = AttributeValue::MapOf({{"0", AttributeValue::String("x")}});
         },
         false, "record \"level\" skipped"},
        {"themes",
         [](dynamo::Item& i) { i["ScoreByTheme"] = AttributeValue::Number(std::int64_t{3}); },
         false, "record \"themes\" skipped"},
        // No score yet: a new player, ranked with 0.
        {"missing", [](dynamo::Item& i) { i.erase("Score"); }, true, nullptr},
        {"keys",
         [](dynamo::Item& i) {
             i["ScoreByTheme"] =
                 AttributeValue::MapOf({{"not-a-theme", AttributeValue::Number(std::int64_t{5})},
                                        {T1, AttributeValue::Number(std::int64_t{4})}});
         },
         true, "player record keys: left out ScoreByTheme[not-a-theme]"},
        {"long",
         [](dynamo::Item& i) { i["Name"] = AttributeValue::String(std::string(5000, 'n')); }, true,
         nullptr},
        {"script",
         [](dynamo::Item& i) {
             i["Name"] = AttributeValue::String("\u5f20\u4f1f \u0645\u062d\u0645\u062f \U0001F600");
         },
         true, nullptr},
    };
    std::size_t lines = 0;
    for (const Case& c : cases) {
        dynamo::Item item = NuvPlayer::Schema().ToItem(Saved(c.id, 10, 10));
        c.change(item);
        store->inner.PutItem("NUV_Players", item);
        // Counts the cases that expect a line. The total compared at the end then also catches a
        // warning from a case that expects none.
        lines += c.line ? 1 : 0;
    }
    playerObj = std::make_shared<NuvPlayer>(Saved("me", 20, 20));
    Seconds(2);
    ASSERT_NE(loader.Value(), 0);
    const auto model = loader.Get<Ranking::Model>();
    for (const Case& c : cases) {
        EXPECT_EQ(model->GeneralRank.Find(c.id) != nullptr, c.ranked) << c.id;
        if (c.line) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.line)) << c.id;
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), lines);
    EXPECT_EQ(model->GeneralRank.Find("missing")->points, 0);
    EXPECT_LE(model->GeneralRank.Find("long")->name.size(), Ranking::MAX_NAME_BYTES);
    // Only the "keys" record has this theme, and its valid entry is kept beside the one left out.
    EXPECT_EQ(model->ThemeRanks.Find(T1)->entries.size(), 1u);
}

TEST_F(RankBuilderTest, OneScanInFlightAndRetryOnlyAfterAFailure) {
    // Makes each scan of the player table fail until the set is cleared.
    store->failScans.insert("NUV_Players");
    playerObj = std::make_shared<NuvPlayer>(Saved("me", 1, 1));
    // The queue tries a failing scan five times, about a second apart; the builder
    // adds none of its own meanwhile.
    Seconds(3);
    // Three seconds in, the queue is still retrying, and the flag is what keeps the builder from
    // asking for a second scan.
    EXPECT_TRUE(builder->scanInFlight());
    Seconds(4);
    // After seven seconds the five tries are used up. A sixth would mean that the builder had
    // scanned while the queue was busy.
    EXPECT_EQ(store->scans.load(), 5);
    EXPECT_FALSE(builder->scanInFlight());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the player scan failed"));
    store->failScans.clear();
    // Long enough for the builder's own retry, which succeeds on its first try and makes the sixth
    // scan.
    Seconds(7);
    EXPECT_EQ(store->scans.load(), 6);
    EXPECT_NE(loader.Value(), 0);
    // Once there is a model, no more scans follow, however long the session lasts.
    Seconds(10);
    EXPECT_EQ(store->scans.load(), 6);
}

// ---- the score fields after a quiz ----

namespace {

// An answered question with the given points. The theme may be absent or empty; the question's
// kind matters only in that it carries a theme.
Quiz::QuestionResultPtr Answer(float points, NuvBackend::Text theme) {
    auto r = std::make_shared<Quiz::QuestionResult>();
    r->Points = points;
    auto q = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    q->Theme = std::move(theme);
    r->Question = q;
    return r;
}

// Assigning the result to the quiz variable is what makes the component add up the scores.
std::shared_ptr<Quiz::QuizResult> Played(std::vector<Quiz::QuestionResultPtr> answers) {
    auto r = std::make_shared<Quiz::QuizResult>();
    r->QuestionResults = std::make_shared<Quiz::QuestionResultList>(std::move(answers));
    return r;
}

}  // namespace

class RankUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        // This fixture does without the backend one, so it sets the current world itself, before
        // an object is created in it.
        engine::World::SetCurrent(&world);
        auto& o = world.CreateObject("RankUpdate");
        o.SetActive(false);
        update = &o.AddComponent<SendPlayerRankUpdate>();
        update->onQuizResult = &quizResult;
        update->currentLevelIndex = &levelIndex;
        update->player = &player;
        update->points = &points;
        o.SetActive(true);
        // Set after activation: the component holds the address of the variable, not the player.
        // The record is shared, so tests read the new scores straight from it.
        player = record;
    }
    // Clears the global pointer before the world it points to is destroyed with the fixture.
    void TearDown() override { engine::World::SetCurrent(nullptr); }
    // The variables outlive the world, whose components let go of them at its end.
    QuizResultVar quizResult;
    // Points of a quiz go to level key "1" unless a test changes the index.
    IntVar levelIndex{1}, points;
    NuvPlayerObj player;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    SendPlayerRankUpdate* update = nullptr;
    std::shared_ptr<NuvPlayer> record = std::make_shared<NuvPlayer>();
};

TEST_F(RankUpdateTest, AQuizAddsToTheTotalTheLevelAndTheThemes) {
    record->Score = 100;
    record->ScoreByTheme = {{T1, 5}};
    // 10.9 counts as 10, so the first theme goes from 5 to 15. Zero points still create the second
    // theme's entry. The answer with an empty theme adds its 15 to the total and level only, and
    // the null answer is passed over. In all 25 are added, 100 to 125.
    quizResult = Played({Answer(10.9f, T1), Answer(0, T2), Answer(15, std::string()), nullptr});
    EXPECT_EQ(record->Score, 125);
    EXPECT_EQ(record->ScoreByTheme, (std::map<std::string, std::int32_t>{{T1, 15}, {T2, 0}}));
    EXPECT_EQ(record->ScoreByLevel,
              (std::map<std::string, std::int32_t>{{"0", 0}, {"1", 25}, {"2", 0}, {"3", 0}}));
    // The normalized score follows the points variable as it is, without adding to the old value.
    points = 300;
    EXPECT_EQ(record->ScoreNormalized, 300);
}

TEST_F(RankUpdateTest, LevelKeysAreCompletedWhicheverAreThere) {
    record->Score = 1;
    // Keys "1" and "3" are absent. The first is created with the quiz's 2 points, the other with
    // 0, and the two that exist keep their values.
    record->ScoreByLevel = {{"0", 3}, {"2", 4}};
    quizResult = Played({Answer(2, T1)});
    EXPECT_EQ(record->ScoreByLevel,
              (std::map<std::string, std::int32_t>{{"0", 3}, {"1", 2}, {"2", 4}, {"3", 0}}));
}

TEST_F(RankUpdateTest, TamperedTotalsSaturate) {
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    record->Score = MAX - 1;
    record->ScoreByLevel = {{"1", MAX}};
    record->ScoreByTheme = {{T1, MAX}};
    // 1e12 does not fit an int32, and converting such a float directly is undefined in C++, so it
    // has to be limited first. The second answer then adds 50 to totals already at the maximum.
    quizResult = Played({Answer(1e12f, T1), Answer(50, T1)});
    EXPECT_EQ(record->Score, MAX);
    EXPECT_EQ(record->ScoreByLevel["1"], MAX);
    EXPECT_EQ(record->ScoreByTheme[T1], MAX);
}

TEST_F(RankUpdateTest, AFirstScoreComesFromEveryLevel) {
    // Each level gets one area with one stage, so the level's points are just that stage's value.
    for (float p : {30.5f, 12.0f}) {
        auto level = std::make_shared<GameData::Level>();
        auto area = std::make_shared<GameData::Area>();
        auto stage = std::make_shared<GameData::Stage>();
        stage->Configure(1, 1, 1, false);
        // The fraction of 30.5 is there to show the rounding: the level must count 30, not 31.
        stage->CorrectEasy = p;
        area->stages.push_back(stage);
        level->areas.push_back(area);
        update->levels.push_back(level);
    }
    // The record has no score yet, so total and levels are taken from the levels' own points. The
    // quiz's 10 are not added to them, or the total would be 52 and level "1" 22. Only the theme,
    // which the levels do not provide, gets the 10.
    quizResult = Played({Answer(10, T1)});
    // Each level's points toward zero: 30 and 12, and the other keys at 0.
    EXPECT_EQ(record->Score, 42);
    EXPECT_EQ(record->ScoreByTheme[T1], 10);
    EXPECT_EQ(record->ScoreByLevel,
              (std::map<std::string, std::int32_t>{{"0", 30}, {"1", 12}, {"2", 0}, {"3", 0}}));
}
