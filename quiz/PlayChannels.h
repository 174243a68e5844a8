#pragma once
// The channels a quiz session talks through, owned in one place (the game's
// composition, or a test's rig) and handed to the play screen as its assets.
#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/PresenterWiring.h"
#include "quiz/QuizAssets.h"

namespace Quiz {

struct PlayChannels {
    Callback gameStart, gameEnd, onResultHide;
    // Raised when a stage's quiz has no question to show; the stage stays as it was.
    Callback noQuestions;
    QuizResultVar gameResult;
    QuestionResultVar questionResult;
    QuizProgressionVar quizProgression;
    QuestionList questionListInit;
    // The session's own state (not the screens').
    IntVar state;
    // The countdown.
    IntVar setTime, seconds;
    FloatVar timerProgress;
    Callback initTimer, stopTimer, timeOut;

    TimerChannel Timer() {
        return {&setTime, &seconds, &timerProgress, &initTimer, &stopTimer, &timeOut};
    }
    PlayAssets Assets() {
        return {&gameStart,      &gameEnd,         &noQuestions,      &onResultHide, &gameResult,
                &questionResult, &quizProgression, &questionListInit, &state,        Timer()};
    }
};

}  // namespace Quiz
