#pragma once
// The wiring every play screen repeats: a presenter, its countdown and the
// session. The timer's channel is shared by all presenters of a screen.
#include <functional>

#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "quiz/Core.h"
#include "quiz/QuestionBaseUI.h"
#include "quiz/Timmer.h"

namespace Quiz {

struct TimerChannel {
    IntVar* setTime = nullptr;
    IntVar* seconds = nullptr;
    FloatVar* progress = nullptr;
    Callback* initTimer = nullptr;
    Callback* stopTimer = nullptr;
    Callback* onTimeOut = nullptr;
};

void WireTimer(Timmer& timer, const TimerChannel& channel);

// onStart starts the timer and enables the answers, onStop stops both, and the
// result goes to the session.
void WirePresenter(QuestionBaseUI& presenter, const TimerChannel& channel, Core* core,
                   const std::function<void(bool)>& enableButtons = {});

// The session's five presenters and the buttons switches of the choice kinds.
void WireChoicePresenters(Core& core, TrueFalse* trueFalse, Objective* objective,
                          ImageObjective* imageObjective, const TimerChannel& channel);

}  // namespace Quiz
