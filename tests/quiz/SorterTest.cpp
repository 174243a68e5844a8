// The questions sorter: quotas by difficulty, nearest levels, campaigns before areas, spares.
#include <gtest/gtest.h>

#include <set>

#include "backend/Records.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "framework/ListSupport.h"
#include "gamedata/Area.h"
#include "gamedata/Stage.h"
#include "gamedata/StoreEvent.h"
#include "quiz/Configurator.h"
#include "quiz/PictureRegistry.h"
#include "quiz/QuestionCacheFile.h"
#include "quiz/QuestionsSorter.h"
#include "tests/support/PipelineRig.h"

using namespace pipelinetest;
using Quiz::QuestionsSorter;

namespace {

// Replaces the picture registry for these tests: every question counts as ready, so missing assets
// never shrink a sequence, and the lists handed over are recorded for the tests to inspect.
class RecordingRegistry : public Quiz::PictureRegistry {
public:
    bool QuestionAssetsReady(const BasicQuestion&) const override { return true; }
    std::shared_ptr<Quiz::ImagePathHolder> GetImagePath(const std::string&) override {
        // A new empty holder on each call, never null, so a caller can dereference the result.
        return std::make_shared<Quiz::ImagePathHolder>();
    }
    void CreateList(const std::vector<QuestionPtr>& q) override { created = q.size(); }
    // Copies the list of pointers, so it can still be read after the caller drops or changes its
    // own.
    void Preload(const std::vector<QuestionPtr>& q) override { preloaded = q; }
    std::size_t created = 0;
    std::vector<QuestionPtr> preloaded;
};

// Gives each test one live sorter in its own world. A test loads questions through Pool, raises
// their usage by publishing answers through Ask, then requests a sequence and looks at the quiz
// and the spares. The sorter belongs to the world's object, so the raw pointer here owns nothing.
class Sorter : public testing::Test {
protected:
    ScratchData data;
    engine::LogCapture log;
    engine::World world;
    RecordingRegistry registry;
    QuestionResultVar questionResult;
    QuestionsSorter* sorter = nullptr;

    // The current world, the shared counts and the registry are set up before the component
    // exists, so it never meets state left by an earlier test.
    Sorter() {
        engine::World::SetCurrent(&world);
        engine::Resources::Clear();
        // The usage counts are static and outlive a fixture, which is why they are cleared both
        // here and in the destructor.
        QuestionsSorter::QuestionBaseCount::Clear();
        Quiz::PictureRegistry::SetCurrent(&registry);
        // A fixed seed makes random ties fall the same way on each run, so a failure can be
        // repeated.
        ListSupport::Seed(7);
        auto& object = world.CreateObject("Sorter");
        // Kept inactive until questionResult and LINK are set, because activation is when the
        // component starts working with them.
        object.SetActive(false);
        sorter = &object.AddComponent<QuestionsSorter>();
        sorter->questionResult = &questionResult;
        // The trailing slash is part of the contract: bare file names are expected to follow this
        // prefix directly.
        sorter->LINK = "https://s3.example/nuv-data/";
        object.SetActive(true);
    }
    // Members are destroyed in reverse order, so questionResult and registry go before the world
    // that still holds the sorter. The subscription and the current pointers must therefore be
    // released in this body.
    ~Sorter() override {
        sorter->gameObject().SetActive(false);  // unsubscribe while the variables live
        Quiz::PictureRegistry::SetCurrent(nullptr);
        QuestionsSorter::QuestionBaseCount::Clear();
        engine::World::SetCurrent(nullptr);
    }
    // Replaces the whole pool and prepares it. Preparation edits the questions in place, so a test
    // that kept its own pointers sees the completed addresses and blanked explanations.
    void Pool(QuestionSequence pool) {
        sorter->allQuestions = std::move(pool);
        sorter->SortLoadedQuestions();
    }
    // Each pass publishes a new result, which the sorter hears as one answer: times = 3 raises the
    // usage of q by 3. The result type keeps its default, since usage does not depend on it.
    void Ask(const QuestionPtr& q, int times = 1) {
        for (int i = 0; i < times; ++i) {
            auto result = std::make_shared<Quiz::QuestionResult>();
            result->Question = q;
            questionResult.Value(result);
        }
    }
};

// A question without a difficulty gives an empty string, so it shows up as a mismatch in the
// comparison instead of throwing.
std::vector<std::string> Ranks(const QuestionSequence& list) {
    std::vector<std::string> out;
    for (const auto& q : list)
        out.push_back(q->Difficulty.value_or(""));
    return out;
}

}  // namespace

TEST_F(Sorter, QuotaHardFirstEasyLastWithSparesLeastUsedFirst) {
    QuestionSequence pool;
    for (int i = 0; i < 4; ++i)
        pool.push_back(Make("e" + std::to_string(i), 1, "Easy"));
    for (int i = 0; i < 3; ++i)
        pool.push_back(Make("m" + std::to_string(i), 1, "Medium"));
    for (int i = 0; i < 3; ++i)
        pool.push_back(Make("h" + std::to_string(i), 1, "Hard"));
    pool.push_back(Make("far", 3, "Hard"));
    Pool(pool);
    Ask(pool[0], 3);  // e0 is the most used easy question
    QuestionSequence extras;
    // The quotas come in the order easy, medium, hard, followed by the level index, while the quiz
    // comes back hardest first. Index 0 has level 1 as its nearest level.
    auto quiz = sorter->GetQuestionSequenceNew(2, 2, 2, 0, extras, std::nullopt, std::nullopt);
    EXPECT_EQ(Ranks(quiz),
              (std::vector<std::string>{"Hard", "Hard", "Medium", "Medium", "Easy", "Easy"}));
    // Three easy questions are still unused and the quota is two, so e0 with its three uses is not
    // needed.
    for (const auto& q : quiz)
        EXPECT_NE(q->Id, "e0");
    // Ten questions sit at level 1 and six are taken, which leaves four spares. The level 3
    // question is not among them.
    ASSERT_EQ(extras.size(), 4u);
    // The unused spares tie and may come in any order, so only their mix is compared; the place of
    // e0 at the end is certain.
    std::multiset<std::string> spareRanks;
    for (const auto& q : extras)
        spareRanks.insert(*q->Difficulty);
    EXPECT_EQ(spareRanks, (std::multiset<std::string>{"Easy", "Easy", "Hard", "Medium"}));
    EXPECT_EQ(extras.back()->Id, "e0");
}

TEST_F(Sorter, TooFewAtTheLevelFillsFromTheNearestLevel) {
    QuestionSequence pool;
    for (int i = 0; i < 5; ++i)
        pool.push_back(Make("a" + std::to_string(i), 1, "Easy"));
    for (int i = 0; i < 6; ++i)
        pool.push_back(Make("b" + std::to_string(i), 2, "Easy"));
    for (int i = 0; i < 6; ++i)
        pool.push_back(Make("c" + std::to_string(i), 4, "Easy"));
    Pool(pool);
    QuestionSequence extras;
    // The quotas add up to nine. Level 1 gives its five questions and level 2 the other four, so
    // level 4 is never reached. The pool is all easy, so the medium and hard quotas are filled
    // with easy questions too.
    auto quiz = sorter->GetQuestionSequenceNew(3, 3, 3, 0, extras, std::nullopt, std::nullopt);
    ASSERT_EQ(quiz.size(), 9u);
    int levelOne = 0;
    for (const auto& q : quiz) {
        EXPECT_LE(q->Level, 2);
        levelOne += q->Level == 1;
    }
    EXPECT_EQ(levelOne, 5);
}

TEST_F(Sorter, TheNearestLevelComesFirstHoweverFarTheTarget) {
    QuestionSequence pool;
    for (int level = 1; level <= 4; ++level)
        for (int i = 0; i < 5; ++i)
            pool.push_back(
                Make("l" + std::to_string(level) + "-" + std::to_string(i), level, "Easy"));
    Pool(pool);
    // Indexes past either end settle on the closest existing level: 5 and 1000 both give level 4,
    // and -20 gives level 1. The largest 32-bit value is included because adding even one to it in
    // that width would overflow.
    const struct {
        std::int32_t levelIndex;
        std::int32_t nearest;
    } cases[] = {{5, 4}, {11, 4}, {20, 4}, {1000, 4}, {2147483647, 4}, {-20, 1}};
    for (const auto& c : cases) {
        // Ties are broken at random, so one run could pick the right level by luck. Each level
        // holds five questions, enough for the quota of three without leaving it.
        for (int run = 0; run < 4; ++run) {
            QuestionSequence extras;
            auto quiz = sorter->GetQuestionSequenceNew(3, 0, 0, c.levelIndex, extras, std::nullopt,
                                                       std::nullopt);
            ASSERT_EQ(quiz.size(), 3u);
            for (const auto& q : quiz)
                EXPECT_EQ(q->Level, c.nearest) << "level index " << c.levelIndex;
        }
    }
}

TEST_F(Sorter, LevelsOutsideOneToFourAreNeverChosen) {
    // Levels 0 and 5 lie next to the valid range and would fill the quota of three, yet they must
    // appear neither in the quiz nor among the spares.
    Pool({Make("zero", 0, "Easy"), Make("five", 5, "Easy"), Make("one", 1, "Easy")});
    QuestionSequence extras;
    auto quiz = sorter->GetQuestionSequenceNew(3, 0, 0, 0, extras, std::nullopt, std::nullopt);
    ASSERT_EQ(quiz.size(), 1u);  // fewer candidates than the quota: all of them
    EXPECT_EQ(quiz[0]->Id, "one");
    EXPECT_TRUE(extras.empty());
}

TEST_F(Sorter, CampaignBeforeAreaBeforeUsage) {
    QuestionSequence pool;
    auto camp = Make("camp", 1, "Hard", "", "CAMP_NATAL");
    auto area = Make("area", 1, "Hard", "AREA_CAIXA");
    auto fresh = Make("fresh", 1, "Hard");
    pool = {fresh, area, camp};
    Pool(pool);
    // Usage is set against the expected order: by usage alone the result would be fresh (0), area
    // (3), camp (5). The quota equals the pool size, so only the ordering is tested.
    Ask(camp, 5);
    Ask(area, 3);
    QuestionSequence extras;
    auto quiz = sorter->GetQuestionSequenceNew(0, 0, 3, 0, extras, std::string("AREA_CAIXA"),
                                               std::string("CAMP_NATAL"));
    ASSERT_EQ(quiz.size(), 3u);
    EXPECT_EQ(quiz[0]->Id, "camp");
    EXPECT_EQ(quiz[1]->Id, "area");
    EXPECT_EQ(quiz[2]->Id, "fresh");
}

TEST_F(Sorter, SparesNeedNoPictures) {
    Pool({Make("h", 1, "Hard"), Make<ImageQuestion>("img", 1, "Hard"),
          Make<CardsQuestion>("cards", 1, "Hard"), Make("b", 1, "Hard")});
    QuestionSequence extras;
    // Any of the four may take the single hard place, picture questions included, so the test
    // checks only the size of the quiz and the kind of each spare.
    auto quiz = sorter->GetQuestionSequenceNew(0, 0, 1, 0, extras, std::nullopt, std::nullopt);
    EXPECT_EQ(quiz.size(), 1u);
    for (const auto& q : extras) {
        // typeid gives the dynamic type only for an expression of polymorphic class type, so the
        // pointer is dereferenced into a reference first. Applied to the pointer itself it would
        // name the pointer type.
        const auto& question = *q;
        EXPECT_EQ(typeid(question), typeid(BooleanQuestion)) << *q->Id;
    }
}

TEST_F(Sorter, EqualUsageTiesFallAtRandom) {
    QuestionSequence pool;
    for (int i = 0; i < 8; ++i)
        pool.push_back(Make("q" + std::to_string(i), 1, "Easy"));
    Pool(pool);
    std::set<std::string> firsts;
    // No answer is published between rounds, so all eight questions stay equally unused and only
    // chance decides which comes first. At least four different ones must lead over thirty rounds.
    for (int round = 0; round < 30; ++round) {
        QuestionSequence extras;
        // The id is copied into the set within this one expression, before the temporary sequence
        // is destroyed.
        firsts.insert(
            *sorter->GetQuestionSequenceNew(1, 0, 0, 0, extras, std::nullopt, std::nullopt)[0]->Id);
    }
    EXPECT_GT(firsts.size(), 3u);
}

TEST_F(Sorter, PreparingCompletesAddressesAndBlanksOneWordExplanations) {
    auto image = Make<ImageQuestion>("img", 1, "Easy");
    image->ImageUri = "q_cliente.png";
    auto cards = Make<CardsQuestion>("cards", 1, "Easy");
    // Addresses inside the cards are completed one by one, just like the address of an image
    // question.
    cards->Cards = std::vector<Card>{{"a.png", true}};
    auto word = Make("w", 1, "Easy");
    word->Explanation = "Correto";
    auto hyphen = Make("h", 1, "Easy");
    // A lone hyphen has no second word, so it is blanked like any one-word explanation.
    hyphen->Explanation = "-";
    auto words = Make("s", 1, "Easy");
    words->Explanation = "Duas palavras";
    Pool({image, cards, word, hyphen, words});
    EXPECT_EQ(image->ImageUri, "https://s3.example/nuv-data/q_cliente.png");
    EXPECT_EQ((*cards->Cards)[0].ImageUri, "https://s3.example/nuv-data/a.png");
    EXPECT_EQ(word->Explanation, "");
    EXPECT_EQ(hyphen->Explanation, "");
    EXPECT_EQ(words->Explanation, "Duas palavras");
    // The registry receives the whole pool, not just the two questions that have pictures.
    EXPECT_EQ(registry.created, 5u);
}

TEST_F(Sorter, EveryAnswerRaisesBothCounters) {
    auto q = Make("q-bool-9", 1, "Easy");
    Pool({q});
    Ask(q);
    // A timeout is published explicitly to show that an unanswered question counts as used as
    // well.
    auto timeout = std::make_shared<Quiz::QuestionResult>();
    timeout->Question = q;
    timeout->Result = Quiz::QuestionResult::Type::TimeOut;
    questionResult.Value(timeout);
    auto& prefs = engine::Preferences::Shared();
    // Both counters are saved under keys built around the id: C before it for one, E before and T
    // after it for the other. The in-memory base count must agree with the saved one.
    EXPECT_EQ(prefs.GetInt("Cq-bool-9"), 2);
    EXPECT_EQ(prefs.GetInt("Eq-bool-9T"), 2);
    EXPECT_EQ(QuestionsSorter::QuestionBaseCount::GetCount(q), 2);
}

TEST_F(Sorter, CountersStartFromThePreferences) {
    // The two starting values differ, so reading one counter from the key of the other would show.
    engine::Preferences::Shared().SetInt("Cold", 4);
    engine::Preferences::Shared().SetInt("EoldT", 6);
    auto q = Make("old", 1, "Easy");
    Pool({q});
    EXPECT_EQ(QuestionsSorter::QuestionBaseCount::GetCount(q), 4);
    // Entries are keyed by the question's raw address, and at() throws if loading the pool made no
    // entry for this question.
    EXPECT_EQ(sorter->questionsExtras.at(q.get()).times, 6);
}

namespace {
class FixedSource : public Quiz::QuestionSource {
public:
    QuestionSequence questions;
    // Returns a copy of the list that shares its questions, so preparation changes the same image
    // object the test holds.
    QuestionSequence AllQuestions() const override { return questions; }
};
}  // namespace

TEST_F(Sorter, LoadedPoolIsCachedWithCloudAddresses) {
    FixedSource source;
    auto image = Make<ImageQuestion>("img", 1, "Easy");
    image->ImageUri = "bare.png";
    source.questions = {image};
    sorter->questionsRepository = &source;
    // The cache must hold the address as the source gave it, while the question in memory gets the
    // full one. Writing the cache after the prefix was added would store the wrong form.
    sorter->OnQuestionsLoaded();
    EXPECT_EQ(image->ImageUri, "https://s3.example/nuv-data/bare.png");
    auto cached = sorter->LoadQuestionsFromFile();
    ASSERT_TRUE(cached);
    // The cast is valid because the only question cached is an ImageQuestion.
    EXPECT_EQ(static_cast<const ImageQuestion&>(*(*cached)[0]).ImageUri, "bare.png");
}

TEST_F(Sorter, SecondOperationByExactLevelWithFallBacks) {
    QuestionSequence pool;
    for (int i = 0; i < 3; ++i)
        pool.push_back(Make("e" + std::to_string(i), 2, "Easy", "A"));
    for (int i = 0; i < 3; ++i)
        pool.push_back(Make("m" + std::to_string(i), 2, "Medium"));
    pool.push_back(Make("x", 1, "Hard"));
    Pool(pool);
    std::optional<QuestionSequence> extras;
    // Five questions are asked for at level 2. Area A has only three, which gives the first
    // warning, and the level has no hard question, which gives the second. The six questions of
    // level 2 still make up the five.
    auto quiz = sorter->GetQuestionSequence(2, 2, 1, 2, extras, std::string("A"));
    ASSERT_TRUE(quiz);
    EXPECT_EQ(quiz->size(), 5u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not enogh questions in this area (A)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not enogh questions by difficulty!"));
    EXPECT_FALSE(extras);
    std::optional<QuestionSequence> none;
    // Quotas that add up to zero return no sequence at all, which callers must tell apart from an
    // empty one.
    EXPECT_FALSE(sorter->GetQuestionSequence(0, 0, 0, 2, none, std::nullopt));
    // Ten are wanted and the pool has seven, so the whole pool comes back, including the level 1
    // question.
    auto all = sorter->GetQuestionSequence(10, 0, 0, 2, none, std::nullopt);
    EXPECT_EQ(all->size(), pool.size());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not enogh questions! Required 10"));
}

// ---- the configurator ----

class ConfiguratorTest : public Sorter {
protected:
    // These belong to the derived class and are destroyed before the base's world, which owns the
    // configurator. The destructor below therefore deactivates it while they still exist.
    Callback onQuizInit, onQuizEnd;
    QuestionList questionList;
    StageVar currentStage;
    IntVar currentLevelIndex;
    IntPtrVar currentStoreEvent;
    AreaVar currentArea;
    Quiz::Configurator* configurator = nullptr;

    ConfiguratorTest() {
        auto& object = world.CreateObject("Configurator");
        // The base constructor has already made the sorter active, so it can be wired in here; the
        // configurator stays inactive until every field is set.
        object.SetActive(false);
        configurator = &object.AddComponent<Quiz::Configurator>();
        configurator->questionsSorter = sorter;
        configurator->onQuizInit = &onQuizInit;
        configurator->onQuizEnd = &onQuizEnd;
        configurator->questionList = &questionList;
        configurator->currentStage = &currentStage;
        configurator->currentLevelIndex = &currentLevelIndex;
        configurator->currentStoreEvent = &currentStoreEvent;
        configurator->currentArea = &currentArea;
        object.SetActive(true);
        auto stage = std::make_shared<GameData::Stage>();
        stage->questionsEasy = 1;
        stage->questionsMedium = 1;
        stage->questionsHard = 1;
        currentStage.Value(stage);
        QuestionSequence pool;
        // Each difficulty gets a plain, an area and a campaign question. With one question per
        // difficulty on the stage, either the area or the campaign can fill the whole quiz.
        for (const char* d : {"Easy", "Medium", "Hard"}) {
            pool.push_back(Make(std::string("plain-") + d, 1, d));
            pool.push_back(Make(std::string("area-") + d, 1, d, "AREA_CAIXA"));
            pool.push_back(Make(std::string("camp-") + d, 1, d, "", "CAMP_NATAL"));
        }
        Pool(pool);
    }
    ~ConfiguratorTest() override { configurator->gameObject().SetActive(false); }
};

TEST_F(ConfiguratorTest, LoginPreparesAndQuizInitHandsTheLists) {
    AwsApi::Questions::QuestionSequencePtr gotMain, gotExtras;
    questionList.ValueSet.Subscribe(Delegate<QuestionSequencePtr, QuestionSequencePtr>(
        [&](QuestionSequencePtr m, QuestionSequencePtr e) {
            gotMain = m;
            gotExtras = e;
        }));
    // A login without a player prepares nothing, so the question list stays null.
    configurator->OnLogin(nullptr);
    EXPECT_FALSE(configurator->questions);
    currentStage.Value()->questionsEasy = 1;
    configurator->OnLogin(std::make_shared<NuvBackend::NuvPlayer>());
    ASSERT_TRUE(configurator->questions);
    EXPECT_EQ(configurator->questions->size(), 3u);
    // Only the three questions of the quiz are preloaded, without the spares.
    EXPECT_EQ(registry.preloaded.size(), 3u);
    EXPECT_EQ(currentStage.Value()->questionsEasy, 1);  // quotas survive the reset
    onQuizInit.Rise();
    // The pointers themselves are compared: listeners receive the very lists the configurator
    // holds, not copies.
    EXPECT_EQ(gotMain, configurator->questions);
    EXPECT_EQ(gotExtras, configurator->extras);
}

TEST_F(ConfiguratorTest, CampaignAndAreaArePassed) {
    auto area = std::make_shared<GameData::Area>();
    area->databaseId = "AREA_CAIXA";
    currentArea.Value(area);
    auto running = std::make_shared<GameData::StoreEvent>();
    running->databaseId = "CAMP_NATAL";
    currentStoreEvent.Set(running);
    // The end of a quiz prepares the next one. With area and campaign both set, the campaign takes
    // all three places.
    onQuizEnd.Rise();
    ASSERT_EQ(configurator->questions->size(), 3u);
    for (const auto& q : *configurator->questions) {
        EXPECT_EQ(q->Campaign, "CAMP_NATAL") << *q->Id;
    }
    // With no campaign running, the next preparation falls back to the area questions.
    currentStoreEvent.Set(nullptr);
    onQuizEnd.Rise();
    for (const auto& q : *configurator->questions) {
        EXPECT_EQ(q->Area, "AREA_CAIXA") << *q->Id;
    }
}

TEST_F(ConfiguratorTest, AStageWithNoQuestionsIsLeftAsItWas) {
    const auto stage = currentStage.Value();
    // Leaves visible progress on the stage, so a reset would show in the checks below.
    stage->CorrectEasy = 1;
    stage->SetComplete(true);
    Pool({});
    onQuizEnd.Rise();
    // An empty pool still yields a list, empty but not null, and the stage keeps its progress.
    ASSERT_TRUE(configurator->questions);
    EXPECT_TRUE(configurator->questions->empty());
    EXPECT_TRUE(stage->Complete());
    EXPECT_EQ(stage->CorrectEasy, 1);

    Pool({Make("e", 1, "Easy")});
    onQuizEnd.Rise();  // with questions, the stage is played from zero
    EXPECT_EQ(configurator->questions->size(), 1u);
    EXPECT_FALSE(stage->Complete());
    EXPECT_EQ(stage->CorrectEasy, 0);
}
