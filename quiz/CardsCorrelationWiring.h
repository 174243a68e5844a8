#pragma once
// Puts the cards and concept presenters into a play screen's session, as the
// choice presenters are: timer, answer switches, results, and the question counter.
#include "quiz/Cards.h"
#include "quiz/CardsScreen.h"
#include "quiz/Core.h"
#include "quiz/Correlation.h"
#include "quiz/CorrelationScreen.h"
#include "quiz/PresenterWiring.h"

namespace Quiz {

class QuestionCounter;

void WireCardsAndCorrelation(Core& core, Cards* cards, Correlation* correlation,
                             const TimerChannel& channel, QuestionCounter* counter = nullptr);

}  // namespace Quiz
