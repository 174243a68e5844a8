#pragma once
// What a quiz came to, for its summary: right answers of the questions answered and
// the points earned.
#include <cstdint>

#include "quiz/QuestionResult.h"

namespace Quiz {

struct QuizTally {
    int right = 0;
    int total = 0;
    std::int32_t points = 0;
};

// Only a Correct result counts as right; time-outs and wrong answers count in the total.
// Points are summed first and rounded once, so halves do not add up to more.
QuizTally TallyOf(const QuestionResultList& results);

}  // namespace Quiz
