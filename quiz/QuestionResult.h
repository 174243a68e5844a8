#pragma once
// The result of one question and of one whole quiz, with the text forms sent to
// the cloud inside the quiz-ended activity.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quiz/Questions.h"

namespace Quiz {

class QuestionResult {
public:
    enum class Type : std::int32_t { Correct = 0, Incorrect = 1, TimeOut = 2, SystemError = 3 };

    Type Result = Type::Correct;
    float TotalTime = 0;
    float TimeLeft = 0;
    float RelativeTime = 0;
    float Points = 0;
    float TotalPoints = 0;
    AwsApi::Questions::QuestionPtr Question;
    // What the player chose, as the answer record stores it: the answer's text for
    // the choice kinds, "true"/"false" for a true-or-false question, the numbers
    // (from 1) of the cards switched on for a cards question. Absent on a time-out
    // and for concept questions, whose answer is several pairings.
    std::optional<std::string> ChosenAnswer;

    // Seconds the player took: the whole time on a time-out, never negative.
    float TimeUsed() const;

    std::string ToString() const;
};

const char* TypeName(QuestionResult::Type type);

using QuestionResultPtr = std::shared_ptr<QuestionResult>;
using QuestionResultList = std::vector<QuestionResultPtr>;
using QuestionResultListPtr = std::shared_ptr<QuestionResultList>;

class QuizResult {
public:
    // The session's own list, not a copy: it is emptied when the next quiz starts.
    QuestionResultListPtr QuestionResults;

    std::string ToString() const;
};

// Fixed-point text with `decimals` places, rounded half away from zero, always
// with a dot: these texts travel inside a comma-separated form whatever the locale.
std::string FormatFixed(float value, int decimals);

}  // namespace Quiz
