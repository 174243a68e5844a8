/*
 * Runs one question through its states: InitQuestion shows the page, StartQuestion opens it for
 * answers, Response or OnTimeOut makes the result, AnimResponse hands it out and HideQuestion
 * returns to Idle. The waits between these steps are delayed calls by name, and each step raises
 * the event that outside listeners follow.
 */
#include "quiz/QuestionBaseUI.h"

#include <utility>

#include "engine/core/SceneObject.h"

namespace Quiz {

// The delayed calls find their step by these names, so a name passed to Invoke must be registered
// here.
QuestionBaseUI::QuestionBaseUI() {
    RegisterOperation(FUNT_NAME_ANIM_SHOW, [this] { StartQuestion(); });
    RegisterOperation(FUNC_NAME_ANIM_RESPONSE, [this] { AnimResponse(); });
    RegisterOperation(FUNT_NAME_ANIM_HIDE, [this] { HideQuestion(); });
}

void QuestionBaseUI::OnEnable() {
    if (onTimerTimeout) {
        subscriptions_.Add(onTimerTimeout->Event,
                           Delegate<>::Bind<&QuestionBaseUI::OnTimeOut>(this));
    }
}

// Dropping the subscription here keeps a disabled page deaf to the timer, and a later OnEnable
// from adding a second one.
void QuestionBaseUI::OnDisable() {
    subscriptions_.Clear();
}

void QuestionBaseUI::InitQuestion(const AwsApi::Questions::QuestionPtr& config) {
    if (hidePending_) {
        // The player left the result page within this page's outro: the last
        // question hides now, or the next one would find the page busy and be lost.
        CancelInvoke();
        HideQuestion();
    }
    if (state != State::Idle) {
        return;
    }
    state = State::Intro;
    gameObject().SetActive(true);
    // Set before onShow, so its listeners already see the new question.
    questionConfig = config;
    if (timmerTime) {
        timmerTime->Value(questionTime);
    }
    onShow.Invoke();
    Invoke(FUNT_NAME_ANIM_SHOW, animationIntroTime);
}

void QuestionBaseUI::StartQuestion() {
    state = State::Ingame;
    onStart.Invoke();
}

void QuestionBaseUI::Response(QuestionResult::Type type, std::optional<std::string> chosen) {
    chosen_ = std::move(chosen);
    Response(type);
    // The one-argument Response returns early outside Ingame and then leaves the choice unused;
    // clearing it keeps it out of a later result.
    chosen_.reset();
}

void QuestionBaseUI::Response(QuestionResult::Type type) {
    if (state != State::Ingame) {
        return;
    }
    // Leaving Ingame before any event goes out makes a second press on the same question a no-op.
    state = State::Response;
    const float p = timmerProgress ? timmerProgress->Value() : 1.0f;
    auto made = std::make_shared<QuestionResult>();
    made->Result = type;
    made->Question = questionConfig;
    made->RelativeTime = p;
    made->TotalTime = static_cast<float>(questionTime);
    // The progress is the share of time left: 0.25 of 40 seconds gives 10.
    made->TimeLeft = p * static_cast<float>(questionTime);
    made->ChosenAnswer = std::exchange(chosen_, std::nullopt);
    result = made;
    onStop.Invoke();
    Invoke(FUNC_NAME_ANIM_RESPONSE,
           type == QuestionResult::Type::Incorrect ? animationIncorrectWait : animationCorrectWait);
}

void QuestionBaseUI::OnTimeOut() {
    state = State::Outro;
    auto made = std::make_shared<QuestionResult>();
    made->Result = QuestionResult::Type::TimeOut;
    made->Question = questionConfig;
    made->RelativeTime = 0;
    made->TotalTime = static_cast<float>(questionTime);
    made->TimeLeft = 0;
    result = made;
    onStop.Invoke();
    // A time-out hands out its result at once, without the wait that follows an answer.
    AnimResponse();
}

void QuestionBaseUI::AnimResponse() {
    onResult.Invoke(result);
    hidePending_ = true;
    Invoke(FUNT_NAME_ANIM_HIDE, animationOutroTime);
}

void QuestionBaseUI::HideQuestion() {
    hidePending_ = false;
    state = State::Idle;
    onHide.Invoke();
    gameObject().SetActive(false);
}

// Drops the page at once and, unlike HideQuestion, does not raise onHide.
void QuestionBaseUI::HideImd() {
    // Steps still pending from the question just hidden would otherwise run later
    // and leave the presenter out of Idle, so the next question could not start.
    CancelInvoke();
    hidePending_ = false;
    state = State::Idle;
    gameObject().SetActive(false);
}

}  // namespace Quiz
