#pragma once
// Shared by the choice presenters: filling the answer slots and checking a record
// that people typed by hand, so a bad one is shown as far as it goes and named once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quiz/QuestionButton.h"
#include "quiz/Questions.h"

namespace Quiz {

// The delay before the right answer is revealed after a wrong press.
inline constexpr float REVEAL_DELAY = 0.75f;

// Shows one slot per answer (up to the slots there are), hides the rest. Returns
// how many slots were filled.
std::size_t ConfigureAnswerSlots(const std::vector<QuestionButton*>& buttons,
                                 const std::optional<std::vector<std::string>>& answers,
                                 const DelegateGeneric<QuestionButton*, std::intptr_t>& callback);

// The text of answer `index` (from 0) of a multiple-choice or picture question, as
// its record holds it; nothing for an index outside its answers or another kind.
std::optional<std::string> AnswerText(const AwsApi::Questions::BasicQuestion* question,
                                      std::intptr_t index);

// Collects what is wrong with a record; Report() writes it as one warning naming the question.
class RecordCheck {
public:
    explicit RecordCheck(const AwsApi::Questions::BasicQuestion& question);
    void Add(std::string problem) { problems_.push_back(std::move(problem)); }
    void CheckText(const std::optional<std::string>& text);
    void CheckAnswers(const std::optional<std::vector<std::string>>& answers);
    // The right answer must be one of the shown slots.
    void CheckRight(std::int32_t correctAnswer, std::int32_t correctIndex, std::size_t shown);
    void Report() const;
    bool Clean() const { return problems_.empty(); }

private:
    std::string id_;
    std::vector<std::string> problems_;
};

}  // namespace Quiz
