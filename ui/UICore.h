#pragma once
// The screen state machine: one shared IntVar holds the number of the current
// screen, and the transition rules below move it when the player logs in, submits
// the avatar, presses play on the status page or finishes a quiz.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "ui/UICoreState.h"

namespace UI {

class UICore : public engine::Component {
public:
    using State = CoreState;

    // Wired at composition.
    IntVar* state = nullptr;
    State initialState = State::Login;
    LevelVar* currentLevel = nullptr;
    IntVar* currentLevelIndex = nullptr;
    AreaVar* currentArea = nullptr;
    Callback* onQuizEnd = nullptr;
    Callback* postQuizUpdate = nullptr;
    Callback* onQuizProgressUpdate = nullptr;
    IntVar* avatarSelection = nullptr;
    IntPtrVar* currentStoreEvent = nullptr;
    SceneEvent<> onEndContent;
    AreaVar* areaClean = nullptr;

    void OnLogin();
    void OnClickSubmitAvatar();
    void OnSubmitVerifyOpenAreaProgression();
    void OnSubmitStatus();
    void PosQuizEndUpdatedDone();
    void OnQuizEnd();
    void OnProgressionUpdate();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(State s);
    Subscriptions subscriptions_;
};

}  // namespace UI
