/*
 * Folds a quiz's results into one tally in a single pass, leaving null entries out of every count.
 */
#include "quiz/QuizTally.h"

#include <cmath>

namespace Quiz {

QuizTally TallyOf(const QuestionResultList& results) {
    QuizTally tally;
    double points = 0;
    for (const auto& r : results) {
        if (!r) {
            continue;
        }
        ++tally.total;
        if (r->Result == QuestionResult::Type::Correct) {
            ++tally.right;
        }
        if (r->Points > 0) {
            points += r->Points;
        }
    }
    // Two results of 2.5 points give 5 here, where rounding each would give 6.
    tally.points = static_cast<std::int32_t>(std::lround(points));
    return tally;
}

}  // namespace Quiz
