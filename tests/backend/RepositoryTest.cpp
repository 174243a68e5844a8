// The questions repository: scan schedules, offline waits, failed and slow scans, unplayable
// questions.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "backend/QuestionsRepository.h"
#include "gamedata/Area.h"
#include "gamedata/Level.h"
#include "tests/backend/BackendFixture.h"
#include "tests/support/PipelineRig.h"
#include "tests/support/WaitFor.h"

using namespace pipelinetest;
using AwsApi::Questions::QuestionsRepository;
using R = QuestionsRepository::QuestionsResource;

namespace {

// Runs the questions repository in a stepped world against a test store and checks when it scans,
// which questions it lets through and what a quiz sorter makes of them. A test prepares the
// store's rows, failures or held scans first, then calls Create(), then moves the clock with
// frames or seconds. Scans run on worker threads and their answers are delivered in a frame, so
// results are read only after frames have passed. The Road tests put a sorter behind the loaded
// event and follow the questions through the saved file to a second sorter.
class Repository : public BackendFixture {
protected:
    // Null until Create() runs. The component belongs to the world's object, so this pointer does
    // not own it.
    QuestionsRepository* repository = nullptr;
    // Counts firings of OnAllQuestionsResourcesLoaded. It stays 0 while a table is outstanding,
    // and a second firing would show as 2.
    int raised = 0;
    // The two areas differ in whether the seeded area table has a row for their databaseId. Their
    // starting names match no row, so a rename, or the lack of one, is visible.
    std::shared_ptr<GameData::Area> known = std::make_shared<GameData::Area>();
    std::shared_ptr<GameData::Area> unknown = std::make_shared<GameData::Area>();

    Repository() {
        known->databaseId = "AREA_CAIXA";
        known->name = "editor name";
        unknown->databaseId = "AREA_NOWHERE";
        unknown->name = "kept";
    }
    // The repository's callbacks capture this fixture, so the component goes while the fixture's
    // members still exist; the extra frame lets the world finish the removal before the base class
    // is torn down.
    ~Repository() override {
        if (repository) {
            repository->gameObject().Destroy();
            world.Frame();
        }
    }
    // The object stays inactive until the last line, so the component starts with its fields,
    // levels and listener in place. Rows a test needs must be in the store before this call, since
    // scans begin in the frames that follow.
    void Create() {
        auto& object = world.CreateObject("Repository");
        object.SetActive(false);
        repository = &object.AddComponent<QuestionsRepository>();
        repository->awsShell = &awsShellObj;
        repository->aws = &awsObj;
        // Reads the fixture's flag at each call, so a test can go from offline to online by
        // setting it, without building a new repository.
        repository->isSafe = [this] { return safe; };
        auto level = std::make_shared<GameData::Level>();
        level->areas = {known, unknown};
        repository->levels = {level};
        repository->OnAllQuestionsResourcesLoaded.AddListener([this] { ++raised; });
        object.SetActive(true);
    }
    // Uses find() because a kind that has not arrived may have no entry; that counts as 0, where
    // at() would throw.
    std::size_t Received(R kind) const {
        auto it = repository->Questions().find(kind);
        return it == repository->Questions().end() ? 0 : it->second.size();
    }
};

}  // namespace

// The 40 offline seconds use up the start waits of the tables, so once the flag turns true
// everything is due at once and two frames are enough.
TEST_F(Repository, OfflineWaitsThenLoadsEveryTableOnItsSchedule) {
    SeedDemo(store->inner);
    safe = false;
    Create();
    Seconds(40);
    // Counted at the store, so this shows that no request was made, not merely that answers were
    // dropped.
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
    // The sum of the five kinds above. Since each kind equals its demo table, no demo row is
    // filtered out.
    EXPECT_EQ(repository->AllQuestions().size(), 185u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "All Resources cached"));
    EXPECT_EQ(known->name, "Frente de Caixa");
    EXPECT_EQ(unknown->name, "kept");
    // A missing theme name and an empty one fail alike, and the message gives the question's id.
    for (const auto& q : repository->AllQuestions()) {
        EXPECT_FALSE(q->ThemeName.value_or("").empty()) << *q->Id;
    }
    // Long enough for further rescans, which must not announce the loaded state again.
    Seconds(40);
    EXPECT_EQ(raised, 1);
}

// Checks the staggered start: themes at once, objective questions after about 5 s, boolean ones
// after about 10 s, and the rest by about 25 s.
TEST_F(Repository, QuestionTablesStartAfterTheirWaits) {
    SeedDemo(store->inner);
    Create();
    Frames(2);
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
    EXPECT_EQ(Received(R::ObjectiveQuestion), 0u);
    // The running totals are 5.2, 10.2 and 25.2 s. The 0.2 s leaves frames for an answer to be
    // delivered after its table's wait ends, yet stays well short of the next table's start.
    Seconds(5.2);
    EXPECT_GT(Received(R::ObjectiveQuestion), 0u);
    EXPECT_EQ(Received(R::BooleanQuestion), 0u);
    Seconds(5);
    EXPECT_GT(Received(R::BooleanQuestion), 0u);
    EXPECT_EQ(Received(R::ImageQuestion), 0u);
    // Two of the question kinds are in by now, but the event waits for the last one.
    EXPECT_EQ(raised, 0);
    Seconds(15);
    EXPECT_EQ(raised, 1);
}

// One failing table is enough to hold back the loaded event, even though the question tables have
// long been read by 31 s.
TEST_F(Repository, FailedScansAreLoggedAndRepeatedEvery15Seconds) {
    SeedDemo(store->inner);
    store->failScans = {"NUV_Themes"};
    Create();
    Seconds(31);  // attempts at 0, 15 and 30 s
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NuvBackend.QuestionTheme] "));
    EXPECT_EQ(raised, 0);
    aws->DynamoContext().executor()->WaitIdle();  // no scan running while the failure is lifted
    // Taken once the workers are idle, so a failed attempt still under way cannot be mistaken for
    // the new scan.
    const int before = store->scans;
    store->failScans.clear();
    // 31 + 14.5 = 45.5 s: past the attempt at 45 s and well before one at 60 s, so a single retry
    // has to succeed.
    Seconds(14.5);  // the attempt at 45 s
    EXPECT_GT(store->scans, before);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
}

// Two scans of the same table overlap here. The gate decides when each one finishes, so the order
// of the answers does not depend on thread timing.
TEST_F(Repository, AScanSlowerThanTheRescanStillDeliversAndTheFirstAnswerWins) {
    SeedDemo(store->inner);
    store->slowTable = "NUV_Themes";
    ScanGate& themeScans = store->slow;
    // Held scans must be let go before the workers are joined, whatever fails here.
    struct LetGo {
        ScanGate& gate;
        // ASSERT macros return from the test body at once, so the release sits in a destructor,
        // which runs on those early exits too.
        ~LetGo() { gate.ReleaseAll(); }
    } letGo{themeScans};
    // Deliveries as the workers finish, with no wait for the held scans.
    auto deliverUntil = [&](const std::function<bool()>& done) {
        // A frame runs only when a delivery is queued. Polling therefore does not move the stepped
        // clock on, and no further rescan falls due while the test waits.
        return nuvtest::RunUntil(
            done,
            [&] {
                if (!world.mainThread().Empty()) {
                    world.Frame();
                }
            },
            "the themes");
    };
    Create();
    // The world's own frame, not the fixture's Frame(): that one waits for the workers and would
    // block on the scan held at the gate.
    world.Frame();
    ASSERT_TRUE(themeScans.WaitEntered(1));  // so the first attempt is scan 1
    for (int i = 0; i < 155; ++i) {
        world.Frame();  // past the rescan at 15 s; the first theme scan is still running
    }
    // The second scan enters while the first is still held, so the rescan timer does not wait for
    // an earlier answer. With both held, the themes must still be empty.
    ASSERT_TRUE(themeScans.WaitEntered(2));
    EXPECT_TRUE(repository->QuestionThemes().empty());

    themeScans.Release(1);  // the earlier attempt answers after the later one began
    // Makes sure the worker is past the gate before polling for its delivery.
    ASSERT_TRUE(themeScans.WaitLeft(1));
    ASSERT_TRUE(deliverUntil([&] { return !repository->QuestionThemes().empty(); }));
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);

    themeScans.Release(2);  // the later answer changes nothing
    ASSERT_TRUE(themeScans.WaitLeft(2));
    Frame();  // no scan is held now: wait for the workers, then deliver
    // Still 9 and not 18: a late answer is not appended to the first one.
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);

    // Opens the gate for later scans as well. Seconds() waits for the workers, so a rescan held at
    // the gate would stall it.
    themeScans.ReleaseAll();
    // The clock was a little over 15 s and is now past 30 s, beyond the waits of the question
    // tables, so the event can fire.
    Seconds(15);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(repository->QuestionThemes().size(), 9u);
    // A scan that outlasts the rescan interval counts as slow, not as failed.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Load Table"));
}

// Puts good, unfinished and bad rows side by side in the same tables, then checks that exactly the
// four good ids come through and that each bad one is named in the log.
TEST_F(Repository, UnplayableQuestionsAreKeptOutWithOneWarningEach) {
    // Builds a row in DynamoDB's typed JSON. A comma already follows the Id, so the fields passed
    // in must be non-empty and must not start with a comma.
    auto put = [&](const std::string& table, const std::string& id, const std::string& fields) {
        store->inner.PutItem(table,
                             dynamo::DecodeItem(R"({"Id":{"S":")" + id + R"("},)" + fields + "}"));
    };
    // Leaves out Level so that a row can bring its own, as level7 does. It ends without a comma,
    // which is why the optional pieces below start with one.
    const std::string common = std::string(R"("Difficulty":{"S":"Easy"},"Theme":{"S":")") + THEME +
                               R"("},"InGame":{"S":"InGame"})";
    const std::string level1 = R"("Level":{"N":"1"},)" + common;
    const std::string text = R"(,"Question":{"S":"Pergunta?"})";
    const std::string threeAnswers = R"(,"Answers":{"L":[{"S":"a"},{"S":"b"},{"S":"c"}]})";
    const std::string twoCards =
        R"(,"Cards":{"L":[{"M":{"ImageUri":{"S":"a.png"},"IsCorrect":{"BOOL":true}}},)"
        R"({"M":{"ImageUri":{"S":"b.png"},"IsCorrect":{"BOOL":false}}}]})";
    const std::string bools = "NUV_Questions.Boolean", choices = "NUV_Questions.Objective",
                      pictures = "NUV_Questions.Image", cards = "NUV_Questions.Cards";
    // Playable: each kind once, among the bad ones of its table.
    put(bools, "ok", level1 + text);
    // CorrectAnswer counts from 1, so 3 is the last of three answers. The bad rows rightzero and
    // rightfour sit just outside that range, at 0 and 4.
    put(choices, "ok-choice", level1 + text + threeAnswers + R"(,"CorrectAnswer":{"N":"3"})");
    put(pictures, "ok-picture",
        level1 + text + threeAnswers + R"(,"ImageUri":{"S":"p.png"},"CorrectAnswer":{"N":"1"})");
    put(cards, "ok-cards", level1 + text + twoCards);
    // Not received at all: not in game.
    put(bools, "draft", R"("Level":{"N":"1"},"InGame":{"S":"Draft"})" + text);
    // No InGame attribute at all is treated like Draft. Neither row may warn, or the warning count
    // below would be too high.
    put(bools, "absent", R"("Level":{"N":"1"})" + text);
    // Received, and each kept out with one warning naming it.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"level7", R"("Level":{"N":"7"},)" + common + text},
        {"badtheme",
         R"("Level":{"N":"1"},"Theme":{"S":"Atendimento"},"InGame":{"S":"InGame"})" + text},
        {"notext", level1},
        {"blanktext", level1 + R"(,"Question":{"S":"  "})"},
        {"oneanswer", level1 + text + R"(,"Answers":{"L":[{"S":"a"}]},"CorrectAnswer":{"N":"1"})"},
        {"rightzero", level1 + text + threeAnswers + R"(,"CorrectAnswer":{"N":"0"})"},
        {"rightfour", level1 + text + threeAnswers + R"(,"CorrectAnswer":{"N":"4"})"},
        // A wrong-typed attribute keeps its default (no answers) and the row arrives.
        {"answerstext", level1 + text + R"(,"Answers":{"S":"a, b"},"CorrectAnswer":{"N":"1"})"},
        {"nopicturetext", level1 + threeAnswers + R"(,"CorrectAnswer":{"N":"1"})"},
        {"onecard",
         level1 + text +
             R"(,"Cards":{"L":[{"M":{"ImageUri":{"S":"a.png"},"IsCorrect":{"BOOL":true}}}]})"},
        {"onemap",
         level1 +
             R"(,"Concepts":{"L":[{"M":{"Concept":{"S":"A"},"Option1":{"S":"a"},"Option2":{"S":"b"}}},{"M":{"Concept":{"S":"B"},"Option1":{"S":"c"}}}]})"},
    };
    // Each id in the bad list needs an entry here, because at() throws for one that is missing.
    const std::map<std::string, std::string> tableOf = {
        {"level7", bools},
        {"badtheme", bools},
        {"notext", bools},
        {"blanktext", bools},
        {"oneanswer", choices},
        {"rightzero", choices},
        {"rightfour", choices},
        {"answerstext", choices},
        {"nopicturetext", pictures},
        {"onecard", cards},
        {"onemap", "NUV_Questions.Concept"},
    };
    for (const auto& [id, fields] : bad) {
        put(tableOf.at(id), id, fields);
    }
    Create();
    // Past the last table's start wait, which ends by about 25 s.
    Seconds(27);
    EXPECT_EQ(raised, 1);
    // A set makes the comparison independent of the order in which tables and rows arrive.
    std::set<std::string> received;
    for (const auto& q : repository->AllQuestions()) {
        received.insert(q->IdText());
    }
    EXPECT_EQ(received, (std::set<std::string>{"ok", "ok-choice", "ok-picture", "ok-cards"}));
    // One warning of the repository per bad question, plus the persistence client's
    // one for the wrong-typed attribute.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), bad.size() + 1);
    for (const auto& [id, fields] : bad) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Question " + id + " kept out")) << id;
    }
    // The quoted id sets the client's message apart from the repository's, which writes the id
    // without quotes.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"answerstext\""));
}

// The first repository keeps the static _instance; the newcomer removes only its component and
// leaves its object in the world.
TEST_F(Repository, ASecondRepositoryRemovesItself) {
    Create();
    auto* first = repository;
    auto& object = world.CreateObject("Second");
    auto& second = object.AddComponent<QuestionsRepository>();
    (void)second;
    // After this frame the reference to the second component must not be used, so the object is
    // asked for it instead.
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

// Adds quiz sorters to the repository fixture, so that questions can be followed from the store to
// a finished quiz.
class Road : public Repository {
protected:
    // The data folder shared by the sorters of one test: what the first one saves there is what
    // the next one can start from.
    ScratchData data;
    QuestionResultVar questionResult;

    // Wires the sorter while its object is inactive, so that it starts with its link and
    // repository set. Before Create() the repository passed on is null, and the link points to a
    // local port where no server is expected.
    Quiz::QuestionsSorter& NewSorter(const std::string& name) {
        auto& object = world.CreateObject(name);
        object.SetActive(false);
        auto& sorter = object.AddComponent<Quiz::QuestionsSorter>();
        sorter.LINK = "http://127.0.0.1:1/nuv-data/";
        sorter.questionsRepository = repository;
        object.SetActive(true);
        return sorter;
    }
    // Draws a quiz of 2 easy, 2 medium and 2 hard questions and returns the ids in order. Spares
    // get a prefix, so a question that moves between quiz and spares changes the result too.
    std::vector<std::string> Quiz(Quiz::QuestionsSorter& sorter, std::uint64_t seed) {
        ListSupport::Seed(seed);
        // The counts are static and shared between sorters; left over from an earlier quiz, they
        // could change the draw despite the equal seed.
        Quiz::QuestionsSorter::QuestionBaseCount::Clear();
        AwsApi::Questions::QuestionSequence extras;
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

// Takes one set of questions through three sources in turn. The total is 185 each time, so the
// steps between the checks decide which source is being tested.
TEST_F(Road, FirstStartUsesTheBuiltInSetThenTheDownloadThenTheFile) {
    engine::Resources::Clear();
    Quiz::RegisterBuiltInQuestions();
    auto& first = NewSorter("First");
    EXPECT_EQ(first.allQuestions.size(), 185u);  // the demo tables, built in

    SeedDemo(store->inner);
    Create();
    // The sorter was made before Create() and holds a null repository, so it gets the real one
    // before the loaded event can call it.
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
    auto& second = NewSorter("Second");
    ASSERT_EQ(second.allQuestions.size(), 185u);
    // Equal seeds give equal quizzes only if the file brings the questions back in the same order
    // and with the fields the draw uses.
    EXPECT_EQ(Quiz(second, 11), online);
    // Both sorters point to the repository, so they are switched off before ~Repository() destroys
    // it.
    first.gameObject().SetActive(false);
    second.gameObject().SetActive(false);
}

#include "gamedata/ContentLoader.h"
#include "gamedata/Stage.h"
#include "gamedata/StoreEvent.h"

// Asks for a quiz for each stage of the demo content, by area for the first three levels and by
// campaign for the last.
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
    // Checks one stage, given either an area or a campaign. A failed ASSERT in here leaves only
    // this lambda, so the remaining stages are still checked.
    auto check = [&](const GameData::Stage& stage, int levelIndex, std::optional<std::string> area,
                     std::optional<std::string> campaign, const std::string& where) {
        AwsApi::Questions::QuestionSequence extras;
        auto quiz =
            sorter.GetQuestionSequenceNew(stage.questionsEasy, stage.questionsMedium,
                                          stage.questionsHard, levelIndex, extras, area, campaign);
        ASSERT_EQ(quiz.size(),
                  static_cast<std::size_t>(stage.questionsEasy + stage.questionsMedium +
                                           stage.questionsHard))
            << where;
        // The expected order of difficulty: a stage with 1 hard, 2 medium and 1 easy question must
        // give Hard, Medium, Medium, Easy.
        std::vector<std::string> expected;
        expected.insert(expected.end(), stage.questionsHard, "Hard");
        expected.insert(expected.end(), stage.questionsMedium, "Medium");
        expected.insert(expected.end(), stage.questionsEasy, "Easy");
        std::vector<std::string> got;
        for (const auto& q : quiz)
            got.push_back(q->Difficulty.value_or(""));
        EXPECT_EQ(got, expected) << where;
        // The index counts from 0 and Level from 1, so index 0 needs Level 1 and the campaigns'
        // index 3 needs Level 4.
        for (const auto& q : quiz)
            EXPECT_EQ(q->Level, levelIndex + 1) << where << " " << *q->Id;
        EXPECT_FALSE(extras.empty()) << where;
        for (const auto& q : extras) {
            // typeid on this reference gives the question's real class, not the base class of the
            // pointer.
            const auto& question = *q;
            EXPECT_TRUE(typeid(question) != typeid(ImageQuestion) &&
                        typeid(question) != typeid(CardsQuestion))
                << where;
        }
    };
    int stages = 0;
    // Stops before index 3, which belongs to the campaigns and is checked in the loop below.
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
    // The loops would pass without checking a thing if the content were empty, so a minimum number
    // of stages is required.
    EXPECT_GT(stages, 9);
    sorter.gameObject().SetActive(false);
}

// Stores ten rows, of which three get through: c-ok, k-ok and k-none-right. A concept question
// needs exactly two maps, both complete. Four cards are accepted while none or five are not, and
// having no right card is no reason to refuse.
TEST_F(Repository, ConceptAndCardQuestionsTheScreensCannotShowAreKeptOutByName) {
    const std::string common = std::string(R"("Level":{"N":"1"},"Difficulty":{"S":"Easy"},)") +
                               R"("Theme":{"S":")" + THEME + R"("},"InGame":{"S":"InGame"})";
    auto map = [](const std::string& fields) { return R"({"M":{)" + fields + "}}"; };
    const std::string whole = map(R"("Concept":{"S":"A"},"Option1":{"S":"a"},"Option2":{"S":"b"})");
    // The trailing underscore is needed because concept is a keyword from C++20 on.
    auto concept_ = [&](const std::string& id, const std::string& maps) {
        store->inner.PutItem("NUV_Questions.Concept",
                             dynamo::DecodeItem(R"({"Id":{"S":")" + id + R"("},)" + common +
                                                R"(,"Concepts":{"L":[)" + maps + "]}}"));
    };
    // Writes IsCorrect as the number 1 or 0, where the test above uses BOOL. Neither form may draw
    // a warning, as both tests count them exactly.
    auto card = [](bool right) {
        return std::string(R"({"M":{"ImageUri":{"S":"c.png"},"IsCorrect":{"N":")") +
               (right ? "1" : "0") + R"("}}})";
    };
    auto cards = [&](const std::string& id, std::vector<bool> rights) {
        std::string list;
        for (bool r : rights) {
            list += (list.empty() ? "" : ",") + card(r);
        }
        store->inner.PutItem(
            "NUV_Questions.Cards",
            dynamo::DecodeItem(R"({"Id":{"S":")" + id + R"("},)" + common +
                               R"(,"Question":{"S":"Q"},"Cards":{"L":[)" + list + "]}}"));
    };
    concept_("c-ok", whole + "," + whole);
    concept_("c-three", whole + "," + whole + "," + whole);
    // The two complete maps after the broken one do not make up for it.
    concept_("c-first-incomplete",
             map(R"("Concept":{"S":"A"},"Option1":{"S":"a"})") + "," + whole + "," + whole);
    // An option of just a space counts as missing, so only one complete map is left.
    concept_("c-blank-option",
             whole + "," + map(R"("Concept":{"S":"B"},"Option1":{"S":" "},"Option2":{"S":"d"})"));
    concept_("c-none", "");
    cards("k-ok", {true, false, true, false});
    cards("k-none-right", {false, false});
    cards("k-five", {true, false, false, false, false});
    cards("k-five-right", {true, true, true, true, true});
    cards("k-empty", {});
    Create();
    Seconds(27);
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(Received(R::ConceptQuestion), 1u);
    EXPECT_EQ(repository->Questions().at(R::ConceptQuestion)[0]->Id, "c-ok");
    ASSERT_EQ(Received(R::CardsQuestion), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 7u);
    for (const char* id : {"c-three", "c-first-incomplete", "c-blank-option", "c-none", "k-five",
                           "k-five-right", "k-empty"}) {
        // The space after the id matters: without it, the message for k-five-right would also
        // satisfy the check for k-five.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("Question ") + id + " "))
            << id;
    }
}
