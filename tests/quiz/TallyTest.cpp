// What a quiz came to, as its summary shows it.
#include <gtest/gtest.h>

#include "quiz/QuizTally.h"

namespace {

using Type = Quiz::QuestionResult::Type;

Quiz::QuestionResultPtr Result(Type type, float points) {
    auto r = std::make_shared<Quiz::QuestionResult>();
    r->Result = type;
    r->Points = points;
    return r;
}

TEST(QuizTally, RightOfTheTotalAndThePointsEarned) {
    struct Case {
        const char* what;
        Quiz::QuestionResultList results;
        int right, total, points;
    };
    const Case cases[] = {
        {"nothing answered", {}, 0, 0, 0},
        {"right, wrong, out of time, right",
         {Result(Type::Correct, 20), Result(Type::Incorrect, 0), Result(Type::TimeOut, 0),
          Result(Type::Correct, 10)},
         2,
         4,
         30},
        // A system error shows as right feedback but was not answered right.
        {"a system error is not a right answer", {Result(Type::SystemError, 0)}, 0, 1, 0},
        // Fractional points of a repacked stage add up before the one rounding.
        {"halves add up before rounding",
         {Result(Type::Correct, 2.5f), Result(Type::Correct, 2.5f), Result(Type::Correct, 2.5f)},
         3,
         3,
         8},
        {"a missing record is not counted", {nullptr, Result(Type::Correct, 10)}, 1, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Quiz::QuizTally t = Quiz::TallyOf(c.results);
        EXPECT_EQ(t.right, c.right);
        EXPECT_EQ(t.total, c.total);
        EXPECT_EQ(t.points, c.points);
    }
}

}  // namespace
