/*
 * Hands both presenters to Core and to the timer wiring, then lets each one's onShow advance the
 * counter. Core takes the pointers even when null, while the rest is skipped for a null presenter.
 */
#include "quiz/CardsCorrelationWiring.h"

#include "quiz/ChoiceScreens.h"

namespace Quiz {

void WireCardsAndCorrelation(Core& core, Cards* cards, Correlation* correlation,
                             const TimerChannel& channel, QuestionCounter* counter) {
    core.questionCards = cards;
    core.questionCorrelation = correlation;
    if (cards) {
        WirePresenter(*cards, channel, &core, [cards](bool on) { cards->EnableButtons(on); });
    }
    if (correlation) {
        WirePresenter(*correlation, channel, &core,
                      [correlation](bool on) { correlation->EnableButtons(on); });
    }
    if (counter) {
        // The casts give the list one element type; a null pointer stays null.
        for (QuestionBaseUI* p :
             {static_cast<QuestionBaseUI*>(cards), static_cast<QuestionBaseUI*>(correlation)}) {
            if (p) {
                p->onShow.AddListener([counter] { counter->OnQuestionShown(); });
            }
        }
    }
}

}  // namespace Quiz
