#pragma once
// Stores one answer record per answered question, a frame after the answer.
#include "backend/BackendVariables.h"
#include "backend/QuizBridge.h"
#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

class AWSQuestionResult : public engine::Component {
public:
    AWSShellObj* awsObj = nullptr;
    QuestionResultVar* questionResultObj = nullptr;
    StringVar* state = nullptr;
    StringVar* city = nullptr;

    void OnQuestionResult(const QuizBridge::AnswerReport& report);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
