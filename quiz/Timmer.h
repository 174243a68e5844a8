#pragma once
// The countdown of a question. It talks to the presenter only through shared
// assets: a time is loaded through setTime, started by initTimer, halted by
// stopTimer, and it publishes whole seconds, the fraction left and the time-out.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace Quiz {

class Timmer : public engine::Component {
public:
    Callback* initTimer = nullptr;
    Callback* stopTimer = nullptr;
    Callback* onTimeOut = nullptr;
    IntVar* setTime = nullptr;
    IntVar* seconds = nullptr;
    FloatVar* progress = nullptr;
    float time = 0;
    std::int32_t timeInt = -1;
    float count = 0;
    bool stopped = true;

    void OnInit();
    void OnStop();
    void OnStartWithTime(std::int32_t initialTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetTime();
    void SetFill();
    Subscriptions subscriptions_;
};

}  // namespace Quiz
