#pragma once
// Prepares the next quiz ahead of time (after login and after every quiz), so the
// pictures of its questions can download while the player is on the menus, and
// hands the prepared lists to the session when the quiz starts.
#include <memory>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "quiz/QuestionsSorter.h"
#include "quiz/QuizAssets.h"

namespace Quiz {

class Configurator : public engine::Component {
public:
    QuestionsSorter* questionsSorter = nullptr;
    Callback* onQuizInit = nullptr;
    Callback* onQuizEnd = nullptr;
    QuestionList* questionList = nullptr;
    StageVar* currentStage = nullptr;
    IntVar* currentLevelIndex = nullptr;
    IntPtrVar* currentStoreEvent = nullptr;
    AreaVar* currentArea = nullptr;
    AwsApi::Questions::QuestionSequencePtr extras;
    AwsApi::Questions::QuestionSequencePtr questions;

    // Called with the logged-in player record (the login's follower calls it); only
    // its presence matters here, so the quiz layer needs no backend type.
    void OnLogin(const std::shared_ptr<const void>& player);
    void OnQuizEnd();
    void OnQuizInit();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace Quiz
