// Quiz results for the reporter tests, made where the quiz headers can be seen.
#pragma once
#include <memory>
#include <string>

class QuizResultVar;
class QuestionResultVar;

namespace ActivityTest {

std::shared_ptr<QuizResultVar> NewQuizResultVar();
std::shared_ptr<QuestionResultVar> NewQuestionResultVar();
// A boolean question answered "true" with `points` and 4 of its 12.25 seconds left when
// `correct`, otherwise timed out.
void Answer(QuestionResultVar& var, const std::string& id, float points, bool correct);
// A right answer whose points are filled only after it was announced.
void AnswerScoredAfterwards(QuestionResultVar& var, const std::string& id, float points);
// A quiz result holding `answers` question results; returns its text form.
std::string EndQuiz(QuizResultVar& var, int answers);

}  // namespace ActivityTest
