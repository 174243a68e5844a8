// The reporters of the facade: login, screens, answers, statistics and the save as they reach the
// store.
#include <gtest/gtest.h>

#include <set>

#include "BackendFixture.h"
#include "backend/ReportersWiring.h"
#include "backend/StoreEventManager.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Input.h"
#include "gamedata/PlayerSave.h"
#include "tests/support/QuizSide.h"

namespace {

using Pairs = std::multiset<std::pair<std::string, std::string>>;

// Each test plays the game's part: it writes the variables and events the reporters were wired to,
// lets frames pass, then reads the tables or variables that should have changed. The constructor
// wires everything while the object is inactive and then activates it; the destructor drains the
// requests and deactivates again.
class Reporters : public BackendFixture {
protected:
    // The clock and the wrapped report follower are put in place between SetActive(false) and
    // SetActive(true), so the reporters are first activated with both already set.
    Reporters() {
        engine::Preferences::SetShared(std::make_unique<engine::Preferences>());
        quizEnd = ActivityTest::NewQuizResultVar();
        answers = ActivityTest::NewQuestionResultVar();
        auto& o = world.CreateObject("Reporters");
        reporters = &o;
        o.SetActive(false);
        auto r =
            NuvBackend::AddReporters(o,
                                     {&awsShellObj, &playerObj, &uiState, &quizInit, quizEnd.get(),
                                      answers.get(), &quizEndEvent, &engine::ui::Input::Touching},
                                     who, progress, statistics);
        helper = r.helper;
        // A fixed clock makes the text of the login record predictable: the tests compare it with
        // "09:05 18/12/26".
        helper->utcNow = [] {
            return std::chrono::system_clock::time_point{} +
                   std::chrono::seconds(1797584700);  // 2026-12-18 09:05 UTC
        };
        answer = r.answers;
        statsSender = r.stats;
        timeReporter = r.time;
        // The capture copies the old follower before the assignment replaces it, so the wrapper
        // calls the original and not itself. Without that call the GAME_LOGGED record would be
        // lost in every test.
        followers = r.followers;
        // The game's report of a login, noted for the order test.
        followers->reportActivity =
            PlayerFollowers::Follower([report = followers->reportActivity, this](const auto& p) {
                order += "report ";
                report(p);
            });
        o.SetActive(true);
        // Input state is static and outlives a test, so a touch fed by an earlier one must not
        // count as activity here.
        engine::ui::Input::Reset();
    }
    ~Reporters() override {
        // Let every request in flight finish while its queue still exists.
        Frames(20);
        aws->DynamoContext().executor()->WaitIdle();
        // The variables go before the world does: leave them now.
        reporters->SetActive(false);
        // Set by just one test, the one that creates a save object; null in the others.
        if (saveObject)
            saveObject->SetActive(false);
        engine::Preferences::SetShared(nullptr);
    }

    // The queues send one call at a time: give them time to drain.
    std::vector<dynamo::Item> All(const std::string& table) {
        // Twelve frames pass before the scan. Some tests call this for the wait alone and drop the
        // result.
        Frames(12);
        return store->inner.ScanAll({table, {}, true, std::nullopt, std::nullopt});
    }
    // A multiset ignores the order of the rows but counts duplicates, so a report sent twice fails
    // the comparison as surely as a missing one.
    Pairs Activities() {
        Pairs out;
        for (const auto& item : All("NUV_Activity")) {
            out.insert({item.at("Action").Scalar(), item.at("Details").Scalar()});
        }
        return out;
    }
    void LogIn() {
        // A test that needs its own totals stores the General row before calling this, and the row
        // is then left alone.
        if (!Stored("NUV_Stats", "id", "General")) {
            // The facade never answers a statistics request for a missing entry, which
            // holds up the player queue; a provisioned table always has it.
            NuvBackend::NuvStats general;
            general.id = "General";
            store->inner.PutItem("NUV_Stats", NuvBackend::NuvStats::Schema().ToItem(general));
        }
        AddPlayer("111", "r");
        const auto player = Login("111", "r");
        // A failed ASSERT in a helper returns from the helper, not from the test that called it.
        ASSERT_TRUE(player);
        playerObj = player;  // as the login screen publishes it
    }

    // The wiring receives these by reference. As members of the derived class they are destroyed
    // before the fixture base, which is why the destructor deactivates the reporters first.
    GameData::PlayerChannels who;
    GameData::ProgressChannels progress;
    GameData::StatisticsChannels statistics;
    IntVar uiState;
    Callback quizInit, quizEndEvent;
    std::shared_ptr<QuizResultVar> quizEnd;
    std::shared_ptr<QuestionResultVar> answers;
    // Not owned here: these point at what AddReporters created and are filled in by the
    // constructor.
    AWSHelper* helper = nullptr;
    AWSQuestionResult* answer = nullptr;
    AWSSendPlayerStats* statsSender = nullptr;
    AWSStatistics* timeReporter = nullptr;
    PlayerFollowers* followers = nullptr;
    // The followers append their word as they run, so the finished string shows their sequence.
    std::string order;
    engine::SceneObject* reporters = nullptr;
    engine::SceneObject* saveObject = nullptr;
};

TEST_F(Reporters, LoginAndLastSeen) {
    LogIn();
    EXPECT_EQ(Activities(), (Pairs{{"GAME_LOGGED", "09:05 18/12/26"}}));
    EXPECT_EQ(helper->lastSeenState, AWSHelper::State::Idle);  // no place yet
    who.stateName = std::string("SP");
    Frames(2);
    // A state without a city is not yet a place, so nothing is sent.
    EXPECT_EQ(helper->lastSeenState, AWSHelper::State::Idle);
    who.cityName = std::string("Campinas");
    // The request starts inside the assignment itself, with no frame in between.
    EXPECT_EQ(helper->lastSeenState, AWSHelper::State::Processing);
    Frames(3);
    EXPECT_EQ(helper->lastSeenState, AWSHelper::State::Done);
    const auto player = Stored("NUV_Players", "Id", "111");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->at("City").Scalar(), "Campinas");
    // The write count is taken after the first send; a second city must leave it unchanged, even
    // though the value differs.
    const int puts = store->puts;
    who.cityName = std::string("Santos");
    Frames(3);
    EXPECT_EQ(store->puts, puts);  // sent once per run
}

TEST_F(Reporters, ScreensLevelAvatarAndQuiz) {
    LogIn();
    // Called for its wait: the login record leaves the queue before the screen changes add theirs.
    All("NUV_Activity");
    uiState = 3;
    uiState = 1;  // Login: nothing
    uiState = 15;
    // A screen number without a name is reported as the number itself, "42".
    uiState = 42;
    // The index counts from zero and the stored level from one, so 0 is written as "1".
    progress.maxLevel = 0;
    Frames(12);
    EXPECT_EQ(Stored("NUV_Players", "Id", "111")->at("Level").Scalar(), "1");
    progress.maxLevel = 0;
    who.avatarConfiguration = std::string("{\"nickname\":\"A\"}");
    EXPECT_EQ(engine::Preferences::Shared().GetString("AVConfig"), "{\"nickname\":\"A\"}");
    who.avatarConfiguration = std::string("{\"nickname\":\"A\"}");  // the same: nothing
    auto north = std::make_shared<GameData::Area>();
    north->name = "North";
    progress.area = north;
    // Both indexes are zero-based and reported one higher: level 1 and stage 2 become "Level 2,
    // North, Stage 3."
    progress.levelIndex = 1;
    progress.stageIndex = 2;
    quizInit.Rise();
    ActivityTest::EndQuiz(*quizEnd, 0);  // no question results: nothing
    // The helper returns the details text it expects, and the row must match it exactly. The
    // search for the percentage at the end pins one part of that text independently.
    const std::string ended = ActivityTest::EndQuiz(*quizEnd, 2);
    EXPECT_EQ(Activities(), (Pairs{{"GAME_LOGGED", "09:05 18/12/26"},
                                   {"ENTER_MENU", "Status"},
                                   {"ENTER_MENU", "Ranking"},
                                   {"ENTER_MENU", "42"},
                                   {"CONFIG_AVATAR", "{\"nickname\":\"A\"}"},
                                   {"INIT_QUIZ", "Level 2, North, Stage 3."},
                                   {"ENDED_QUIZ", ended}}));
    EXPECT_NE(ended.find("\"percentage\":1.00"), std::string::npos) << ended;
}

TEST_F(Reporters, SaveBlobGoesOutAsPreferences) {
    LogIn();
    // The text reaches the player's record unchanged, prefix included.
    who.preferences = std::string("b64:FgAAAA==");
    Frames(12);
    EXPECT_EQ(Stored("NUV_Players", "Id", "111")->at("Preferences").Scalar(), "b64:FgAAAA==");
}

TEST_F(Reporters, AnswersAWholeFrameLater) {
    LogIn();
    // The place is set before the answers because each answer row carries the city.
    who.stateName = std::string("SP");
    who.cityName = std::string("Campinas");
    ActivityTest::Answer(*answers, "q1", 7.9f, true);
    ActivityTest::Answer(*answers, "q2", -2.5f, false);
    const auto items = All("NUV_Answers");
    ASSERT_EQ(items.size(), 2u);
    // Keyed by question, so the checks do not depend on the order in which the scan returns the
    // rows.
    std::map<std::string, dynamo::Item> byId;
    for (const auto& i : items)
        byId[i.at("QuestionId").Scalar()] = i;
    // Scores lose their fraction towards zero: 7.9 is stored as 7, and -2.5 below as -2, where
    // rounding down would give -3.
    EXPECT_EQ(byId["q1"].at("Score").Scalar(), "7");
    EXPECT_EQ(byId["q1"].at("IsCorrect").Scalar(), "1");
    EXPECT_EQ(byId["q1"].at("QuestionType").Scalar(), "AwsApi.Questions.BooleanQuestion");
    EXPECT_EQ(byId["q1"].at("QuestionDifficulty").Scalar(), "Hard");
    EXPECT_EQ(byId["q1"].at("QuestionLevel").Scalar(), "2");
    EXPECT_EQ(byId["q1"].at("City").Scalar(), "Campinas");
    EXPECT_EQ(byId["q1"].at("TimeUsed").Scalar(), "8.25");
    EXPECT_EQ(byId["q1"].at("ChosenAnswer").Scalar(), "true");
    EXPECT_EQ(byId["q2"].at("Score").Scalar(), "-2");
    EXPECT_EQ(byId["q2"].at("IsCorrect").Scalar(), "0");
    // Timed out: the whole time, nothing chosen.
    EXPECT_EQ(byId["q2"].at("TimeUsed").Scalar(), "12.25");
    // With no choice made the attribute is left out of the row, not stored empty.
    EXPECT_EQ(byId["q2"].count("ChosenAnswer"), 0u);
}

// Scoring runs after the answer is announced; the record sent a frame later has it.
TEST_F(Reporters, AnswerCarriesThePointsScoredAfterTheAnnouncement) {
    LogIn();
    ActivityTest::AnswerScoredAfterwards(*answers, "q3", 20.0f);
    const auto items = All("NUV_Answers");
    // No state or city was set in this test and the answer is still sent, whereas a time record
    // waits for a place.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].at("Score").Scalar(), "20");
}

TEST_F(Reporters, StatisticsOutAndAveragesIn) {
    // An old cached average, set before the login so that the test can see it replaced by the
    // fetched one.
    engine::Preferences::Shared().SetFloat("SG1", 0.25f);
    NuvBackend::NuvStats general;
    general.id = "General";
    // Sums over four contributions: 8 / 4 = 2.0 and 2 / 4 = 0.5. The third average has no sum in
    // the row and must read 0.
    general.values = {8, 2};
    general.count = 4;
    store->inner.PutItem("NUV_Stats", NuvBackend::NuvStats::Schema().ToItem(general));
    LogIn();
    EXPECT_EQ(engine::Preferences::Shared().GetInt("DOY", -1) > 0, true);
    Frames(3);
    EXPECT_FLOAT_EQ(statistics.general[0].Value(), 2.0f);
    EXPECT_FLOAT_EQ(statistics.general[1].Value(), 0.5f);
    EXPECT_FLOAT_EQ(statistics.general[2].Value(), 0.0f);
    // The average at index 1 is also kept in the preferences, replacing the 0.25 set above.
    EXPECT_FLOAT_EQ(engine::Preferences::Shared().GetFloat("SG1"), 0.5f);
    statistics.correctRelative = 1.0f;
    statistics.relativeTime = 3.0f;
    // The end of a quiz adds this player's figures to the shared row as one more contribution,
    // taking the count from 4 to 5.
    quizEndEvent.Rise();
    Frames(3);
    const auto stats = Stored("NUV_Stats", "id", "General");
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->at("count").Scalar(), "5");
}

TEST_F(Reporters, TimeRecordsEveryThirtySeconds) {
    LogIn();
    // One second more than the period, so the first interval has certainly elapsed.
    Seconds(31);
    EXPECT_TRUE(All("NUV_Time").empty());  // no place yet: the flag carries over
    EXPECT_TRUE(timeReporter->active);
    who.stateName = std::string("SP");
    who.cityName = std::string("Campinas");
    Seconds(30);
    auto records = All("NUV_Time");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("IsActive").Scalar(), "1");
    // The skipped interval is not added on: the record covers 30 seconds, not 61, though its
    // active flag comes from the earlier interval.
    EXPECT_EQ(records[0].at("Timespan").Scalar(), "30");
    Seconds(30);  // no touch
    engine::render::InputEvent down;
    down.kind = engine::render::InputEvent::Kind::PointerDown;
    engine::ui::Input::Feed(down);
    // The touch has to be present during a frame for the reporter to notice it; the rest of the
    // interval then passes without another.
    Frame();
    engine::ui::Input::BeginFrame();
    Seconds(30);
    std::multiset<std::string> flags;
    for (const auto& r : All("NUV_Time"))
        flags.insert(r.at("IsActive").Scalar());
    EXPECT_EQ(flags, (std::multiset<std::string>{"1", "0", "1"}));
}

// The save restore runs after the activity reports and before the quiz is prepared,
// so the configurator sees the restored stage.
TEST_F(Reporters, PlayerFollowersRunInTheirFixedOrder) {
    IntVar restoredStage;
    Callback loaded;
    auto& o = world.CreateObject("Save");
    // Remembered so that the destructor can deactivate it along with the reporters.
    saveObject = &o;
    auto& save = o.AddComponent<GameData::PlayerSave>();
    save.currentStageIndex = &restoredStage;
    save.onPlayerDataLoaded = &loaded;
    followers->restoreSave = PlayerFollowers::Follower([&](const auto& p) {
        order += "restore ";
        // A missing player and a player without preferences both load as an empty string.
        save.LoadPlayerData(p && p->Preferences ? *p->Preferences : std::string());
    });
    // Starts at a value no stage index has, so a follower that never ran cannot be mistaken for
    // stage 0.
    int stageSeen = -1;
    followers->prepareQuiz = PlayerFollowers::Follower([&](const auto&) {
        order += "quiz";
        // Read at the moment the quiz is prepared; had the restore run later, this would not yet
        // be 4.
        stageSeen = restoredStage.Value();
    });
    // A blob whose current stage index is 4.
    GameData::PlayerSave writer;
    IntVar four(4);
    writer.currentStageIndex = &four;
    StringVar out;
    writer.stringToSend = &out;
    writer.SavePlayerData();
    AddPlayer("111", "r");
    NuvBackend::NuvPlayer record;
    record.Id = "111";
    record.Preferences = out.Value();
    // Publishing the player runs the followers within the assignment, so the order can be checked
    // without a frame.
    playerObj = std::make_shared<NuvBackend::NuvPlayer>(record);
    EXPECT_EQ(order, "report restore quiz");
    EXPECT_EQ(stageSeen, 4);
}

}  // namespace

namespace {

// The campaign manager's own section fits the save blob.
TEST_F(Reporters, CampaignManagerSectionRoundTrips) {
    auto& o = world.CreateObject("Campaigns");
    auto& manager = o.AddComponent<StoreEventManager>();
    auto ev = std::make_shared<GameData::StoreEvent>();
    ev->eventScheduredID = 7;
    ev->completed = true;
    ev->startDate = GameData::LocalDateTime::FromTicks(1234);
    ev->endDate = GameData::LocalDateTime::FromTicks(5678);
    manager.events = {ev};
    GameData::SaveSectionOf<StoreEventManager> section(manager);
    GameData::ByteForm::Bytes bytes;
    // Numbers are written lowest byte first: 1234 is 0x04D2, hence D2 04 and six zeros, and 5678
    // is 0x162E, hence 2E 16. Two bytes of count, one of id, one flag, two dates of eight and one
    // for the empty area make 21.
    section.ToByteArray(bytes);
    // Count, id, completed, the two dates' ticks, an empty area.
    const GameData::ByteForm::Bytes expected = {1, 0,    7,    1, 0xD2, 0x04, 0, 0, 0, 0, 0,
                                                0, 0x2E, 0x16, 0, 0,    0,    0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    // Emptied so that the event found afterwards can only have come from the bytes.
    manager.events.clear();
    std::size_t pos = 0;
    ASSERT_TRUE(section.FromByteArray(bytes, pos));
    EXPECT_EQ(pos, bytes.size());
    ASSERT_EQ(manager.events.size(), 1u);
    EXPECT_EQ(manager.events[0]->eventScheduredID, 7);
    // Without its last byte, the one for the area, the section is incomplete and must be refused.
    // The position goes back to 0 because the first read moved it to the end.
    bytes.pop_back();
    pos = 0;
    EXPECT_FALSE(section.FromByteArray(bytes, pos));
}

}  // namespace
