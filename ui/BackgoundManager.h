#pragma once
// Shows the background the current stage names behind the screens around a quiz,
// the default one when the stage names none or one that is not there (with a
// warning), and hides them while a quiz plays.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Invoker.h"
#include "framework/Subscriptions.h"
#include "gamedata/GameDataVariables.h"
#include "quiz/QuizAssets.h"

namespace engine {
class SceneObject;
}

class BackgoundManager : public engine::Component {
public:
    static constexpr float HIDE_DELAY = 1.0f;

    StageVar* stageObj = nullptr;
    Callback* quizBegin = nullptr;
    QuizResultVar* quizEnd = nullptr;
    engine::SceneObject* backgroundDefault = nullptr;
    std::vector<engine::SceneObject*> backgrounds;
    engine::SceneObject* currentBackground = nullptr;

    void OnStageChange(const std::shared_ptr<GameData::Stage>& stage);
    void OnQuizBegin();
    void OnEndQuiz(const std::shared_ptr<Quiz::QuizResult>& result);
    bool HidePending() const { return pendingHide_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideAll();
    void CancelPendingHide();

    // The hide a quiz's start schedules; a quiz that ends first cancels it, so the
    // background it shows again is not hidden behind the next screen.
    std::shared_ptr<InvokableItem> pendingHide_;
    Subscriptions subs_;
};
