/*
 * Turns a request to leave into a question, and the answer into a resumed countdown or an
 * abandoned session. RequestLeave and the back key set pending_; once CanAsk agrees, Ask trades it
 * for asking_ and opens the pop-up. Stay and Leave do nothing unless asking_ is set, so a question
 * is settled once even if both callbacks fire.
 */
#include "ui/QuizLeave.h"

#include "engine/ui/Input.h"
#include "quiz/Core.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UICoreState.h"

namespace UI {

bool QuizLeave::InQuiz() const {
    if (!session || session->CurrentState() != Quiz::Core::State::InGame || !coreState) {
        return false;
    }
    // The play screen or an answer's page; the summary comes after the last answer.
    const auto s = static_cast<CoreState>(coreState->Value());
    return s == CoreState::None || s == CoreState::ResultCorrect ||
           s == CoreState::ResultIncorrect || s == CoreState::ResultTimeout;
}

bool QuizLeave::OnPlayScreen() const {
    return coreState && static_cast<CoreState>(coreState->Value()) == CoreState::None;
}

// A result page can be asked over at once. On the play screen the shown question must be Ingame,
// otherwise the request waits in pending_ for a later LateUpdate.
bool QuizLeave::CanAsk() const {
    if (!InQuiz()) {
        return false;
    }
    if (!OnPlayScreen()) {
        return true;
    }
    const Quiz::QuestionBaseUI* shown = session->currentQuestionBaseUI;
    return shown && shown->state == Quiz::QuestionBaseUI::State::Ingame;
}

void QuizLeave::RequestLeave() {
    if (asking_ || !InQuiz()) {
        return;
    }
    pending_ = true;
    if (CanAsk()) {
        Ask();
    }
}

void QuizLeave::Ask() {
    // Cleared before the checks, so a request that finds no pop-up, or one already showing, is
    // dropped and not retried.
    pending_ = false;
    if (!UIChoicePopUp::instance || UIChoicePopUp::showing) {
        return;
    }
    asking_ = true;
    if (OnPlayScreen() && stopTimer) {
        stopTimer->Rise();
        pausedTimer_ = true;
    }
    UIChoicePopUp::Add(question, leaveText, stayText,
                       DelegateGeneric<int>([this](const int& option) {
                           if (option == OPTION_LEAVE) {
                               Leave();
                           } else {
                               Stay();
                           }
                       }),
                       DelegateVoid([this] { Stay(); }));
}

void QuizLeave::Stay() {
    if (!asking_) {
        return;
    }
    asking_ = false;
    handled_ = true;
    // Only a countdown this halted runs on: a result page's question has none left.
    if (pausedTimer_) {
        pausedTimer_ = false;
        // The quiz may have ended behind the pop-up; then no countdown is started again.
        if (InQuiz() && initTimer) {
            initTimer->Rise();
        }
    }
}

void QuizLeave::Leave() {
    if (!asking_) {
        return;
    }
    asking_ = false;
    handled_ = true;
    pausedTimer_ = false;
    if (stopTimer) {
        stopTimer->Rise();
    }
    if (session) {
        session->AbandonQuiz();
    }
    onLeave.Invoke();
}

void QuizLeave::LateUpdate() {
    // Taken and cleared ahead of the early return, so an answer holds back the key for one
    // LateUpdate and no longer.
    const bool handled = handled_;
    handled_ = false;
    if (!InQuiz()) {
        pending_ = false;
        return;
    }
    if (!asking_ && !handled && !UIChoicePopUp::showing && engine::ui::Input::GetBackKeyDown()) {
        pending_ = true;
    }
    if (pending_ && !asking_ && CanAsk()) {
        Ask();
    }
}

}  // namespace UI
