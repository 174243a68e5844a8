#pragma once
// A queue of backend calls run one at a time: each waits for a safe connection,
// is issued, and is issued again every TIMEOUT seconds without an answer until
// its tries run out; then the next call starts.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/Delegate.h"

class AWSWebQueue : public engine::Component {
public:
    static constexpr int MAX_TRIES = 5;
    static constexpr float TIMEOUT = 15.0f;

    class BaseCall : public std::enable_shared_from_this<BaseCall> {
    public:
        virtual ~BaseCall() = default;
        std::int32_t tries = MAX_TRIES;
        float timeout = TIMEOUT;  // not read by the queue
        virtual void Call(DelegateVoid onComplete);
    };

    std::deque<std::shared_ptr<BaseCall>> calls;
    // The connectivity check; the connectivity monitor's Safe unless a test says otherwise.
    std::function<bool()> isSafe;

    AWSWebQueue();
    void AddCall(std::shared_ptr<BaseCall> call);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Run {
        std::shared_ptr<BaseCall> call;
        bool completed = false;
        bool reported = false;
    };
    engine::Routine CallRoutine(std::shared_ptr<Run> run);
    void Report(const std::shared_ptr<Run>& run);
    void OnCallComplete(const std::shared_ptr<BaseCall>& call);
    void StartHead();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // A head that finished while the queue was inactive: the queue moves on from it
    // once active again instead of standing still for good.
    std::shared_ptr<BaseCall> finishedWhileInactive_;
};
