/*
 * Fills the card slots from a cards question and turns the player's switches into one result.
 * InitQuestion gives slot i the record's card i, hides the slots left over and switches all of
 * them off. OnClickSubmit then asks the shown slots for their verdicts and passes the result to
 * Response.
 */
#include "quiz/Cards.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "quiz/TextTrim.h"

namespace Quiz {

void Cards::InitQuestion(const AwsApi::Questions::QuestionPtr& config) {
    // Read before the base call, so the slots are filled only if the question arrived in Idle,
    // whatever state the base leaves.
    const bool wasIdle = state == State::Idle;
    QuestionBaseUI::InitQuestion(config);
    if (!wasIdle) {
        return;
    }
    auto record = std::dynamic_pointer_cast<AwsApi::Questions::CardsQuestion>(config);
    // A null or other kind of question becomes an empty record: blank text, no cards.
    if (!record) {
        record = std::make_shared<AwsApi::Questions::CardsQuestion>();
    }
    if (question) {
        question->SetText(TrimWhiteSpace(record->Question.value_or(std::string())));
    }
    const std::size_t count = record->Cards ? record->Cards->size() : 0;
    shown_ = 0;
    for (std::size_t i = 0; i < cardItens.size(); ++i) {
        CardIten* slot = cardItens[i];
        if (!slot) {
            continue;
        }
        if (i < count) {
            slot->gameObject().SetActive(true);
            slot->questionId = record->IdText();
            slot->Configure((*record->Cards)[i], false);
            shown_ = i + 1;
        } else {
            slot->gameObject().SetActive(false);
        }
        slot->SetOn(false);
    }
}

void Cards::OnClickSubmit() {
    if (state != State::Ingame) {
        return;  // feedback only for an answer that counts
    }
    bool allRight = true;
    // The cards switched on, by their number in the record (from 1): "2,3", or "none".
    std::string chosen;
    // If cards 1 and 3 are right and the player chose 1 and 2, cards 2 and 3 show feedback and the
    // answer is Incorrect with "1,2".
    for (std::size_t i = 0; i < shown_ && i < cardItens.size(); ++i) {
        CardIten* slot = cardItens[i];
        if (!slot) {
            continue;
        }
        if (slot->IsOn()) {
            chosen += (chosen.empty() ? "" : ",") + std::to_string(i + 1);
        }
        if (!slot->IsCorrect()) {
            slot->ShowFeedback(true);
            allRight = false;
        }
    }
    Response(allRight ? QuestionResult::Type::Correct : QuestionResult::Type::Incorrect,
             chosen.empty() ? std::string("none") : chosen);
}

void Cards::EnableButtons(bool setEnable) {
    for (CardIten* slot : cardItens) {
        if (slot) {
            slot->ToggleEnable(setEnable);
        }
    }
}

}  // namespace Quiz
