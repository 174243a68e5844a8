/*
 * Runs the questions repository against a seeded test store on simulated time, then passes what it
 * loaded to the quiz sorter. The fixture sets up the component on an inactive object and activates
 * it last; tests then step frames or seconds and look at the received questions, the count of
 * loaded events and the log. Tables are filled before the repository is created, and listeners are
 * added before time moves on. The later fixture adds a sorter that takes the questions when the
 * loaded event fires and also uses a cache file in a scratch folder, so a second sorter can start
 * from that file.
 */
#include <gtest/gtest.h>

#include "PipelineRig.h"
#include "backend/QuestionsRepository.h"
#include "gamedata/Area.h"
#include "gamedata/Level.h"
#include "tests/backend/BackendFixture.h"

using namespace pipelinetest;
using AwsApi::Questions::QuestionsRepository;
using R = QuestionsRepository::QuestionsResource;

namespace {

class Repository : public BackendFixture {
protected:
    // Stays null until Create runs. The destructor tests for that, and a sorter made earlier has
    // to be given the pointer afterwards.
    QuestionsRepository* repository = nullptr;
    int raised = 0;
    std::shared_ptr<GameData::Area> known = std::make_shared<GameData::Area>();
    std::shared_ptr<GameData::Area> unknown = std::make_shared<GameData::Area>();

    // The two areas test renaming. The id of the first is in the demo tables, so its editor name
    // gets replaced by the downloaded one; the id of the second is not, so its name must stay.
    Repository() {
        known->databaseId = "AREA_CAIXA";
        known->name = "editor name";
        unknown->databaseId = "AREA_NOWHERE";
        unknown->name = "kept";
    }
    // This body runs before the members and the base fixture are destroyed, so the repository
    // goes, and the world gets one more frame, while all that its callbacks captured still exists.
    ~Repository() override {
        if (repository) {
            repository->gameObject().Destroy();
            world.Frame();
        }
    }
    // The object stays inactive until every field and the listener are in place. Activated
    // earlier, the component could start with null pointers, or raise its event before anyone
    // counts it.
    void Create() {
        auto& object = world.CreateObject("Repository");
        object.SetActive(false);
        repository = &object.AddComponent<QuestionsRepository>();
        repository->awsShell = &awsShellObj;
        repository->aws = &awsObj;
        // The flag is read again at each call, so a test can go offline or online after Create.
        repository->isSafe = [this] { return safe; };
        auto level = std::make_shared<GameData::Level>();
        // The level shares these pointers with the fixture, so a name the repository changes can
        // be read through known and unknown.
        level->areas = {known, unknown};
        repository->levels = {level};
        repository->OnAllQuestionsResourcesLoaded.AddListener([this] { ++raised; });
        object.SetActive(true);
    }
    // A kind with no entry counts as 0, the same as an empty list, so tests can ask before its
    // table has been scanned.
    std::size_t Received(R kind) const {
        auto it = repository->Questions().find(kind);
        return it == repository->Questions().end() ? 0 : it->second.size();
    }
};

}  // namespace

TEST_F(Repository, OfflineWaitsThenLoadsEveryTableOnItsSchedule) {
    SeedDemo(store->inner);
    safe = false;
    Create();
    // 40 s is longer than the whole schedule, which is over by 25.2 s in the next test. Every wait
    // is therefore used up offline, and two frames online are enough to load everything.
    Seconds(40);
    EXPECT_EQ(store->scans, 0);
    safe = true;
    Frames(2);
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
    EXPECT_EQ(repository->QuestionAreas().size(), 10u);
    EXPECT_EQ(raised, 1);  // every initial wait passed while offline
    EXPECT_EQ(Received(R::ObjectiveQuestion), DemoItems("NUV_Questions.Objective").size());
    EXPECT_EQ(Received(R::BooleanQuestion), DemoItems("NUV_Questions.Boolean").size());
    EXPECT_EQ(Received(R::CardsQuestion), DemoItems("NUV_Questions.Cards").size());
    EXPECT_EQ(Received(R::ConceptQuestion), DemoItems("NUV_Questions.Concept").size());
    EXPECT_EQ(Received(R::ImageQuestion), DemoItems("NUV_Questions.Image").size());
    EXPECT_EQ(repository->AllQuestions().size(), 185u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "All Resources cached"));
    EXPECT_EQ(known->name, "Frente de Caixa");
    EXPECT_EQ(unknown->name, "kept");
    // An absent theme name and an empty one both fail here, so each question must have had its
    // theme id turned into a name.
    for (const auto& q : repository->AllQuestions()) {
        EXPECT_FALSE(q->ThemeName.value_or("").empty()) << *q->Id;
    }
    // Another 40 s shows that the event is raised once and not again on a later pass.
    Seconds(40);
    EXPECT_EQ(raised, 1);
}

// The checks follow the clock. At 5.2 s objective questions are there and boolean ones are not; at
// 10.2 s boolean ones are and image ones are not; by 25.2 s everything is in and the event has
// fired.
TEST_F(Repository, QuestionTablesStartAfterTheirWaits) {
    SeedDemo(store->inner);
    Create();
    Frames(2);
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
    EXPECT_EQ(Received(R::ObjectiveQuestion), 0u);
    Seconds(5.2);
    EXPECT_GT(Received(R::ObjectiveQuestion), 0u);
    EXPECT_EQ(Received(R::BooleanQuestion), 0u);
    Seconds(5);
    EXPECT_GT(Received(R::BooleanQuestion), 0u);
    EXPECT_EQ(Received(R::ImageQuestion), 0u);
    EXPECT_EQ(raised, 0);
    Seconds(15);
    EXPECT_EQ(raised, 1);
}

TEST_F(Repository, FailedScansAreLoggedAndRepeatedEvery15Seconds) {
    SeedDemo(store->inner);
    store->failScans = {"NUV_Themes"};
    Create();
    Seconds(31);  // attempts at 0, 15 and 30 s
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NuvBackend.QuestionTheme] "));
    // At 31 s the waits of the question tables are over too, so it is the failing themes table
    // that holds the event back.
    EXPECT_EQ(raised, 0);
    aws->DynamoContext().executor()->WaitIdle();  // no scan running while the failure is lifted
    const int before = store->scans;
    store->failScans.clear();
    // The clock goes from 31 s to 45.5 s, just past the next attempt. That one success completes
    // the load, since nothing else was failing.
    Seconds(14.5);  // the attempt at 45 s
    EXPECT_GT(store->scans, before);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
}

TEST_F(Repository, UnplayableQuestionsAreKeptOutWithOneWarningEach) {
    auto put = [&](const std::string& table, const std::string& json) {
        store->inner.PutItem(table, dynamo::DecodeItem(json));
    };
    // This piece has no comma at either end, so each caller ends its own part with one and adds
    // the closing brace.
    const std::string common = std::string(R"("Difficulty":{"S":"Easy"},"Theme":{"S":")") + THEME +
                               R"("},"InGame":{"S":"InGame"})";
    put("NUV_Questions.Boolean", R"({"Id":{"S":"ok"},"Level":{"N":"1"},)" + common + "}");
    put("NUV_Questions.Boolean", R"({"Id":{"S":"level7"},"Level":{"N":"7"},)" + common + "}");
    put("NUV_Questions.Boolean",
        R"({"Id":{"S":"badtheme"},"Level":{"N":"1"},"Theme":{"S":"Atendimento"},"InGame":{"S":"InGame"}})");
    // A question whose InGame is something else, or is absent as in the next item, is left out
    // without a warning.
    put("NUV_Questions.Boolean",
        R"({"Id":{"S":"draft"},"Level":{"N":"1"},"InGame":{"S":"Draft"}})");
    put("NUV_Questions.Boolean", R"({"Id":{"S":"absent"},"Level":{"N":"1"}})");
    // The second concept has no Option2, so only one complete concept is left and the whole
    // question is dropped.
    put("NUV_Questions.Concept",
        R"({"Id":{"S":"onemap"},"Level":{"N":"1"},)" + common +
            R"(,"Concepts":{"L":[{"M":{"Concept":{"S":"A"},"Option1":{"S":"a"},"Option2":{"S":"b"}}},{"M":{"Concept":{"S":"B"},"Option1":{"S":"c"}}}]}})");
    Create();
    Seconds(27);
    EXPECT_EQ(raised, 1);
    // This must stop the test on failure, because the next line indexes the first element.
    ASSERT_EQ(Received(R::BooleanQuestion), 1u);
    EXPECT_EQ(repository->Questions().at(R::BooleanQuestion)[0]->Id, "ok");
    EXPECT_EQ(Received(R::ConceptQuestion), 0u);
    // Six items were refused or kept in all: one is accepted, three are warned about, and the
    // draft and the one without InGame stay silent.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    for (const char* id : {"level7", "badtheme", "onemap"}) {
        // The space after the id makes sure the whole id is matched, not just the start of a
        // longer one.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("Question ") + id + " "))
            << id;
    }
}

TEST_F(Repository, ASecondRepositoryRemovesItself) {
    Create();
    auto* first = repository;
    auto& object = world.CreateObject("Second");
    auto& second = object.AddComponent<QuestionsRepository>();
    (void)second;
    // The second component is checked only after a frame has given it time to go. The reference to
    // it must not be used from here on.
    world.Frame();
    EXPECT_EQ(QuestionsRepository::_instance, first);
    EXPECT_EQ(object.GetComponent<QuestionsRepository>(), nullptr);
}

// ---- from the cloud to the quiz, and the next start without a server ----

#include "engine/platform/Resources.h"
#include "framework/ListSupport.h"
#include "quiz/BuiltInQuestions.h"
#include "quiz/QuestionsSorter.h"

namespace {

class Road : public Repository {
protected:
    ScratchData data;
    QuestionResultVar questionResult;

    // The repository pointer is copied as it is at this moment, so it is null when Create has not
    // run yet. The link is set before activation and points to a loopback port where no server is
    // started.
    Quiz::QuestionsSorter& NewSorter(const std::string& name) {
        auto& object = world.CreateObject(name);
        object.SetActive(false);
        auto& sorter = object.AddComponent<Quiz::QuestionsSorter>();
        sorter.LINK = "http://127.0.0.1:1/nuv-data/";
        sorter.questionsRepository = repository;
        object.SetActive(true);
        return sorter;
    }
    // Seeding the random source and clearing the shared question counts makes the result depend
    // only on the pool and the seed, so two sorters can be compared. Spares are marked with a
    // prefix, which keeps them apart from the quiz itself.
    std::vector<std::string> Quiz(Quiz::QuestionsSorter& sorter, std::uint64_t seed) {
        ListSupport::Seed(seed);
        Quiz::QuestionsSorter::QuestionBaseCount::Clear();
        AwsApi::Questions::QuestionSequence extras;
        // The numbers are two easy, two medium and two hard questions, then the zero-based level
        // index 1, which selects questions of Level 2.
        auto quiz = sorter.GetQuestionSequenceNew(2, 2, 2, 1, extras, std::string("AREA_ESTOQUE"),
                                                  std::nullopt);
        std::vector<std::string> ids;
        for (const auto& q : quiz)
            ids.push_back(*q->Id);
        for (const auto& q : extras)
            ids.push_back("spare " + *q->Id);
        return ids;
    }
};

}  // namespace

TEST_F(Road, FirstStartUsesTheBuiltInSetThenTheDownloadThenTheFile) {
    engine::Resources::Clear();
    Quiz::RegisterBuiltInQuestions();
    auto& first = NewSorter("First");
    EXPECT_EQ(first.allQuestions.size(), 185u);  // the demo tables, built in

    SeedDemo(store->inner);
    Create();
    // The first sorter was made before the repository existed, so the pointer is filled in now.
    // The listener follows before any time passes, so the event cannot be missed.
    first.questionsRepository = repository;
    repository->OnAllQuestionsResourcesLoaded.AddListener([&first] { first.OnQuestionsLoaded(); });
    Seconds(27);
    ASSERT_EQ(raised, 1);
    EXPECT_EQ(first.allQuestions.size(), 185u);
    ASSERT_TRUE(std::filesystem::exists(data.folder / "questions.bin"));
    const auto online = Quiz(first, 11);
    EXPECT_EQ(online.size() >= 6, true);

    // Next start: no server, the file written above.
    engine::Resources::Clear();
    // The resources were cleared just before, so the built-in set cannot be where these 185
    // questions come from.
    auto& second = NewSorter("Second");
    ASSERT_EQ(second.allQuestions.size(), 185u);
    // With the same seed, equal ids in equal order show that the file kept everything the
    // selection depends on.
    EXPECT_EQ(Quiz(second, 11), online);
    first.gameObject().SetActive(false);
    second.gameObject().SetActive(false);
}

#include "gamedata/ContentLoader.h"
#include "gamedata/Stage.h"
#include "gamedata/StoreEvent.h"

TEST_F(Road, EveryDemoStageGetsItsQuotaHardFirstWithSparesWithoutPictures) {
    SeedDemo(store->inner);
    Create();
    auto& sorter = NewSorter("Sorter");
    repository->OnAllQuestionsResourcesLoaded.AddListener(
        [&sorter] { sorter.OnQuestionsLoaded(); });
    Seconds(27);
    ASSERT_EQ(raised, 1);
    auto loaded = GameData::ContentLoader::LoadFolder(ContentDir() / "gamedata");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    auto check = [&](const GameData::Stage& stage, int levelIndex, std::optional<std::string> area,
                     std::optional<std::string> campaign, const std::string& where) {
        AwsApi::Questions::QuestionSequence extras;
        auto quiz =
            sorter.GetQuestionSequenceNew(stage.questionsEasy, stage.questionsMedium,
                                          stage.questionsHard, levelIndex, extras, area, campaign);
        // In a lambda, ASSERT returns only from the lambda, so the loops below go on to the next
        // stage after a failure.
        ASSERT_EQ(quiz.size(),
                  static_cast<std::size_t>(stage.questionsEasy + stage.questionsMedium +
                                           stage.questionsHard))
            << where;
        // The quiz must run from hard to easy. A stage with 1 easy, 2 medium and 1 hard question
        // expects Hard, Medium, Medium, Easy.
        std::vector<std::string> expected;
        expected.insert(expected.end(), stage.questionsHard, "Hard");
        expected.insert(expected.end(), stage.questionsMedium, "Medium");
        expected.insert(expected.end(), stage.questionsEasy, "Easy");
        std::vector<std::string> got;
        for (const auto& q : quiz)
            got.push_back(q->Difficulty.value_or(""));
        EXPECT_EQ(got, expected) << where;
        // The index starts at 0 and the stored Level at 1, so the campaigns, passed as index 3,
        // must get questions of Level 4.
        for (const auto& q : quiz)
            EXPECT_EQ(q->Level, levelIndex + 1) << where << " " << *q->Id;
        EXPECT_FALSE(extras.empty()) << where;
        for (const auto& q : extras) {
            const auto& question = *q;
            // typeid on a reference to a polymorphic object gives its real class, so this keeps
            // out the two kinds that carry pictures.
            EXPECT_TRUE(typeid(question) != typeid(ImageQuestion) &&
                        typeid(question) != typeid(CardsQuestion))
                << where;
        }
    };
    int stages = 0;
    for (std::size_t l = 0; l < 3 && l < loaded.content->levels.size(); ++l) {
        for (const auto& area : loaded.content->levels[l]->areas) {
            for (const auto& stage : area->stages) {
                check(*stage, static_cast<int>(l), area->databaseId, std::nullopt,
                      area->databaseId + " level " + std::to_string(l));
                ++stages;
            }
        }
    }
    for (const auto& campaign : loaded.content->campaigns) {
        for (const auto& stage : campaign->area->stages) {
            check(*stage, 3, std::nullopt, campaign->databaseId, campaign->databaseId);
            ++stages;
        }
    }
    // Without this, content with no stages would pass, since the loops would check nothing.
    EXPECT_GT(stages, 9);
    sorter.gameObject().SetActive(false);
}
