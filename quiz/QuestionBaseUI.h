#pragma once
// The base of every question presenter: intro, play, response and outro steps,
// the time limit, and the result record made on an answer or a time-out. The
// screen's animations, the timer and the session follow it through its events.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "quiz/QuestionResult.h"
#include "quiz/Questions.h"

namespace Quiz {

class QuestionBaseUI : public engine::Component {
public:
    enum class State : std::int32_t { Idle = 0, Intro = 1, Ingame = 2, Response = 3, Outro = 4 };

    static constexpr const char* FUNT_NAME_ANIM_SHOW = "StartQuestion";
    static constexpr const char* FUNC_NAME_ANIM_RESPONSE = "AnimResponse";
    static constexpr const char* FUNT_NAME_ANIM_HIDE = "HideQuestion";

    State state = State::Idle;
    std::int32_t questionTime = 40;
    float animationIntroTime = 0.5f;
    float animationOutroTime = 0.5f;
    float animationCorrectWait = 1.0f;
    float animationIncorrectWait = 1.5f;
    IntVar* timmerTime = nullptr;
    FloatVar* timmerProgress = nullptr;
    Callback* onTimerTimeout = nullptr;
    SceneEvent<> onShow;
    SceneEvent<> onStart;
    SceneEvent<> onStop;
    SceneEvent<QuestionResultPtr> onResult;
    SceneEvent<> onHide;
    AwsApi::Questions::QuestionPtr questionConfig;
    QuestionResultPtr result;

    QuestionBaseUI();

    virtual void InitQuestion(const AwsApi::Questions::QuestionPtr& config);
    virtual void Response(QuestionResult::Type type);
    // The same with what the player chose (QuestionResult::ChosenAnswer's form).
    void Response(QuestionResult::Type type, std::optional<std::string> chosen);
    void HideQuestion();
    void HideImd();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartQuestion();
    void AnimResponse();
    void OnTimeOut();
    Subscriptions subscriptions_;
    // Handed from the two-argument Response to the result it makes.
    std::optional<std::string> chosen_;
    bool hidePending_ = false;  // the result is out; the page hides after its outro
};

}  // namespace Quiz
