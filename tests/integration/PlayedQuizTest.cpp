// A player logs in against a local DynamoDB-compatible server, plays a quiz and
// saves; boto3 reads every report back, and a new login restores the save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LocalServers.h"
#include "backend/AWSHelper.h"
#include "backend/AWSShell.h"
#include "backend/AWSStatistics.h"
#include "backend/PlayerFollowers.h"
#include "backend/ReportersWiring.h"
#include "backend/Tables.h"
#include "dynamo/HttpDynamo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Input.h"
#include "gamedata/PlayerSave.h"
#include "gamedata/ProgressWiring.h"
#include "tests/support/QuizSide.h"

namespace {

// One player's session is written through the game's own reporters and then read back by a
// separate client, so the test covers what really lands in the tables. The test creates absent
// tables, stores a player and a General statistics row, and runs a GameRun that logs in, plays and
// saves by setting channels and stepping frames. Leaving the GameRun's scope flushes its queues;
// only then does a Python script scan the tables. A second GameRun logs in again and has to find
// the saved values. Client builds the store that both runs share.
std::shared_ptr<dynamo::Store> Client(const std::string& url) {
    dynamo::HttpDynamoConfig config;
    config.endpoint = url;
    config.accessKeyId = "AKIDLOCALTESTS000000";
    config.secretAccessKey = "local-tests-secret-key-0000000000000000";
    config.requestTimeoutMs = 20000;
    return std::make_shared<dynamo::HttpDynamo>(config);
}

// One run of the game against a server: the facade, its queues, the reporters and
// a player save of a few fields.
struct GameRun {
    GameData::PlayerChannels player;
    GameData::ProgressChannels progress;
    GameData::StatisticsChannels stats;
    IntVar uiState;
    Callback quizInit, quizEndEvent;
    AWSAPIObj awsObj;
    AWSShellObj awsShellObj;
    NuvPlayerObj playerObj;
    std::shared_ptr<QuizResultVar> quizEnd = ActivityTest::NewQuizResultVar();
    std::shared_ptr<QuestionResultVar> answers = ActivityTest::NewQuestionResultVar();
    std::shared_ptr<NuvBackend::Aws> aws;
    GameData::PlayerSave* save = nullptr;
    std::vector<engine::SceneObject*> objects;
    // Declared last, so it is destroyed first, while the channels and shared objects its
    // components point to still exist.
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};

    explicit GameRun(std::shared_ptr<dynamo::Store> store) {
        engine::World::SetCurrent(&world);
        auto& backend = world.CreateObject("Backend");
        backend.SetActive(false);
        auto& shell = backend.AddComponent<AWSShell>();
        auto& queues = world.CreateObject("Queues");
        shell.questionsQueue = &queues.AddComponent<AWSWebFifo>();
        shell.extraQueue = &queues.AddComponent<AWSWebFifo>();
        shell.activityQueue = &queues.AddComponent<AWSWebQueue>();
        shell.timeQueue = &queues.AddComponent<AWSWebQueue>();
        shell.responseQueue = &queues.AddComponent<AWSWebQueue>();
        shell.playerQueue = &queues.AddComponent<AWSWebQueue>();
        shell.rankQueue = &queues.AddComponent<AWSWebQueue>();
        for (AWSWebQueue* q : {shell.activityQueue, shell.timeQueue, shell.responseQueue,
                               shell.playerQueue, shell.rankQueue}) {
            q->isSafe = [] { return true; };  // no connectivity monitor in this run
        }
        for (AWSWebFifo* q : {shell.questionsQueue, shell.extraQueue}) {
            q->isSafe = [] { return true; };
        }
        shell.store = std::move(store);
        shell.awsObj = &awsObj;
        shell.awsShellObj = &awsShellObj;
        shell.nuvPlayer = &playerObj;
        backend.SetActive(true);
        aws = shell.aws;

        auto& o = world.CreateObject("Reporters");
        o.SetActive(false);
        auto reporters =
            NuvBackend::AddReporters(o,
                                     {&awsShellObj, &playerObj, &uiState, &quizInit, quizEnd.get(),
                                      answers.get(), &quizEndEvent, &engine::ui::Input::Touching},
                                     player, progress, stats);
        save = &GameData::AddPlayerSave(o, player, progress, stats, {}, {});
        // Wired before the object is switched on. A player without Preferences, or no player at
        // all, hands an empty string to LoadPlayerData.
        reporters.followers->restoreSave = PlayerFollowers::Follower([this](const auto& p) {
            save->LoadPlayerData(p && p->Preferences ? *p->Preferences : std::string());
        });
        o.SetActive(true);
        // The order in which the destructor switches them off: reporters first, then the queues,
        // then the backend.
        objects = {&o, &queues, &backend};
    }
    ~GameRun() {
        // Twenty more frames let queued reports leave. After the objects are off, WaitIdle lets
        // requests still running finish before the members they use are destroyed.
        Frames(20);
        for (auto* o : objects)
            o->SetActive(false);
        aws->DynamoContext().executor()->WaitIdle();
        engine::World::SetCurrent(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            aws->DynamoContext().executor()->WaitIdle();
            world.Frame();
        }
    }
    bool LogIn(const std::string& id) {
        std::shared_ptr<NuvBackend::NuvPlayer> result;
        aws->AuthenticateAsync(id, "reg",
                               [&](std::shared_ptr<NuvBackend::NuvPlayer> p) { result = p; });
        // Three frames give the answer time to arrive. If it is null or has not come, playerObj
        // keeps its old value and LogIn returns false.
        Frames(3);
        // The second run reads restored values right after LogIn, with no further frames, so the
        // restore has to be done by the time this returns.
        if (result)
            playerObj = result;
        return result != nullptr;
    }
};

class PlayedQuiz : public testing::TestWithParam<std::string> {};

std::string ParamName(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}
INSTANTIATE_TEST_SUITE_P(Servers, PlayedQuiz, testing::Values("Moto", "Dynalite"), ParamName);

TEST_P(PlayedQuiz, Boto3ReadsEveryReportAndANewLoginFindsTheSave) {
    LocalServer& server = GetParam() == "Moto" ? LocalServers::Moto() : LocalServers::Dynalite();
    if (server.url.empty()) {
        if (LocalServers::Required())
            FAIL() << server.whyMissing;
        GTEST_SKIP() << server.whyMissing;
    }
    engine::Preferences::SetShared(std::make_unique<engine::Preferences>());
    auto store = Client(server.url);
    const auto existing = store->ListTables();
    for (const auto& tableDef : NuvBackend::CloudTables()) {
        // Tables stay on the server for the whole program, and creating an existing one is an
        // error, so only absent ones are made.
        if (std::find(existing.begin(), existing.end(), tableDef.name) == existing.end()) {
            store->CreateTable(tableDef);
        }
    }
    const std::string id = "played-" + GetParam();
    NuvBackend::NuvPlayer p;
    p.Id = id;
    p.Cpf = "cpf-" + id;
    p.Registration = "reg";
    p.Branch = "Loja 9";
    p.Active = true;
    store->PutItem("NUV_Players", NuvBackend::NuvPlayer::Schema().ToItem(p));
    NuvBackend::NuvStats general;
    general.id = "General";
    store->PutItem("NUV_Stats", NuvBackend::NuvStats::Schema().ToItem(general));

    // Outside the block because it is compared after the run is gone.
    std::string ended;
    {
        GameRun run(store);
        ASSERT_TRUE(run.LogIn(id));
        run.player.stateName = std::string("SP");
        run.player.cityName = std::string("Campinas");
        run.uiState = 3;
        auto north = std::make_shared<GameData::Area>();
        north->name = "North";
        run.progress.area = north;
        // Zero-based: 0 and 1 appear in the record as "Level 1, North, Stage 2.". They are set
        // before quizInit rises because that text is built from them.
        run.progress.levelIndex = 0;
        run.progress.stageIndex = 1;
        run.quizInit.Rise();
        // 7.9 is expected back as "7": the fraction is dropped, not rounded.
        ActivityTest::Answer(*run.answers, "q1", 7.9f, true);
        run.Frames(2);
        ActivityTest::Answer(*run.answers, "q2", 0.0f, false);
        run.Frames(2);
        ended = ActivityTest::EndQuiz(*run.quizEnd, 2);
        run.stats.correctRelative = 1.0f;
        run.stats.relativeTime = 0.5f;
        run.quizEndEvent.Rise();
        // A non-ASCII letter and quotes check the encoding and escaping of the save on its way out
        // and back.
        run.player.nickname = std::string("Zoë \"Z\"");
        run.stats.answered = 2;
        run.player.saveEvent.Rise();
        // 310 frames of 0.1 make 31, past one Timespan of 30. With the 7 frames before and the 20
        // in the destructor the total is 33.7, still short of a second record at 60.
        run.Frames(310);  // one time record
    }

    std::vector<std::string> argv{"python3",     NUV_BOTO_SCAN, server.url, "NUV_Activity",
                                  "NUV_Answers", "NUV_Time",    "NUV_Stats"};
    std::string out, err;
    ASSERT_EQ(RunCommand(argv, &out, {}, &err), 0) << err;
    const auto tables = nlohmann::json::parse(out);
    // A multiset keeps duplicates, so a record sent twice gives a count of 2 and fails. Rows of
    // other players are passed over.
    std::multiset<std::pair<std::string, std::string>> activities;
    for (const auto& a : tables.at("NUV_Activity")) {
        if (a.at("PlayerId") == id)
            activities.insert(
                {a.at("Action").get<std::string>(), a.at("Details").get<std::string>()});
    }
    EXPECT_EQ(activities.count({"ENTER_MENU", "Status"}), 1u);
    EXPECT_EQ(activities.count({"INIT_QUIZ", "Level 1, North, Stage 2."}), 1u);
    EXPECT_EQ(activities.count({"ENDED_QUIZ", ended}), 1u);
    // The login text depends on the clock. Adding the count for one minute earlier covers a minute
    // that turned between the login and this check, and the sum still has to be 1.
    EXPECT_EQ(activities.count(
                  {"GAME_LOGGED", AWSHelper::LoginTimeText(std::chrono::system_clock::now())}) +
                  activities.count(
                      {"GAME_LOGGED", AWSHelper::LoginTimeText(std::chrono::system_clock::now() -
                                                               std::chrono::minutes(1))}),
              1u);
    std::map<std::string, nlohmann::json> answers;
    for (const auto& a : tables.at("NUV_Answers")) {
        if (a.at("PlayerId") == id)
            answers[a.at("QuestionId").get<std::string>()] = a;
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers["q1"].at("Score"), "7");
    EXPECT_EQ(answers["q1"].at("IsCorrect"), "1");
    EXPECT_EQ(answers["q1"].at("QuestionType"), "AwsApi.Questions.BooleanQuestion");
    EXPECT_EQ(answers["q1"].at("City"), "Campinas");
    EXPECT_EQ(answers["q2"].at("IsCorrect"), "0");
    int times = 0;
    for (const auto& t : tables.at("NUV_Time")) {
        if (t.at("PlayerId") != id)
            continue;
        ++times;
        EXPECT_EQ(t.at("Timespan"), "30");
        EXPECT_EQ(t.at("IsActive"), "1");
        EXPECT_EQ(t.at("State"), "SP");
    }
    EXPECT_EQ(times, 1);
    bool generalSeen = false;
    for (const auto& s : tables.at("NUV_Stats")) {
        if (s.at("id") == "General") {
            generalSeen = true;
            EXPECT_EQ(s.at("count"), "1");
            // The first two values match correctRelative 1.0 and relativeTime 0.5 set above; the
            // stored numbers are strings.
            EXPECT_EQ(s.at("values"), (nlohmann::json::array({"1", "0.5", "0", "0", "0", "0"})));
        }
    }
    // Without this the loop would also pass when the General row is missing.
    EXPECT_TRUE(generalSeen);

    // A new run logs in again and finds the save.
    {
        GameRun again(store);
        ASSERT_TRUE(again.LogIn(id));
        // The first run's channels are gone, so these values must come from what was saved.
        EXPECT_EQ(again.player.nickname.Value(), "Zoë \"Z\"");
        EXPECT_EQ(again.stats.answered.Value(), 2);
        EXPECT_EQ(again.progress.stageIndex.Value(), 1);
    }
    engine::Preferences::SetShared(nullptr);
}

}  // namespace
