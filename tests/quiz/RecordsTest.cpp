// Question records and results: difficulties, fixed-point numbers, the result texts byte for byte.
#include <gtest/gtest.h>

#include <locale>
#include <sstream>

#include "quiz/QuestionResult.h"
#include "quiz/Questions.h"
#include "quiz/TextTrim.h"

namespace {

using AwsApi::Questions::DifficultyRank;
using Quiz::QuestionResult;

// Pins the exact values and text that question records and results turn into: difficulty ranks,
// fixed-point numbers, one question's result, a whole quiz's summary and trimmed strings. Records
// are built in memory and compared with literal strings, so field order, key spelling and
// punctuation, down to the comma before the closing brace, are part of what is expected. The tests
// share no data, but one replaces the process-wide locale for a moment and puts it back.
TEST(Difficulty, RanksAreExactAndCaseSensitive) {
    EXPECT_EQ(DifficultyRank(std::string("Easy")), 0);
    EXPECT_EQ(DifficultyRank(std::string("Medium")), 1);
    EXPECT_EQ(DifficultyRank(std::string("Hard")), 2);
    // Text that matches no name ranks 0, so wrong case, a trailing blank and an absent value
    // cannot be told from Easy by rank.
    EXPECT_EQ(DifficultyRank(std::string("hard")), 0);
    EXPECT_EQ(DifficultyRank(std::string("Hard ")), 0);
    EXPECT_EQ(DifficultyRank(std::nullopt), 0);
}

struct FixedCase {
    float value;
    int decimals;
    const char* text;
};

// Ties go away from zero: 0.125 is exact in binary and gives 0.13, not the 0.12 of half-to-even
// rounding, and -1.25 gives -1.3. A value that rounds to zero drops its minus, and zero decimals
// write no dot, so 2.5 becomes 3.
TEST(FormatFixed, RoundsAndAlwaysWritesADot) {
    const FixedCase cases[] = {
        {40.0f, 2, "40.00"},   {30.5f, 2, "30.50"},
        {0.7625f, 2, "0.76"},  {0.0f, 1, "0.0"},
        {1.0f / 3, 2, "0.33"}, {0.125f, 2, "0.13"},
        {2.5f, 0, "3"},        {-0.004f, 2, "0.00"},
        {-1.25f, 1, "-1.3"},   {1234567.0f, 2, "1234567.00"},
        {0.05f, 1, "0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Quiz::FormatFixed(c.value, c.decimals), c.text) << c.value;
    }
}

// A Brazilian device writes "0,76" with the locale's separator; the text form must not.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(QuestionResultText, MatchesByteForByteWhateverTheLocale) {
    // The call returns the locale it replaces, kept for the restore. The new locale owns the
    // facet, so it needs no delete.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    auto question = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    question->Id = "abc";
    QuestionResult r;
    r.Result = QuestionResult::Type::Correct;
    r.TotalTime = 40;
    r.TimeLeft = 30.5f;
    r.RelativeTime = 30.5f / 40.0f;
    r.Question = question;
    const std::string text = r.ToString();
    // Restored once the text is made, so the comparison and later tests run under the former
    // locale.
    std::locale::global(previous);
    EXPECT_EQ(text,
              "\"result\":\"Correct\",\"totalTime\":40.00,\"tileLeft\":30.50,"
              "\"relativeTime\":0.76,\"points\":0.0,\"questionID\":\"abc\"");
}

TEST(QuestionResultText, NamesEveryOutcomeAndCopesWithoutAnId) {
    QuestionResult r;
    r.Result = QuestionResult::Type::SystemError;
    r.Question = std::make_shared<AwsApi::Questions::BasicQuestion>();
    EXPECT_EQ(r.ToString(),
              "\"result\":\"SystemError\",\"totalTime\":0.00,\"tileLeft\":0.00,"
              "\"relativeTime\":0.00,\"points\":0.0,\"questionID\":\"\"");
    EXPECT_STREQ(Quiz::TypeName(QuestionResult::Type::TimeOut), "TimeOut");
    EXPECT_STREQ(Quiz::TypeName(QuestionResult::Type::Incorrect), "Incorrect");
}

TEST(QuizResultText, SummarisesThreeAnswers) {
    auto list = std::make_shared<Quiz::QuestionResultList>();
    const QuestionResult::Type types[] = {QuestionResult::Type::Correct,
                                          QuestionResult::Type::Incorrect,
                                          QuestionResult::Type::TimeOut};
    const float left[] = {30, 10, 0};
    const float points[] = {5, 0, 0};
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_shared<QuestionResult>();
        r->Result = types[i];
        r->TotalTime = 40;
        r->TimeLeft = left[i];
        r->Points = points[i];
        list->push_back(r);
    }
    Quiz::QuizResult quiz;
    quiz.QuestionResults = list;
    // One right of three gives 0.33, a fraction rather than a percent figure; the times add up to
    // 3 x 40 = 120 and 30 + 10 + 0 = 40.
    EXPECT_EQ(quiz.ToString(),
              "{\"answered\":3,\"correct\":1,\"percentage\":0.33,\"totalTime\":120.00,"
              "\"timeLeft\":40.00,\"points\":5.00,}");
}

TEST(QuizResultText, EmptyQuizStaysWellFormed) {
    Quiz::QuizResult quiz;
    // With no answers the share must come out as 0.00, not as the result of 0 / 0.
    quiz.QuestionResults = std::make_shared<Quiz::QuestionResultList>();
    EXPECT_EQ(quiz.ToString(),
              "{\"answered\":0,\"correct\":0,\"percentage\":0.00,\"totalTime\":0.00,"
              "\"timeLeft\":0.00,\"points\":0.00,}");
}

TEST(TrimWhiteSpace, RemovesSpacesLineBreaksAndNoBreakSpaces) {
    EXPECT_EQ(Quiz::TrimWhiteSpace("  \t Yes \r\n"), "Yes");
    // In UTF-8 the no-break space is the two bytes C2 A0, which must go together.
    EXPECT_EQ(Quiz::TrimWhiteSpace("\xC2\xA0No\xC2\xA0"), "No");
    EXPECT_EQ(Quiz::TrimWhiteSpace("a b"), "a b");
    EXPECT_EQ(Quiz::TrimWhiteSpace(" \n "), "");
}

}  // namespace
