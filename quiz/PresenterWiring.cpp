/*
 * Connects presenters, the countdown and the session by copying channel pointers and adding
 * listeners to the presenters' events. A start raises the timer's init callback and then switches
 * the answers on; a stop raises the stop callback and switches them off; a result goes on to Core.
 * Listeners are added and not replaced, so wiring one presenter twice would make its events act
 * twice.
 */
#include "quiz/PresenterWiring.h"

namespace Quiz {

void WireTimer(Timmer& timer, const TimerChannel& channel) {
    timer.setTime = channel.setTime;
    timer.seconds = channel.seconds;
    timer.progress = channel.progress;
    timer.initTimer = channel.initTimer;
    timer.stopTimer = channel.stopTimer;
    timer.onTimeOut = channel.onTimeOut;
}

void WirePresenter(QuestionBaseUI& presenter, const TimerChannel& channel, Core* core,
                   const std::function<void(bool)>& enableButtons) {
    presenter.timmerTime = channel.setTime;
    presenter.timmerProgress = channel.progress;
    presenter.onTimerTimeout = channel.onTimeOut;
    // The two pointers are copied out because the listeners outlive this call, while the channel
    // may be a temporary such as the one PlayChannels::Timer() returns.
    Callback* init = channel.initTimer;
    Callback* stop = channel.stopTimer;
    presenter.onStart.AddListener([init, enableButtons] {
        if (init) {
            init->Rise();
        }
        if (enableButtons) {
            enableButtons(true);
        }
    });
    presenter.onStop.AddListener([stop, enableButtons] {
        if (stop) {
            stop->Rise();
        }
        if (enableButtons) {
            enableButtons(false);
        }
    });
    if (core) {
        presenter.onResult.AddListener(
            [core](const QuestionResultPtr& result) { core->OnQuestionResult(result); });
    }
}

void WireChoicePresenters(Core& core, TrueFalse* trueFalse, Objective* objective,
                          ImageObjective* imageObjective, const TimerChannel& channel) {
    core.questionTrueFalse = trueFalse;
    core.questionObjective = objective;
    core.questionImageObjective = imageObjective;
    if (trueFalse) {
        // No button switch is passed here, so start and stop drive only the timer for this
        // presenter.
        WirePresenter(*trueFalse, channel, &core);
        if (trueFalse->questionButtonTrue) {
            trueFalse->questionButtonTrue->onClick.AddListener(
                [trueFalse] { trueFalse->OnButtonTrue(); });
        }
        if (trueFalse->questionButtonFalse) {
            trueFalse->questionButtonFalse->onClick.AddListener(
                [trueFalse] { trueFalse->OnButtonFalse(); });
        }
    }
    if (objective) {
        WirePresenter(*objective, channel, &core,
                      [objective](bool on) { objective->EnableButtons(on); });
    }
    if (imageObjective) {
        WirePresenter(*imageObjective, channel, &core,
                      [imageObjective](bool on) { imageObjective->EnableButtons(on); });
    }
}

}  // namespace Quiz
