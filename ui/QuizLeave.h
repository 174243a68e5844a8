#pragma once
// Leaving a quiz: the back key during a quiz asks, in the choice pop-up, whether to
// leave. While it asks the countdown is halted; staying lets it run on, leaving ends
// the attempt without a result, so nothing unanswered is reported or counted.
#include <string>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"

namespace Quiz {
class Core;
}

namespace UI {

class QuizLeave : public engine::Component {
public:
    static constexpr int OPTION_LEAVE = 0;
    static constexpr int OPTION_STAY = 1;

    Quiz::Core* session = nullptr;
    IntVar* coreState = nullptr;
    Callback* stopTimer = nullptr;
    Callback* initTimer = nullptr;
    std::string question = "Sair do quiz?";
    std::string leaveText = "Sair";
    std::string stayText = "Continuar";
    // After the session was abandoned: the composition takes the player home.
    SceneEvent<> onLeave;

    // What the back key does: asks now, or as soon as the question is in play or its
    // result page shows (never between an answer and its page).
    void RequestLeave();
    void Stay();
    void Leave();
    bool asking() const { return asking_; }
    bool pending() const { return pending_; }

protected:
    void LateUpdate() override;

private:
    bool InQuiz() const;
    bool CanAsk() const;
    bool OnPlayScreen() const;
    void Ask();

    bool pending_ = false;
    bool asking_ = false;
    bool pausedTimer_ = false;
    // The choice was answered or dismissed in this frame: its back key is spent.
    bool handled_ = false;
};

}  // namespace UI
