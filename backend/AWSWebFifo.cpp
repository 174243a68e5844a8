/*
 * Runs scans one at a time: AddCall starts a routine only when the queue is idle, the scan's
 * answer comes back to OnCallComplete, and that either repeats the same call or starts the next
 * one. current marks the queue as busy and also lets answers from calls already finished be
 * recognised.
 */
#include "backend/AWSWebFifo.h"

#include <algorithm>

#include "framework/InternetConnectivity.h"

// NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep the delegate they get
void AWSWebFifo::BaseCall::Call(DelegateGeneric<std::shared_ptr<BaseCall>, bool>) {}

AWSWebFifo::AWSWebFifo() : isSafe([] { return InternetConnectivity::Safe(); }) {}

void AWSWebFifo::OnDestroy() {
    *alive_ = false;
}

void AWSWebFifo::AddCall(std::shared_ptr<BaseCall> call) {
    if (!call) {
        return;
    }
    call->tries = 0;
    calls.push_back(call);
    if (!current) {
        StartRoutine(CallRoutine(std::move(call)));
    }
}

engine::Routine AWSWebFifo::CallRoutine(std::shared_ptr<BaseCall> call) {
    current = call;
    co_await engine::WaitUntil{[this] { return isSafe(); }};
    co_await engine::WaitSeconds{1.0};
    call->Call(DelegateGeneric<std::shared_ptr<BaseCall>, bool>(
        [this, alive = alive_](const std::shared_ptr<BaseCall>& done, const bool& complete) {
            // The lambda holds its own share of the flag, so an answer after OnDestroy tests that
            // and not the queue.
            if (*alive) {
                OnCallComplete(done, complete);
            }
        }));
}

void AWSWebFifo::OnCallComplete(const std::shared_ptr<BaseCall>& call, bool complete) {
    if (!call || call != current) {
        return;  // not the call being processed: an answer from an earlier attempt
    }
    if (complete) {
        call->tries = MAX_TRIES;
    } else {
        // With MAX_TRIES at 5, the fourth failure still restarts the call and the fifth drops it.
        ++call->tries;
        if (call->tries < MAX_TRIES) {
            StartRoutine(CallRoutine(call));
            return;
        }
        call->OnDropped();
    }
    current = nullptr;
    auto it = std::find(calls.begin(), calls.end(), call);
    if (it != calls.end()) {
        calls.erase(it);
    }
    if (!calls.empty()) {
        StartRoutine(CallRoutine(calls.front()));
    }
}
