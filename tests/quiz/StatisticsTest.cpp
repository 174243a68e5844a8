// The player statistics and question themes: ratios, categories, saved data, best and worst themes.
#include <gtest/gtest.h>

#include "QuizRig.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "quiz/QuestionThemes.h"
#include "quiz/ResultUI.h"
#include "quiz/Statistics.h"
#include "quiz/StatisticsWiring.h"

namespace {

using namespace quiztest;
using Type = QuestionResult::Type;

// The three identifiers differ only in their last character, which Order() uses as a short name.
// The letters are lower case on purpose, since lookup is case-sensitive.
const char* THEME_A = "00000000-0000-0000-0000-00000000000a";
const char* THEME_B = "00000000-0000-0000-0000-00000000000b";
const char* THEME_C = "00000000-0000-0000-0000-00000000000c";

// An empty category or theme leaves the field unset instead of storing an empty string. The id is
// built from the category, so a result without one has the id "q-", as the warning test expects.
Quiz::QuestionResultPtr Result(Type type, std::string category, std::string theme = "",
                               float total = 40, float left = 10, float points = 0,
                               float totalPoints = 5) {
    auto q = std::make_shared<BooleanQuestion>();
    q->Id = "q-" + category;
    if (!category.empty()) {
        q->Category = category;
    }
    if (!theme.empty()) {
        q->Theme = theme;
    }
    auto r = std::make_shared<QuestionResult>();
    r->Result = type;
    r->TotalTime = total;
    r->TimeLeft = left;
    r->Points = points;
    r->TotalPoints = totalPoints;
    r->Question = q;
    return r;
}

std::shared_ptr<Quiz::QuizResult> MakeQuiz(std::vector<Quiz::QuestionResultPtr> results) {
    auto quiz = std::make_shared<Quiz::QuizResult>();
    quiz->QuestionResults = std::make_shared<Quiz::QuestionResultList>(std::move(results));
    return quiz;
}

TEST(ResultFeedback, PicksOneEventPerOutcome) {
    QuizProgressionVar progression;
    engine::World world(std::make_unique<engine::SteppedTimeSource>());
    auto& object = world.CreateObject("Result");
    object.SetActive(false);
    auto& ui = object.AddComponent<Quiz::ResultUI>();
    ui.quizProgression = &progression;
    std::vector<std::string> got;
    ui.onShowResult.AddListener([&] { got.push_back("show"); });
    ui.onCorrect.AddListener([&] { got.push_back("correct"); });
    ui.onIncorrect.AddListener([&] { got.push_back("incorrect"); });
    ui.onTimeout.AddListener([&] { got.push_back("timeout"); });
    object.SetActive(true);
    // Each outcome raises the general event first and then one specific event, so four results
    // give eight entries. A system error is shown to the player as correct.
    for (Type t : {Type::Correct, Type::Incorrect, Type::TimeOut, Type::SystemError}) {
        progression.Rise(Result(t, "x"), std::make_shared<Quiz::QuestionResultList>());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"show", "correct", "show", "incorrect", "show",
                                             "timeout", "show", "correct"}));
}

// Runs the statistics component against plain variables: publishing a quiz result adds to the
// counts and sums in channels, and raising loaded only recomputes the ratios from what is there.
// The world is declared last and so destroyed first, while the variables its component uses are
// still alive.
class StatisticsFixture : public ::testing::Test {
protected:
    Callback loaded;
    QuizResultVar quizResult;
    GameData::StatisticsChannels channels;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    Statistics* stats = nullptr;

    void SetUp() override {
        auto& object = world.CreateObject("Statistics");
        object.SetActive(false);
        stats = &Quiz::AddStatistics(object, channels, quizResult, &loaded);
        // Written while the object is still inactive, so the zero expected by the first test shows
        // that old values do not survive activation.
        channels.memory.answered.Value(99);  // reset at creation
        object.SetActive(true);
    }
};

// With nothing answered every denominator is zero, and the ratios must come out as 0. A division
// result of NaN would fail these comparisons.
TEST_F(StatisticsFixture, NothingAnsweredGivesZeroRatios) {
    EXPECT_EQ(channels.memory.answered.Value(), 0);
    EXPECT_EQ(channels.correctRelative.Value(), 0.0f);
    EXPECT_EQ(channels.relativeTime.Value(), 0.0f);
    EXPECT_EQ(channels.relativePoints.Value(), 0.0f);
    EXPECT_EQ(channels.observation.relative.Value(), 0.0f);
}

TEST_F(StatisticsFixture, CountsOverallPerCategoryAndSums) {
    // Must exist before the quiz is published, because the warnings are logged while the results
    // are being counted.
    engine::LogCapture logs;
    quizResult.Value(MakeQuiz(
        {Result(Type::Correct, GameData::StatisticsChannels::MEMORY, "", 40, 30, 5, 5),
         Result(Type::Incorrect, GameData::StatisticsChannels::MEMORY, "", 40, 10, 0, 5),
         Result(Type::TimeOut, GameData::StatisticsChannels::OBSERVATION, "", 40, 0, 0, 10),
         Result(Type::SystemError, "", "", 20, 5, 0, 0),
         Result(Type::Correct, "cooking", "", 20, 15, 10, 10)}));
    // All five results count overall, including the one without a category and the one with an
    // unknown category, although those two enter no category count. Two right of five gives 0.4.
    EXPECT_EQ(channels.answered.Value(), 5);
    EXPECT_EQ(channels.correct.Value(), 2);  // SystemError is not a right answer here
    EXPECT_FLOAT_EQ(channels.correctRelative.Value(), 0.4f);
    EXPECT_EQ(channels.memory.answered.Value(), 2);
    EXPECT_EQ(channels.memory.correct.Value(), 1);
    EXPECT_FLOAT_EQ(channels.memory.relative.Value(), 0.5f);
    EXPECT_EQ(channels.observation.answered.Value(), 1);
    EXPECT_EQ(channels.observation.correct.Value(), 0);
    EXPECT_FLOAT_EQ(channels.totalTime.Value(), 160);
    // This sum is built from TimeLeft: 30 + 10 + 0 + 5 + 15 = 60, against a total time of 40 + 40
    // + 40 + 20 + 20 = 160.
    EXPECT_FLOAT_EQ(channels.answeredTime.Value(), 60);
    EXPECT_FLOAT_EQ(channels.relativeTime.Value(), 60.0f / 160.0f);
    EXPECT_FLOAT_EQ(channels.totalPoints.Value(), 30);
    // Points earned are 5 + 10 = 15 out of 5 + 5 + 10 + 0 + 10 = 30, hence the ratio 0.5.
    EXPECT_FLOAT_EQ(channels.gotPoints.Value(), 15);
    EXPECT_FLOAT_EQ(channels.relativePoints.Value(), 0.5f);
    EXPECT_TRUE(
        logs.Contains(engine::LogLevel::Warning,
                      "Queston q- don't have a category. All questions need to be in a category."));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning,
                              "Question q-cooking don't have a known category, verify if the "
                              "category setup and name are correct"));
}

TEST_F(StatisticsFixture, RecomputesWhenSavedDataArrives) {
    // Sets the counts and sums directly, as a restored save would. The ratios follow once loaded
    // is raised: 3 of 4, 25 of 100 and 1 of 2.
    channels.answered.Value(4);
    channels.correct.Value(3);
    channels.totalTime.Value(100);
    channels.answeredTime.Value(25);
    channels.observation.answered.Value(2);
    channels.observation.correct.Value(1);
    loaded.Rise();
    EXPECT_FLOAT_EQ(channels.correctRelative.Value(), 0.75f);
    EXPECT_FLOAT_EQ(channels.relativeTime.Value(), 0.25f);
    EXPECT_FLOAT_EQ(channels.observation.relative.Value(), 0.5f);
}

// Wires the themes component to variables for the quiz result, itself, and the best and worst
// theme, then loads three named themes. A published quiz updates the counts, reorders the list and
// sets best and worst. As above, the world comes last so that it is destroyed before the
// variables.
class ThemesFixture : public ::testing::Test {
protected:
    QuizResultVar quizResult;
    IntPtrVar pointer, best, worst;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    QuestionThemes* themes = nullptr;

    void SetUp() override {
        // Theme names are kept in the shared preferences, so entries from another test have to go
        // first.
        engine::Preferences::Shared().DeleteAll();
        auto& object = world.CreateObject("Themes");
        object.SetActive(false);
        themes = &object.AddComponent<QuestionThemes>();
        themes->pointer = &pointer;
        themes->quizResult = &quizResult;
        themes->themeBest = &best;
        themes->themeWorst = &worst;
        object.SetActive(true);
        struct Record {
            std::string Id;
            std::optional<std::string> Name;
        };
        // Given in the order c, a, b, so the sorting has something to do.
        themes->LoadFromRepository(
            std::vector<Record>{{THEME_C, "Caixa"}, {THEME_A, "Atendimento"}, {THEME_B, "Balcão"}});
    }
    // Joins the last character of each identifier, so "cab" means themes C, A, B in list order.
    std::string Order() const {
        std::string s;
        for (const auto& t : themes->themes) {
            s += t->guidString.back();
        }
        return s;
    }
    // Yields null while no best theme is set, which lets a test check for its absence directly.
    std::shared_ptr<QuestionThemes::Theme> Best() const {
        return best.Value() ? best.Get<QuestionThemes::Theme>() : nullptr;
    }
    std::shared_ptr<QuestionThemes::Theme> Worst() const {
        return worst.Value() ? worst.Get<QuestionThemes::Theme>() : nullptr;
    }
};

TEST_F(ThemesFixture, LoadsNamesSortsAndRemembersThemInPreferences) {
    // The component publishes itself through this variable, so others can reach it without a
    // direct link.
    EXPECT_EQ(pointer.Get<QuestionThemes>().get(), themes);
    EXPECT_EQ(Order(), "abc");  // unanswered themes in identifier order
    // Each name is saved under T followed by the identifier; a restored theme gets its name back
    // from there.
    EXPECT_EQ(engine::Preferences::Shared().GetString(std::string("T") + THEME_B), "Balcão");
    EXPECT_EQ(themes->FindTheme(std::string(THEME_A))->name, "Atendimento");
    // The same identifier with a capital A is not found, because lookup compares the text exactly.
    EXPECT_FALSE(themes->FindTheme(std::string("00000000-0000-0000-0000-00000000000A")));
    EXPECT_FALSE(themes->FindTheme(std::optional<std::string>()));
    EXPECT_FALSE(Best());
    EXPECT_FALSE(Worst());
}

TEST_F(ThemesFixture, OneAnsweredThemeIsBestAndWorstStaysEmpty) {
    // One right of two gives theme B a ratio of 0.5. The result with an unknown theme is ignored,
    // and a single answered theme is reported as best only, so it is never shown as worst too.
    quizResult.Value(
        MakeQuiz({Result(Type::Correct, "m", THEME_B), Result(Type::Incorrect, "m", THEME_B),
                  Result(Type::Correct, "m", "unknown-theme")}));
    ASSERT_TRUE(Best());
    EXPECT_EQ(Best()->guidString, THEME_B);
    EXPECT_FALSE(Worst());
    EXPECT_EQ(Best()->total, 2);
    EXPECT_FLOAT_EQ(Best()->GetNormal(), 0.5f);
    // The answered theme moves to the front; the unanswered ones keep identifier order behind it.
    EXPECT_EQ(Order(), "bac");
}

TEST_F(ThemesFixture, WeakestFirstThenStrongestThenUnanswered) {
    std::vector<Quiz::QuestionResultPtr> results;
    // Theme C ends with 2 right of 4 (0.5) and theme A with 3 of 4 (0.75), a timeout counting as a
    // wrong answer. The weakest leads, the strongest follows, and the unanswered B comes last.
    for (int i = 0; i < 4; ++i) {
        results.push_back(Result(i < 2 ? Type::Correct : Type::Incorrect, "m", THEME_C));
        results.push_back(Result(i < 3 ? Type::Correct : Type::TimeOut, "m", THEME_A));
    }
    quizResult.Value(MakeQuiz(results));
    EXPECT_EQ(Order(), "cab");
    EXPECT_EQ(Worst()->guidString, THEME_C);
    EXPECT_EQ(Best()->guidString, THEME_A);
}

TEST_F(ThemesFixture, SavedThemesRoundTripAndRepositoryRenamesKeepCounts) {
    quizResult.Value(MakeQuiz({Result(Type::Correct, "m", THEME_A)}));
    // The leading marker byte shows that saving appends to the buffer instead of replacing it.
    std::vector<std::uint8_t> bytes{0xEE};
    themes->ToByteArray(bytes);
    // One marker byte, a two-byte count and three records of fixed size. The count is stored low
    // byte first, so 3 reads as 3, 0.
    ASSERT_EQ(bytes.size(), 1u + 2 + 3 * QuestionThemes::THEME_BYTES);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(bytes[2], 0);

    // A fresh player restores them, names from the device preferences.
    auto& other = world.CreateObject("Restored").AddComponent<QuestionThemes>();
    // Reading starts after the marker and must leave the position exactly behind the last record,
    // so that whatever follows in the save can be read next.
    std::size_t at = 1;
    other.FromByteArray(bytes, at);
    EXPECT_EQ(at, bytes.size());
    auto restored = other.FindTheme(std::string(THEME_A));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->name, "Atendimento");
    EXPECT_EQ(restored->total, 1);
    struct Record {
        std::optional<std::string> Id, Name;
    };
    // Loading a known identifier renames the existing theme in place: the pointer taken earlier
    // sees the new name, the counts stay, and the two themes not in this list are kept.
    other.LoadFromRepository(std::vector<Record>{{THEME_A, "Atendimento ao cliente"}});
    EXPECT_EQ(other.themes.size(), 3u);
    EXPECT_EQ(restored->name, "Atendimento ao cliente");
    EXPECT_EQ(restored->correct, 1);

    // Cut short: nothing changes and the reader says why.
    std::vector<std::uint8_t> cut(bytes.begin() + 1, bytes.end() - 5);
    std::size_t pos = 0;
    const auto before = other.themes.size();
    EXPECT_THROW(other.FromByteArray(cut, pos), std::out_of_range);
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(other.themes.size(), before);
}

TEST(ThemeCounts, StopAtTheLargest16BitValue) {
    QuestionThemes::Theme t(*engine::Guid::Parse(THEME_A));
    // One below the signed 16-bit limit: the first Count reaches 32767 and the second must leave
    // both values there instead of wrapping to a negative number.
    t.total = 32766;
    t.correct = 32766;
    t.Count(true);
    t.Count(true);
    EXPECT_EQ(t.total, 32767);
    EXPECT_EQ(t.correct, 32767);
    EXPECT_FALSE(t.name);
    EXPECT_EQ(t.guidString, THEME_A);
}

}  // namespace
