/*
 * Counts a loaded time down once per frame and publishes it through the shared variables. Loading
 * sets count and time but leaves stopped as it is, so the countdown moves only after OnInit clears
 * that flag. LateUpdate then lowers count, and a value below zero is held at 0, published, and
 * followed by the time-out.
 */
#include "quiz/Timmer.h"

#include "engine/core/World.h"
#include "framework/RequiredWires.h"

namespace Quiz {

void Timmer::OnEnable() {
    RequireWires("Timmer", {{"setTime", setTime}, {"seconds", seconds}});
    if (setTime) {
        subscriptions_.Add(setTime->ValueSet,
                           Delegate<std::int32_t>::Bind<&Timmer::OnStartWithTime>(this));
    }
    if (initTimer) {
        subscriptions_.Add(initTimer->Event, Delegate<>::Bind<&Timmer::OnInit>(this));
    }
    if (stopTimer) {
        subscriptions_.Add(stopTimer->Event, Delegate<>::Bind<&Timmer::OnStop>(this));
    }
}

void Timmer::OnDisable() {
    subscriptions_.Clear();
}

void Timmer::OnStartWithTime(std::int32_t initialTime) {
    // Differs from any non-negative whole second, so SetTime publishes even when the same time is
    // loaded twice.
    timeInt = -1;
    count = time = static_cast<float>(initialTime);
    SetTime();
    SetFill();
}

void Timmer::OnInit() {
    stopped = false;
}
void Timmer::OnStop() {
    stopped = true;
}

void Timmer::SetTime() {
    const auto whole = static_cast<std::int32_t>(count);  // truncates toward zero
    if (whole != timeInt) {
        timeInt = whole;
        if (seconds) {
            seconds->Value(whole);
        }
    }
}

void Timmer::SetFill() {
    if (time != 0 && progress) {
        progress->Value(count / time);
    }
}

void Timmer::LateUpdate() {
    if (stopped) {
        return;
    }
    count -= world().clock().deltaTime();
    if (count < 0) {
        stopped = true;
        count = 0;
    }
    SetTime();
    SetFill();
    if (stopped && onTimeOut) {
        onTimeOut->Rise();
    }
}

}  // namespace Quiz
