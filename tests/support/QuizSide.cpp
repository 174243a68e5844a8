// Quiz results for the reporter tests, made where the quiz headers can be seen.
#include "tests/support/QuizSide.h"

#include "quiz/QuizAssets.h"

namespace ActivityTest {

// Builds quiz result objects and hands them to the variables that the reporter tests use. The
// header only forward-declares the two variable classes, so a caller creates and fills them
// through these functions without including the quiz headers.
std::shared_ptr<QuizResultVar> NewQuizResultVar() {
    return std::make_shared<QuizResultVar>();
}
std::shared_ptr<QuestionResultVar> NewQuestionResultVar() {
    return std::make_shared<QuestionResultVar>();
}

void Answer(QuestionResultVar& var, const std::string& id, float points, bool correct) {
    auto q = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    q->Id = id;
    q->Level = 2;
    q->Difficulty = "Hard";
    auto r = std::make_shared<Quiz::QuestionResult>();
    r->Question = q;
    r->Points = points;
    r->TotalPoints = 10.5f;
    r->TotalTime = 12.25f;
    r->Result = correct ? Quiz::QuestionResult::Type::Correct : Quiz::QuestionResult::Type::TimeOut;
    // A timed-out result gets neither field here, so both keep whatever a new QuestionResult
    // starts with.
    if (correct) {
        r->TimeLeft = 4.0f;
        r->ChosenAnswer = "true";
    }
    var.Value(r);
}

void AnswerScoredAfterwards(QuestionResultVar& var, const std::string& id, float points) {
    auto q = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    q->Id = id;
    auto r = std::make_shared<Quiz::QuestionResult>();
    r->Question = q;
    r->Result = Quiz::QuestionResult::Type::Correct;
    // The variable gets the pointer while Points still has its starting value. The write below
    // goes to that same object, so the points show only to code that reads them later through the
    // pointer.
    var.Value(r);
    // As the progression does, after the result was announced.
    r->Points = points;
}

std::string EndQuiz(QuizResultVar& var, int answers) {
    auto result = std::make_shared<Quiz::QuizResult>();
    // The list is created even when `answers` is 0, which gives an empty list and not a null one.
    result->QuestionResults = std::make_shared<Quiz::QuestionResultList>();
    for (int i = 0; i < answers; ++i) {
        auto r = std::make_shared<Quiz::QuestionResult>();
        r->Points = 7.5f;
        r->TotalPoints = 10;
        r->TotalTime = 3.5f;
        result->QuestionResults->push_back(r);
    }
    var.Value(result);
    return result->ToString();
}

}  // namespace ActivityTest
