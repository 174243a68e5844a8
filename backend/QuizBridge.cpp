#include "backend/QuizBridge.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "quiz/QuizAssets.h"

namespace QuizBridge {

namespace {
const char QUIZ_END_KEY = 0;
const char ANSWER_KEY = 0;

std::int32_t Truncated(float points) {
    if (!std::isfinite(points)) {
        return 0;
    }
    const double t = std::trunc(static_cast<double>(points));
    constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
    return t >= MAX ? MAX : t <= MIN ? MIN : static_cast<std::int32_t>(t);
}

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

void SubscribeQuizEnd(QuizResultVar& var, const void* owner,
                      const std::function<void(const std::string* text)>& fn) {
    using D = DelegateGeneric<std::shared_ptr<Quiz::QuizResult>>;
    var.ValueSet.Subscribe(
        D(owner, &QUIZ_END_KEY, [fn](const std::shared_ptr<Quiz::QuizResult>& r) {
            if (!r || !r->QuestionResults || r->QuestionResults->empty()) {
                fn(nullptr);
                return;
            }
            const std::string text = r->ToString();
            fn(&text);
        }));
}

void UnsubscribeQuizEnd(QuizResultVar& var, const void* owner) {
    using D = DelegateGeneric<std::shared_ptr<Quiz::QuizResult>>;
    var.ValueSet.Unsubscribe(D(owner, &QUIZ_END_KEY, nullptr));
}

void SubscribeAnswers(QuestionResultVar& var, const void* owner,
                      const std::function<void(const AnswerReport&)>& fn) {
    using D = DelegateGeneric<Quiz::QuestionResultPtr>;
    var.ValueSet.Subscribe(D(owner, &ANSWER_KEY, [fn](const Quiz::QuestionResultPtr& r) {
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
        report.scoreNow = [r] { return Truncated(r->Points); };
        fn(report);
    }));
}

void UnsubscribeAnswers(QuestionResultVar& var, const void* owner) {
    using D = DelegateGeneric<Quiz::QuestionResultPtr>;
    var.ValueSet.Unsubscribe(D(owner, &ANSWER_KEY, nullptr));
}

}  // namespace QuizBridge
