#pragma once
// The quiz's results seen from the activity reporters, as plain values: the reporters
// need only what a record stores, so only QuizBridge.cpp reads the quiz's result and
// question types.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/Subscriptions.h"

class QuizResultVar;
class QuestionResultVar;

namespace QuizBridge {

// One answered question, as the answer record stores it.
struct AnswerReport {
    std::string qType;  // "AwsApi.Questions." and the question's class name
    std::string qId;
    std::int32_t qLevel = 0;
    std::string qDifficulty;
    bool isCorrect = false;
    // Seconds taken, to the hundredth: the whole time on a time-out.
    double timeUsed = 0;
    // The result's ChosenAnswer; absent on a time-out and for concept questions.
    std::optional<std::string> chosenAnswer;
    std::int32_t score = 0;  // the points truncated toward zero, when the answer came
    // The points now: scoring fills them after the answer is announced, so the report
    // reads them when it is sent, a frame later.
    std::function<std::int32_t()> scoreNow;
};

// Both subscribe through the listener's own Subscriptions, so its Clear ends them.
// `fn` gets the result's text form, or nothing for a result without question results.
void SubscribeQuizEnd(Subscriptions& subscriptions, QuizResultVar& var,
                      const std::function<void(const std::string* text)>& fn);

// `fn` gets every question result that carries its question.
void SubscribeAnswers(Subscriptions& subscriptions, QuestionResultVar& var,
                      const std::function<void(const AnswerReport&)>& fn);

}  // namespace QuizBridge
