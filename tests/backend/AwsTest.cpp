// The backend service Aws over a controlled store: login, player saves in order, event records,
// statistics.
#include <cmath>

#include "BackendFixture.h"
#include "dynamo/JsonCodec.h"
#include "engine/platform/Guid.h"
#include "engine/platform/Settings.h"

using engine::LogLevel;
using NuvBackend::Aws;
using NuvBackend::NuvPlayer;
using NuvBackend::NuvRank;
using NuvBackend::NuvStats;

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class AwsTest : public BackendFixture {};

TEST_F(AwsTest, FacadePublishesItselfAndTheService) {
    EXPECT_EQ(awsObj.Value(), aws);
    ASSERT_TRUE(awsShellObj.Value());
    EXPECT_EQ(awsShellObj.Value().get(), shell);
}

// Walks one service object through refused, failed, inactive and good logins in turn, so each step
// also checks what the one before it left behind.
TEST_F(AwsTest, LoginChecksTheRegistrationExactly) {
    AddPlayer("111", "Abc-9");
    bool called = false;
    aws->AuthenticateAsync("111", "", [&](std::shared_ptr<NuvPlayer> p) {
        EXPECT_FALSE(p);
        called = true;
    });
    EXPECT_TRUE(called);  // at once, without asking the store
    EXPECT_EQ(store->gets.load(), 0);

    // Differs from the stored registration only in the case of its first letter, so the comparison
    // must be case-sensitive.
    EXPECT_FALSE(Login("111", "abc-9"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AuthenticateAsync(): Wrong password"));
    EXPECT_FALSE(Login("222", "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AuthenticateAsync(): No such user"));
    // A store that fails to answer must be told apart from a wrong password: the player is absent
    // in both cases, but the log names the server error.
    store->failGets = {"NUV_Players"};
    EXPECT_FALSE(Login("111", "Abc-9"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "AuthenticateAsync(): InternalServerError: the server broke"));
    store->failGets.clear();
    EXPECT_FALSE(aws->ConfirmAuthenticated());

    // The flag is still set from the failed read above. The next attempt reaches the store again
    // and is refused for its password, which must clear the flag, so it describes the latest
    // attempt only.
    EXPECT_TRUE(aws->lastAuthenticateServiceError);
    EXPECT_FALSE(Login("111", "abc-9"));
    EXPECT_FALSE(aws->lastAuthenticateServiceError);

    // An inactive player is told apart, but does not become the current player.
    NuvPlayer inactive;
    // Active is left at its default, and the record goes straight into the inner store. The login
    // hands this player back with Active false, while ConfirmAuthenticated stays false.
    inactive.Id = "333";
    inactive.Registration = "r";
    store->inner.PutItem("NUV_Players", NuvPlayer::Schema().ToItem(inactive));
    auto refused = Login("333", "r");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Active);
    EXPECT_FALSE(aws->ConfirmAuthenticated());

    auto player = Login("111", "Abc-9");
    ASSERT_TRUE(player);
    // Identity matters: callers change the player they were given, and later saves must see those
    // changes.
    EXPECT_EQ(player, aws->_Player);  // the same object
    EXPECT_TRUE(aws->ConfirmAuthenticated());
    EXPECT_TRUE(player->ScoreByTheme.empty());
    EXPECT_EQ(player->Rank, -1);

    // Set on the returned object without any save call of its own. It reaches the table with the
    // level saves, which shows that they write the whole player.
    player->OS = "Linux";
    aws->SaveLevelAsync(5, nullptr);
    Frames(2);
    // A lower level replaces the higher one: after 5 and then 2 the table holds 2, so a save does
    // not keep the maximum.
    aws->SaveLevelAsync(2, nullptr);
    Frames(2);
    const auto item = Stored("NUV_Players", "Id", "111");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->at("Level").Scalar(), "2");
    EXPECT_EQ(item->at("OS").Scalar(), "Linux");
    // Fields that were never filled are left out of the item instead of being stored as empty
    // values.
    EXPECT_FALSE(item->count("Preferences"));
    EXPECT_FALSE(item->count("AreasUnlocked"));
}

// Each save carries the whole player, so an older one landing last would put back an earlier level
// or drop the preferences. The final item must therefore show level 30 and "last" together.
TEST_F(AwsTest, WholePlayerSavesLandInTheOrderTheyWereMade) {
    AddPlayer("111", "r");
    ASSERT_TRUE(Login("111", "r"));
    for (int level = 1; level <= 30; ++level) {
        aws->SaveLevelAsync(level, nullptr);  // 30 saves in flight on several workers
    }
    aws->SavePreferencesAsync("last", nullptr);
    Frames(2);
    const auto item = Stored("NUV_Players", "Id", "111");
    EXPECT_EQ(item->at("Level").Scalar(), "30");
    EXPECT_EQ(item->at("Preferences").Scalar(), "last");
}

// Covers the two reasons a write is dropped without a call back, no player and an empty required
// text, and then the writes that do go through.
TEST_F(AwsTest, PlayerWritesNeedALoggedInPlayerAndTheirTexts) {
    int calls = 0;
    // Counts every call back whatever its outcome, so a count of 0 proves silence and not merely
    // the lack of a success.
    auto count = [&](const dynamo::Done&) { ++calls; };
    aws->SavePreferencesAsync("blob", count);
    aws->SaveLastSeenAsync("SP", "Campinas", count);
    aws->SaveActivityAsync("GAME_LOGGED", "x", count);
    aws->SaveAnswerAsync("t", "q", 1, "Easy", true, "SP", "X", 10, 5, 3.5, "a", count);
    Frames(3);
    EXPECT_EQ(calls, 0);  // no player: they never call back
    EXPECT_EQ(store->puts.load(), 0);

    AddPlayer("111", "r");
    ASSERT_TRUE(Login("111", "r"));
    // Now there is a player, but each call has one empty text: the preferences, the city, the
    // activity name, and the state of the time record.
    aws->SavePreferencesAsync("", count);
    aws->SaveLastSeenAsync("SP", "", count);
    aws->SaveActivityAsync("", "d", count);
    aws->SaveTimeAsync(30, true, "", "X", count);
    Frames(3);
    EXPECT_EQ(calls, 0);

    aws->SaveUnlockedAreaAsync("a1", count);
    Frames(2);
    EXPECT_EQ(calls, 1);
    const int putsBefore = store->puts.load();
    aws->SaveUnlockedAreaAsync("a1", count);
    // Checked before any frame runs: the first unlock made the count 1, and the repeated one
    // brings it to 2 inside the call itself.
    EXPECT_EQ(calls, 2);  // already there: done at once, no save
    Frames(2);
    EXPECT_EQ(store->puts.load(), putsBefore);
    EXPECT_EQ(Stored("NUV_Players", "Id", "111")->at("AreasUnlocked"),
              dynamo::AttributeValue::StringSet({"a1"}));

    aws->SaveLastSeenAsync("SP", "Campinas", count);
    aws->SavePreferencesAsync("blob", count);
    Frames(2);
    // Two call backs from the unlocks and one each from the last-seen and preferences saves make
    // 4.
    EXPECT_EQ(calls, 4);
    const auto item = Stored("NUV_Players", "Id", "111");
    EXPECT_EQ(item->at("City").Scalar(), "Campinas");
    EXPECT_EQ(item->at("Preferences").Scalar(), "blob");
    // Taken from the clock when the save is made, so only a lower bound can be checked.
    EXPECT_GT(std::stoll(item->at("LastSeen").Scalar()), 1600000000LL);
}

TEST_F(AwsTest, EventRecordsGetNewGuidsAndThePlayersBranch) {
    AddPlayer("111", "r");
    ASSERT_TRUE(Login("111", "r"));
    int ok = 0;
    // Adds 1 only for a success, so a total of 3 means that all three records were accepted.
    auto done = [&](const dynamo::Done& r) { ok += r.ok(); };
    aws->SaveAnswerAsync("AwsApi.Questions.CardsQuestion", "q1", 2, "Hard", true, "SP", "X", 30,
                         1700000000, 12.75, "1,3", done);
    aws->SaveActivityAsync("GAME_LOGGED", "details", done);
    aws->SaveTimeAsync(30, false, "SP", "X", done);
    Frames(2);
    EXPECT_EQ(ok, 3);
    for (const char* table : {"NUV_Answers", "NUV_Activity", "NUV_Time"}) {
        const auto items = store->inner.ScanAll({table, {}, true, std::nullopt, std::nullopt});
        ASSERT_EQ(items.size(), 1u) << table;
        const std::string id = items[0].at("Id").Scalar();
        // The text form of a version 4 GUID: 32 lower-case hexadecimal digits and 4 hyphens make
        // 36 characters. Index 14 follows two hyphenated groups (8 + 1 + 4 + 1) and holds the
        // version digit.
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4');
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
        EXPECT_EQ(items[0].at("PlayerId").Scalar(), "111");
        // None of the three calls passes a branch, so the value has to come from the logged-in
        // player.
        EXPECT_EQ(items[0].at("Branch").Scalar(), "Loja 1");
    }
    const auto answer =
        store->inner.ScanAll({"NUV_Answers", {}, true, std::nullopt, std::nullopt})[0];
    // The table has the flag as a number, so true reads back as "1".
    EXPECT_EQ(answer.at("IsCorrect").Scalar(), "1");
    EXPECT_EQ(answer.at("Timestamp").Scalar(), "1700000000");
    EXPECT_EQ(answer.at("TimeUsed").Scalar(), "12.75");
    EXPECT_EQ(answer.at("ChosenAnswer").Scalar(), "1,3");
    EXPECT_NE(engine::Guid::NewRandom().ToString(), engine::Guid::NewRandom().ToString());
}

// The time used is a number of seconds that is never negative; no choice, no attribute.
TEST_F(AwsTest, AnswerRecordsTimeUsedAndTheChoiceOnlyWhenThereIsOne) {
    AddPlayer("111", "r");
    ASSERT_TRUE(Login("111", "r"));
    const struct {
        double timeUsed;
        std::optional<std::string> chosen;
        const char* storedTime;
    } cases[] = {
        {40, std::nullopt, "40"},  // a time-out: the whole time, nothing chosen
        {0.25, "Sim", "0.25"},
        {-1.5, "b", "0"},
        {std::nan(""), "b", "0"},
    };
    for (const auto& c : cases) {
        // NewAnswer only builds the record, so the stored form can be checked through the schema
        // without waiting for the store. It needs the login above, because the record belongs to
        // the current player.
        const auto record = aws->NewAnswer("AwsApi.Questions.ObjectiveQuestion", "q1", 1, "Easy",
                                           false, "SP", "X", 0, 1700000000, c.timeUsed, c.chosen);
        ASSERT_TRUE(record);
        const auto item = NuvBackend::NuvAnswer::Schema().ToItem(*record);
        // Times that are negative or not a number both end as "0", while 40 and 0.25 keep their
        // shortest decimal form.
        EXPECT_EQ(item.at("TimeUsed").Scalar(), c.storedTime) << c.timeUsed;
        EXPECT_EQ(item.count("ChosenAnswer"), c.chosen ? 1u : 0u);
        if (c.chosen) {
            EXPECT_EQ(item.at("ChosenAnswer").Scalar(), *c.chosen);
        }
        // An older record without the two reads back without them.
        auto older = item;
        older.erase("TimeUsed");
        older.erase("ChosenAnswer");
        const auto read = NuvBackend::NuvAnswer::Schema().FromItem(older);
        EXPECT_FALSE(read.TimeUsed);
        EXPECT_FALSE(read.ChosenAnswer);
        // Writing the older record again must not invent attributes: an absent time stays absent
        // and does not turn into 0, which would read as an instant answer.
        EXPECT_EQ(NuvBackend::NuvAnswer::Schema().ToItem(read), older);
    }
}

// The "General" entry is a running sum by list position with a count of contributions. A player's
// own entry, when there is one, is subtracted before adding.
TEST_F(AwsTest, StatisticsAddByPosition) {
    auto player = std::make_shared<NuvPlayer>();
    player->Cpf = "c1";
    // No own entry: each contribution counts, twice the same values add twice.
    aws->SaveStats(player, std::vector<float>{1, 2});
    // The contribution has to be read and written before the next one is sent; the case of several
    // at once has its own test below.
    Frames(4);
    aws->SaveStats(player, std::vector<float>{1, 2});
    Frames(4);
    auto general = NuvStats::Schema().FromItem(*Stored("NUV_Stats", "id", "General"));
    EXPECT_EQ(general.values, (std::vector<float>{2, 4}));
    EXPECT_EQ(general.count, 2);

    // With an own entry only the difference is added, count unchanged; positions
    // past the stored values count as 0 and the stored list grows.
    NuvStats own;
    own.id = "c1";
    own.values = {0.5f};
    store->inner.PutItem("NUV_Stats", NuvStats::Schema().ToItem(own));
    // The own entry {0.5} counts as {0.5, 0, 0}, so the differences are {0.5, 2, 3}. Added to the
    // stored {2, 4}, taken as {2, 4, 0}, they give {2.5, 6, 3}.
    aws->SaveStats(player, std::vector<float>{1, 2, 3});
    Frames(4);
    general = NuvStats::Schema().FromItem(*Stored("NUV_Stats", "id", "General"));
    EXPECT_EQ(general.values, (std::vector<float>{2.5f, 6, 3}));
    EXPECT_EQ(general.count, 2);
    EXPECT_EQ(dynamo::EncodeItem(*Stored("NUV_Stats", "id", "c1")),
              R"({"SaveVersion":{"N":"0"},"count":{"N":"0"},"id":{"S":"c1"},)"
              R"("values":{"L":[{"N":"0.5"}]}})");  // read, never written

    // Without a player or without a list of values nothing is added, so the count stays at 2.
    aws->SaveStats(nullptr, std::vector<float>{1});
    aws->SaveStats(player, std::nullopt);
    Frames(4);
    EXPECT_EQ(NuvStats::Schema().FromItem(*Stored("NUV_Stats", "id", "General")).count, 2);
}

TEST_F(AwsTest, StatisticsSentTogetherAreAllCounted) {
    auto player = std::make_shared<NuvPlayer>();
    player->Cpf = "c1";
    // No frame runs between the three calls. If each added its 1 to the same old sum, the last
    // write would erase the others and leave a count of 1.
    for (int i = 0; i < 3; ++i) {
        aws->SaveStats(player, std::vector<float>{1});
    }
    Frames(12);
    const auto general = NuvStats::Schema().FromItem(*Stored("NUV_Stats", "id", "General"));
    EXPECT_EQ(general.count, 3);
    EXPECT_EQ(general.values, std::vector<float>{3});
}

// Two ways a contribution could be miscounted: a retry after a lost answer, which could add it
// twice, and a rival save, which could be overwritten.
TEST_F(AwsTest, AContributionCountsOnceAndNeverLosesAConcurrentOne) {
    auto player = std::make_shared<NuvPlayer>();
    player->Cpf = "c1";
    std::vector<bool> done;
    auto record = [&](const dynamo::Done& r) { done.push_back(r.ok()); };
    auto general = [&] {
        return NuvStats::Schema().FromItem(*Stored("NUV_Stats", "id", "General"));
    };

    // Its answer lost after the write: sent again, it is found and not added twice.
    store->answerLost = {"NUV_Stats"};
    aws->SaveStats(player, std::vector<float>{1}, "contribution-1", record);
    Frames(6);
    store->answerLost.clear();
    // The same contribution name as before is what lets the retry be recognised. It reports
    // success although it adds nothing, so the outcomes are false and then true with the count
    // still 1.
    aws->SaveStats(player, std::vector<float>{1}, "contribution-1", record);
    Frames(6);
    EXPECT_EQ(done, (std::vector<bool>{false, true}));
    EXPECT_EQ(general().count, 1);
    EXPECT_EQ(general().values, std::vector<float>{1});

    // Another device saves "General" between this one's read and write: this
    // write is refused, read again, and both contributions stay.
    std::atomic<bool> once{false};
    store->beforeConditionalPut = [&](const std::string& table) {
        // The table is tested first, so a write to another table does not use up the single
        // chance. The exchange lets the rival in once; otherwise every retry would be refused
        // again.
        if (table != "NUV_Stats" || once.exchange(true)) {
            return;
        }
        auto other = NuvStats::Schema().FromItem(*store->inner.GetItem(
            "NUV_Stats", {{"id", dynamo::AttributeValue::String("General")}}, true));
        other.values[0] += 10;
        other.count += 1;
        // The raised version makes the pending conditional write fail. Without it the write could
        // pass and wipe out the rival's 10.
        other.SaveVersion += 1;
        // Goes to the inner store directly, so the rival's save does not trigger this hook again.
        store->inner.PutItem("NUV_Stats", NuvStats::Schema().ToItem(other));
    };
    aws->SaveStats(player, std::vector<float>{1}, "contribution-2", record);
    Frames(10);
    EXPECT_TRUE(once.load());
    EXPECT_EQ(done.back(), true);
    EXPECT_EQ(general().count, 3);
    // The sum was 1, the rival made it 11, and the retry adds its own 1 to that for 12. The count
    // goes 1, 2, 3 in the same steps.
    EXPECT_EQ(general().values, std::vector<float>{12});
}

// With an own entry the count normally stays as it was, but here there is no "General" yet, and
// creating it must start the count at 1.
TEST_F(AwsTest, ANewGeneralEntryCountsOneEvenForAZeroContribution) {
    NuvStats own;
    own.id = "c1";
    own.values = {1, 1};
    store->inner.PutItem("NUV_Stats", NuvStats::Schema().ToItem(own));
    auto player = std::make_shared<NuvPlayer>();
    player->Cpf = "c1";
    aws->SaveStats(player, std::vector<float>{3, 1});
    Frames(4);
    const auto general = NuvStats::Schema().FromItem(*Stored("NUV_Stats", "id", "General"));
    EXPECT_EQ(general.count, 1);
    // The own {1, 1} taken from {3, 1} leaves {2, 0}; the position without any change is stored as
    // well.
    EXPECT_EQ(general.values, (std::vector<float>{2, 0}));
}

TEST_F(AwsTest, StatisticsFailuresAreLoggedAndGetStatsCallsBackOnlyWithAnEntry) {
    int called = 0;
    aws->GetStats("General", [&](std::shared_ptr<NuvStats>) { ++called; });
    Frames(2);
    // A missing entry is silent: the caller gets no null to handle, but must not wait for a call
    // back either.
    EXPECT_EQ(called, 0);
    store->failGets = {"NUV_Stats"};
    aws->GetStats("General", [&](std::shared_ptr<NuvStats>) { ++called; });
    auto player = std::make_shared<NuvPlayer>();
    player->Cpf = "c1";
    aws->SaveStats(player, std::vector<float>{1});
    Frames(3);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[GetStats] InternalServerError: the server broke"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveStats] InternalServerError: the server broke"));
    // Reads work again and only writes fail, so the error now comes from the saving step and
    // carries its own message.
    store->failGets.clear();
    store->failPuts = {"NUV_Stats"};
    aws->SaveStats(player, std::vector<float>{1});
    Frames(4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save stats save Error: "));
}

// Position 1 belongs to the lowest score: b with 10 is first, c with 20 second and a with 30
// third.
TEST_F(AwsTest, RanksOrderFromLowestScore) {
    NuvRank rank;
    rank.Id = "g";
    rank.Players = {{"a", 30}, {"b", 10}, {"c", 20}};
    store->inner.PutItem("NUV_Rank", NuvRank::Schema().ToItem(rank));
    std::map<std::string, int> positions;
    for (const char* p : {"a", "b", "c", "x"}) {
        // The name is captured by value because the answers arrive during the later frames, when
        // the loop has already moved on.
        aws->GetRank(p, "g", [&positions, p](int pos) { positions[p] = pos; });
    }
    aws->GetRank("a", "missing", [&](int pos) { positions["missing"] = pos; });
    aws->GetRank("", "g", [&](int pos) { positions["empty"] = pos; });
    Frames(2);
    // A player unknown to an existing rank gets -1, whereas a rank that does not exist, or an
    // empty player name, gives 1.
    EXPECT_EQ(positions,
              (std::map<std::string, int>{
                  {"a", 3}, {"b", 1}, {"c", 2}, {"x", -1}, {"missing", 1}, {"empty", 1}}));

    std::shared_ptr<NuvRank> loaded;
    // Nothing is stored under this name, so the load supplies a fresh rank with the Id filled in,
    // and the service keeps that same object in ranks.
    aws->LoadRank("new", [&](std::shared_ptr<NuvRank> r) { loaded = r; });
    Frames(2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Id, "new");
    EXPECT_EQ(aws->ranks.at("new"), loaded);
}

// The call back tells whether the rank could be loaded and the score entered, not whether it
// reached the table; a failed write shows only in the log.
TEST_F(AwsTest, SaveRankReportsTrueEvenWhenTheSaveFails) {
    std::vector<bool> results;
    aws->SaveRankAsync(40, "p1", "g", [&](bool ok) { results.push_back(ok); });
    Frames(3);
    EXPECT_EQ(
        Stored("NUV_Rank", "id", "g")->at("Players"),
        dynamo::AttributeValue::MapOf({{"p1", dynamo::AttributeValue::Number(std::int64_t{40})}}));
    store->failPuts = {"NUV_Rank"};
    aws->SaveRankAsync(50, "p2", "g", [&](bool ok) { results.push_back(ok); });
    Frames(3);
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[SaveRankAsync] InternalServerError: the server broke"));
    // The rank in memory holds p1 and p2 even though the write with p2 was refused.
    EXPECT_EQ(aws->ranks.at("g")->Players.size(), 2u);
    store->failGets = {"NUV_Rank"};
    // The rank is already in memory, yet a failing read still makes the call report false, so the
    // save depends on a new load.
    aws->SaveRankAsync(1, "p", "g", [&](bool ok) { results.push_back(ok); });
    // Refused for its empty player name; it reports false too, unlike the player writes, which
    // stay silent.
    aws->SaveRankAsync(1, "", "g", [&](bool ok) { results.push_back(ok); });
    Frames(2);
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Save(Load)RankAsync] InternalServerError"));
}

TEST_F(AwsTest, GenericLoadsAndScansReportTheirOutcome) {
    AddPlayer("111", "r");
    std::vector<Aws::LoadResult> outcomes;
    auto onLoad = [&](std::shared_ptr<NuvPlayer>, Aws::LoadResult r) { outcomes.push_back(r); };
    aws->BasicLoad<NuvPlayer>("111", onLoad);
    Frames(2);  // loads of different items may answer in any order
    aws->BasicLoad<NuvPlayer>("999", onLoad);
    Frames(2);
    store->failGets = {"NUV_Players"};
    aws->BasicLoad<NuvPlayer>("111", onLoad);
    Frames(2);
    EXPECT_EQ(outcomes,
              (std::vector<Aws::LoadResult>{Aws::LoadResult::Done, Aws::LoadResult::NoEntry,
                                            Aws::LoadResult::Error}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BasicLoad() result"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BasicLoad(): InternalServerError"));

    store->inner.PutItem("NUV_Areas",
                         {{"Id", dynamo::AttributeValue::String("a1")},
                          {"Name", dynamo::AttributeValue::String("Área")},
                          {"End", dynamo::AttributeValue::Number(std::int64_t{4000000000})}});
    std::optional<std::vector<NuvBackend::NuvArea>> areas;
    aws->GetAreasAsync([&](auto list) { areas = std::move(list); });
    Frames(2);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    // 4000000000 is above 2147483647, the most a signed 32-bit number can hold, so the field has
    // to be wider than that to come back unchanged.
    EXPECT_EQ((*areas)[0].End, 4000000000);

    bool called = false;
    aws->BasicScan<NuvBackend::NuvCampaigns>("", [&](auto) { called = true; });
    Frames(2);
    EXPECT_FALSE(called);  // no table name: no call back
    store->failScans = {"NUV_Campaigns"};
    // A failed scan does call back, with no list at all, so the caller can tell a failure from an
    // empty table. The lambda sets the flag only in that case.
    aws->BasicScan<NuvBackend::NuvCampaigns>([&](auto list) { called = !list.has_value(); },
                                             std::nullopt);
    Frames(2);
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Scan Remaining NuvBackend.NuvCampaigns] InternalServerError"));
}

TEST(AwsConnection, ComesFromTheGameSettings) {
    const std::vector<engine::SettingDef> schema = {
        {"region", "AWS_REGION", engine::SettingType::String, false, "us-east-1", ""},
        {"endpoint", "AWS_ENDPOINT_URL_DYNAMODB", engine::SettingType::String, false, std::nullopt,
         ""},
        {"accessKeyId", "AWS_ACCESS_KEY_ID", engine::SettingType::String, false, std::nullopt, ""},
        {"secretAccessKey", "AWS_SECRET_ACCESS_KEY", engine::SettingType::String, true,
         std::nullopt, ""},
    };
    auto none = engine::Settings::Load(schema, std::nullopt, false, {});
    // With nothing configured only the region has a value, its default, and that alone must not
    // switch the game over to DynamoDB.
    EXPECT_FALSE(NuvBackend::AwsConnectionFromSettings(none, {}).useDynamoDB);
    auto remote = engine::Settings::Load(schema, std::nullopt, false,
                                         {{"AWS_ENDPOINT_URL_DYNAMODB", "http://127.0.0.1:8000"},
                                          {"AWS_REGION", "sa-east-1"},
                                          {"AWS_ACCESS_KEY_ID", "AKID"},
                                          {"AWS_SECRET_ACCESS_KEY", "s3cret"}});
    const auto c = NuvBackend::AwsConnectionFromSettings(remote, {});
    EXPECT_TRUE(c.useDynamoDB);
    EXPECT_EQ(c.dynamo.endpoint, "http://127.0.0.1:8000");
    // The configured region wins over the schema's default, us-east-1.
    EXPECT_EQ(c.dynamo.region, "sa-east-1");
    EXPECT_EQ(c.dynamo.secretAccessKey, "s3cret");
}

TEST(AwsConnection, AStoreThatCannotOpenFailsEveryCallAndSaysWhy) {
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    NuvBackend::AwsConnection connection;
    // The parent folders do not exist, so the embedded store cannot create its file there.
    connection.storePath = "/nonexistent-folder/for/sure/tables.db";
    NuvBackend::Aws aws(world.CreateObject("B"), connection);
    // Logged while the service is being constructed, before any call is made; construction itself
    // still completes.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not open the table store: "));
    bool called = false;
    aws.AuthenticateAsync("1", "r", [&](std::shared_ptr<NuvPlayer> p) {
        EXPECT_FALSE(p);
        called = true;
    });
    // Waiting for the workers before each frame makes the result independent of their speed: the
    // store work is finished by then, and the frames hand its outcome to the call back.
    for (int i = 0; i < 3; ++i) {
        aws.DynamoContext().executor()->WaitIdle();
        world.Frame();
    }
    // The caller still gets its answer, a null player, so a login screen is not left waiting when
    // there is no store.
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AuthenticateAsync(): StoreUnavailable: "));
}
