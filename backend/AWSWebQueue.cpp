/*
 * Issues the call at the front of calls and keeps it there until its answer or its last time-out.
 * Each start of a head gets its own Run, whose reported flag makes the queue move on only once,
 * however many attempts answer.
 */
#include "backend/AWSWebQueue.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "framework/InternetConnectivity.h"

// NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep the delegate they get
void AWSWebQueue::BaseCall::Call(DelegateVoid) {}

AWSWebQueue::AWSWebQueue() : isSafe([] { return InternetConnectivity::Safe(); }) {}

void AWSWebQueue::OnDestroy() {
    *alive_ = false;
}

void AWSWebQueue::OnEnable() {
    if (auto call = std::move(finishedWhileInactive_)) {
        OnCallComplete(call);
    }
}

void AWSWebQueue::AddCall(std::shared_ptr<BaseCall> call) {
    if (!call || !gameObject().activeInHierarchy()) {
        return;
    }
    calls.push_back(std::move(call));
    if (calls.size() == 1) {
        StartHead();
    }
}

void AWSWebQueue::StartHead() {
    auto run = std::make_shared<Run>();
    run->call = calls.front();
    StartRoutine(CallRoutine(std::move(run)));
}

engine::Routine AWSWebQueue::CallRoutine(std::shared_ptr<Run> run) {
    std::uint8_t attempts = 0;
    for (;;) {
        co_await engine::WaitUntil{[this] { return isSafe(); }};
        ++attempts;
        // Run owns the call and a call may keep this delegate, so a strong pointer here would tie
        // the two in a cycle.
        run->call->Call(DelegateVoid([this, alive = alive_, weak = std::weak_ptr<Run>(run)] {
            auto r = weak.lock();
            if (!*alive || !r) {
                return;
            }
            r->completed = true;
            Report(r);
        }));
        // The wait runs its full length even after an answer, which has by then moved the queue on
        // through Report; what follows only decides whether to issue again. With 5 tries and a
        // connection that stays safe, the call is given up about 75 seconds after its first issue.
        co_await engine::WaitSeconds{TIMEOUT};
        if (run->completed) {
            co_return;
        }
        if (attempts < run->call->tries) {
            continue;  // issued again; the earlier attempt may still answer
        }
        Report(run);  // given up
        co_return;
    }
}

void AWSWebQueue::Report(const std::shared_ptr<Run>& run) {
    if (run->reported) {
        return;  // late answers still ran the call's own reporting, nothing more
    }
    run->reported = true;
    OnCallComplete(run->call);
}

void AWSWebQueue::OnCallComplete(const std::shared_ptr<BaseCall>& call) {
    if (!gameObject().activeInHierarchy()) {
        finishedWhileInactive_ = call;
        return;
    }
    auto it = std::find(calls.begin(), calls.end(), call);
    if (it == calls.end()) {
        return;
    }
    calls.erase(it);
    if (!calls.empty()) {
        StartHead();
    }
}
