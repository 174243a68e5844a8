// The question road against real local servers: both DynamoDB-compatible servers
// seeded with the demo tables by nuvadmin, then the repository's scans; the
// pictures of a prepared quiz fetched from moto_server's S3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "LocalServers.h"
#include "backend/AWSShell.h"
#include "backend/QuestionsRepository.h"
#include "dynamo/HttpDynamo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "quiz/QuestionsSorter.h"
#include "tests/support/DownloadTestSupport.h"
#include "tests/support/PipelineRig.h"
#include "tests/support/WaitFor.h"
#include "webassets/QuizWebAssets.h"

using namespace pipelinetest;
using AwsApi::Questions::QuestionsRepository;

namespace {

// Two paths are driven with real servers but a stepped clock. The Road tests run once per server:
// the admin tool creates and fills the tables, Connect builds a backend and a repository in a
// World, and frames are stepped until the repository reports that everything is loaded. The
// Pictures test hands two files to a Python script for the bucket, preloads an image question and
// a cards question, and checks which of them become ready. Each test makes its own World current
// and must unset it before that World dies.
constexpr const char* ACCESS_KEY = LOCAL_ACCESS_KEY;
constexpr const char* SECRET_KEY = LOCAL_SECRET_KEY;
const char* const TABLES[] = {"NUV_Themes",
                              "NUV_Areas",
                              "NUV_Questions.Objective",
                              "NUV_Questions.Boolean",
                              "NUV_Questions.Cards",
                              "NUV_Questions.Concept",
                              "NUV_Questions.Image"};

// Set during static initialisation, so the environment is registered before gtest starts running
// tests.
const bool SERVERS = UseLocalServers();

// Any name other than Moto selects Dynalite. The first call for a name starts that server and can
// take up to the start-up timeout.
LocalServer* Available(const std::string& name) {
    LocalServer& server = name == "Moto" ? LocalServers::Moto() : LocalServers::Dynalite();
    if (server.url.empty()) {
        return nullptr;
    }
    return &server;
}

// Declares the pointer in the caller's scope. FAIL and GTEST_SKIP return from the enclosing
// function, so this belongs directly in a test body; inside a helper it would leave only the
// helper.
#define REQUIRE_SERVER(server, name)                 \
    LocalServer* server = Available(name);           \
    if (!server) {                                   \
        if (LocalServers::Required()) {              \
            FAIL() << name << ": missing";           \
        }                                            \
        GTEST_SKIP() << name << " is not available"; \
    }

// ASSERT_EQ needs a void function because it returns on failure. Each table name also names its
// file: NUV_Themes is read from tables/NUV_Themes.jsonl.
void Seed(const LocalServer& server) {
    std::string out, err;
    ASSERT_EQ(RunCommand({NUV_NUVADMIN, "--endpoint", server.url, "create-tables"}, &out, {}, &err),
              0)
        << err;
    for (const char* table : TABLES) {
        const auto file = (ContentDir() / "tables" / (std::string(table) + ".jsonl")).string();
        ASSERT_EQ(RunCommand({NUV_NUVADMIN, "--endpoint", server.url, "import", table, file}, &out,
                             {}, &err),
                  0)
            << table << ": " << err;
    }
}

class Road : public testing::TestWithParam<std::string> {
protected:
    // Members declared before world are destroyed after it, so the objects its components point to
    // outlive them.
    ScratchData data;
    engine::LogCapture log;
    AWSAPIObj awsObj;
    AWSShellObj awsShellObj;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    AWSShell* shell = nullptr;
    QuestionsRepository* repository = nullptr;

    Road() { engine::World::SetCurrent(&world); }
    ~Road() override {
        if (repository)
            repository->gameObject().SetActive(false);
        engine::World::SetCurrent(nullptr);
    }

    void Connect(const LocalServer& server) {
        dynamo::HttpDynamoConfig config;
        config.endpoint = server.url;
        config.accessKeyId = ACCESS_KEY;
        config.secretAccessKey = SECRET_KEY;
        config.region = "us-east-1";
        config.requestTimeoutMs = 20000;
        auto& object = world.CreateObject("Backend");
        // Both objects are filled in while inactive and switched on last, so their components
        // start with the store and the shared objects in place. The backend goes first because the
        // repository works through the same shared objects.
        object.SetActive(false);
        shell = &object.AddComponent<AWSShell>();
        shell->store = std::make_shared<dynamo::HttpDynamo>(config);
        shell->awsObj = &awsObj;
        shell->awsShellObj = &awsShellObj;
        object.SetActive(true);
        auto& repo = world.CreateObject("Repository");
        repo.SetActive(false);
        repository = &repo.AddComponent<QuestionsRepository>();
        repository->awsShell = &awsShellObj;
        repository->aws = &awsObj;
        repository->isSafe = [] { return true; };
        repo.SetActive(true);
    }
    // Steps the clock; each frame first lets the servers answer.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done,
                                        const std::string& what) {
        return nuvtest::RunUntil(
            done,
            [this] {
                // Replies take real time while the clock moves 0.1 per frame; without this wait
                // the frames could run out before a server had answered.
                shell->aws->DynamoContext().executor()->WaitIdle();
                world.Frame();
            },
            what);
    }
};

}  // namespace

TEST_P(Road, RepositoryLoadsTheSeededTables) {
    REQUIRE_SERVER(server, GetParam());
    Seed(*server);
    Connect(*server);
    int raised = 0;
    repository->OnAllQuestionsResourcesLoaded.AddListener([&raised] { ++raised; });
    ASSERT_TRUE(RunUntil([&] { return raised > 0; }, "the tables"));
    // The wait stops at the first raise, so this catches an event raised twice in the same frame.
    EXPECT_EQ(raised, 1);
    // These totals belong to the demo content and change with its files.
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
    EXPECT_EQ(repository->QuestionAreas().size(), 10u);
    const auto all = repository->AllQuestions();
    EXPECT_EQ(all.size(), 185u);
    std::set<std::string> kinds;
    for (const auto& q : all) {
        const auto& question = *q;
        // typeid on a reference gives the dynamic type, so five names mean five different question
        // classes were loaded, as many as there are NUV_Questions tables.
        kinds.insert(typeid(question).name());
        EXPECT_FALSE(q->ThemeName.value_or("").empty()) << *q->Id;
    }
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Servers, Road, testing::Values("Moto", "Dynalite"),
                         [](const auto& p) { return p.param; });

// Pictures of the next quiz come down from the bucket before the quiz starts.
TEST(Pictures, PreloadFetchesFromTheBucketAndLeavesMissingOnesNotReady) {
    REQUIRE_SERVER(server, std::string("Moto"));
    ScratchData data;
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    engine::World::SetCurrent(&world);
    InternetConnectivity::SetProbeFactory(
        [](const std::string&) { return std::make_unique<nuvtest::AnsweringProbe>(); });
    InternetConnectivity::SetReachability([] { return true; });
    world.CreateObject("Net").AddComponent<InternetConnectivity>();
    world.RunFrames(60);  // past the first probe: online
    ASSERT_TRUE(InternetConnectivity::Safe());
    const auto pictures = ContentDir() / "pictures";
    // no_such_card.png is not among the files, which is what keeps the cards question unready
    // below.
    std::vector<std::string> argv{"python3",
                                  std::string(NUV_PIPELINE_DIR) + "/s3_pictures.py",
                                  server->url,
                                  "nuv-data",
                                  (pictures / "q_cliente_procura.png").string(),
                                  (pictures / "card_luvas.png").string()};
    std::string out, err;
    ASSERT_EQ(RunCommand(argv, &out, {}, &err), 0) << err;

    auto& object = world.CreateObject("WebAssets");
    auto& assets = object.AddComponent<Quiz::QuizWebAssets>();
    auto image = Make<ImageQuestion>("q-img-001", 1, "Easy");
    image->ImageUri = "q_cliente_procura.png";
    auto cards = Make<CardsQuestion>("q-card-001", 1, "Easy");
    cards->Cards = std::vector<Card>{{"card_luvas.png", true}, {"no_such_card.png", false}};
    auto& sorterObject = world.CreateObject("Sorter");
    sorterObject.SetActive(false);
    auto& sorter = sorterObject.AddComponent<Quiz::QuestionsSorter>();
    sorter.LINK = server->url + "/nuv-data/";
    sorterObject.SetActive(true);
    sorter.allQuestions = {image, cards};
    sorter.SortLoadedQuestions();
    EXPECT_FALSE(assets.QuestionAssetsReady(*image));

    assets.Preload({image, cards});
    ASSERT_TRUE(nuvtest::RunUntil(
        [&] {
            // Three downloads: one image and two cards. The missing card also has to finish, or
            // the checks below could run before its failure is known.
            return assets.QuestionAssetsReady(*image) && assets.downloads.size() == 3 &&
                   std::all_of(assets.downloads.begin(), assets.downloads.end(),
                               [](const auto& d) { return d->finished; });
        },
        [&] { world.Frame(); }, "the question's downloads"));
    const std::string local = assets.GetImagePath(*image->ImageUri)->Value();
    // Comparing sizes catches a truncated file or an error reply saved as the picture.
    EXPECT_EQ(std::filesystem::file_size(local),
              std::filesystem::file_size(pictures / "q_cliente_procura.png"));
    EXPECT_NE(local.find("/web_assets/q-img-001/"), std::string::npos) << local;
    EXPECT_FALSE(assets.QuestionAssetsReady(*cards));  // one card is not in the bucket
    // Readiness is per question, paths are per picture: the card that arrived has a path although
    // its question is not ready.
    EXPECT_FALSE(assets.GetImagePath((*cards->Cards)[0].ImageUri.value())->Value().empty());
    EXPECT_TRUE(assets.GetImagePath((*cards->Cards)[1].ImageUri.value())->Value().empty());
    sorterObject.SetActive(false);
    // The hooks are static and would otherwise leak into later tests.
    InternetConnectivity::ResetHooks();
    engine::World::SetCurrent(nullptr);
}
