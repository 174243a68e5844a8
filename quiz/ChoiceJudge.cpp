/*
 * Fills the answer buttons of a choice question, looks up an answer's text by its index, and
 * gathers the faults of a question record into one warning. Slot filling hands back the number of
 * slots shown, which the right-answer check then takes as its upper limit. RecordCheck copies the
 * question's id when built, its checks append to one list, and Report must come last because it
 * logs what has been collected by then.
 */
#include "quiz/ChoiceJudge.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "quiz/TextTrim.h"

namespace Quiz {

std::size_t ConfigureAnswerSlots(const std::vector<QuestionButton*>& buttons,
                                 const std::optional<std::vector<std::string>>& answers,
                                 const DelegateGeneric<QuestionButton*, std::intptr_t>& callback) {
    const std::size_t count = answers ? answers->size() : 0;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QuestionButton* slot = buttons[i];
        if (!slot) {
            // A null slot still uses up its index: with slots {a, null, c} and three answers, c
            // gets answer 2 and the count returned is 2.
            continue;
        }
        if (i < count) {
            slot->gameObject().SetActive(true);
            slot->Configure((*answers)[i], callback, static_cast<std::intptr_t>(i));
            ++shown;
        } else {
            slot->gameObject().SetActive(false);
        }
    }
    return shown;
}

std::optional<std::string> AnswerText(const AwsApi::Questions::BasicQuestion* question,
                                      std::intptr_t index) {
    using namespace AwsApi::Questions;
    const std::optional<std::vector<std::string>>* answers = nullptr;
    if (const auto* objective = dynamic_cast<const ObjectiveQuestion*>(question)) {
        answers = &objective->Answers;
    } else if (const auto* image = dynamic_cast<const ImageQuestion*>(question)) {
        answers = &image->Answers;
    }
    // The pointer is null for another kind of question or a null one, and the optional is empty
    // when the record has no list.
    if (!answers || !*answers || index < 0 ||
        static_cast<std::size_t>(index) >= (*answers)->size()) {
        return std::nullopt;
    }
    return (**answers)[static_cast<std::size_t>(index)];
}

RecordCheck::RecordCheck(const AwsApi::Questions::BasicQuestion& question)
    : id_(question.IdText()) {}

void RecordCheck::CheckText(const std::optional<std::string>& text) {
    if (!text || TrimWhiteSpace(*text).empty()) {
        Add("the question text is empty");
    }
}

void RecordCheck::CheckAnswers(const std::optional<std::vector<std::string>>& answers) {
    if (!answers || answers->empty()) {
        Add("it has no answers");
        return;
    }
    for (std::size_t i = 0; i < answers->size(); ++i) {
        if (TrimWhiteSpace((*answers)[i]).empty()) {
            Add("answer " + std::to_string(i + 1) + " is empty");
        }
    }
}

void RecordCheck::CheckRight(std::int32_t correctAnswer, std::int32_t correctIndex,
                             std::size_t shown) {
    // CorrectAnswer counts from 1 and the index from 0. The raw number is tested too, because a
    // caller may have clamped the index: 0 clamped to index 0 would otherwise pass as the first
    // answer.
    if (correctAnswer < 1 || correctIndex < 0 || static_cast<std::size_t>(correctIndex) >= shown ||
        correctIndex != correctAnswer - 1) {
        Add("CorrectAnswer " + std::to_string(correctAnswer) + " is not one of the " +
            std::to_string(shown) + " answers shown");
    }
}

void RecordCheck::Report() const {
    if (problems_.empty()) {
        return;
    }
    std::string text = "Question " + id_ + " has a bad record: ";
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        if (i > 0) {
            text += "; ";
        }
        text += problems_[i];
    }
    engine::Log::Warning(text);
}

}  // namespace Quiz
