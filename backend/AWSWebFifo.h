#pragma once
// A queue of scans run one at a time: each waits for a safe connection and one
// second, then is issued; a reported failure tries it again, up to MAX_TRIES.
// There is no time-out.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/Delegate.h"

class AWSWebFifo : public engine::Component {
public:
    static constexpr int MAX_TRIES = 5;

    class BaseCall : public std::enable_shared_from_this<BaseCall> {
    public:
        virtual ~BaseCall() = default;
        std::int32_t tries = 0;  // failed attempts so far
        virtual void Call(DelegateGeneric<std::shared_ptr<BaseCall>, bool> onComplete);
        // Told once when the queue gives the call up after its last failure.
        virtual void OnDropped() {}
    };

    std::deque<std::shared_ptr<BaseCall>> calls;
    std::shared_ptr<BaseCall> current;
    std::function<bool()> isSafe;

    AWSWebFifo();
    void AddCall(std::shared_ptr<BaseCall> call);

protected:
    void OnDestroy() override;

private:
    engine::Routine CallRoutine(std::shared_ptr<BaseCall> call);
    void OnCallComplete(const std::shared_ptr<BaseCall>& call, bool complete);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
