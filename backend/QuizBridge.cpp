/*
 * Turns quiz results into plain values for listeners that know nothing of the quiz's types. Both
 * subscribe functions add a handler to a variable's ValueSet; the handler checks the result,
 * converts it and calls the listener's function within the same notification.
 */
#include "backend/QuizBridge.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "quiz/QuizAssets.h"

namespace QuizBridge {

namespace {
// Widened to double because a float cannot hold the int32 maximum exactly. Out-of-range points
// stop at the nearest bound, since casting them would be undefined; -2.7 gives -2, and NaN or
// infinity gives 0.
std::int32_t Truncated(float points) {
    if (!std::isfinite(points)) {
        return 0;
    }
    const double t = std::trunc(static_cast<double>(points));
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
    return t >= MAX ? MAX : t <= MIN ? MIN : static_cast<std::int32_t>(t);
}

// The type comparison is exact: a class derived from one of the five kinds would be reported as
// BasicQuestion.
std::string QualifiedTypeName(const AwsApi::Questions::BasicQuestion& q) {
    using namespace AwsApi::Questions;
    const std::type_info& type = typeid(q);
    const char* name = "BasicQuestion";
    if (type == typeid(ObjectiveQuestion)) {
        name = "ObjectiveQuestion";
    } else if (type == typeid(ImageQuestion)) {
        name = "ImageQuestion";
    } else if (type == typeid(BooleanQuestion)) {
        name = "BooleanQuestion";
    } else if (type == typeid(CardsQuestion)) {
        name = "CardsQuestion";
    } else if (type == typeid(ConceptQuestion)) {
        name = "ConceptQuestion";
    }
    return std::string("AwsApi.Questions.") + name;
}
}  // namespace

void SubscribeQuizEnd(Subscriptions& subscriptions, QuizResultVar& var,
                      const std::function<void(const std::string* text)>& fn) {
    subscriptions.Add(var.ValueSet, [fn](const std::shared_ptr<Quiz::QuizResult>& r) {
        if (!r || !r->QuestionResults || r->QuestionResults->empty()) {
            fn(nullptr);
            return;
        }
        // The pointer passed on is to this local string, so a listener that needs the text later
        // must copy it.
        const std::string text = r->ToString();
        fn(&text);
    });
}

void SubscribeAnswers(Subscriptions& subscriptions, QuestionResultVar& var,
                      const std::function<void(const AnswerReport&)>& fn) {
    subscriptions.Add(var.ValueSet, [fn](const Quiz::QuestionResultPtr& r) {
        if (!r || !r->Question) {
            return;
        }
        AnswerReport report;
        report.qType = QualifiedTypeName(*r->Question);
        report.qId = r->Question->IdText();
        report.qLevel = r->Question->Level;
        report.qDifficulty = r->Question->Difficulty.value_or(std::string());
        report.isCorrect = r->Result == Quiz::QuestionResult::Type::Correct;
        // Hundredths: the float difference carries digits no one measured.
        report.timeUsed = std::round(static_cast<double>(r->TimeUsed()) * 100.0) / 100.0;
        report.chosenAnswer = r->ChosenAnswer;
        report.score = Truncated(r->Points);
        // Holds its own copy of `r`, so the points can still be read after this handler has
        // returned.
        report.scoreNow = [r] { return Truncated(r->Points); };
        fn(report);
    });
}

}  // namespace QuizBridge
