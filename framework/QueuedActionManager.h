#pragma once
// Runs asynchronous actions strictly one after another: each one starts when the
// one before it calls its release function.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Delegate.h"

class QueuedActionManager {
public:
    class Action : public std::enable_shared_from_this<Action> {
    public:
        std::intptr_t data = 0;
        DelegateGeneric<std::intptr_t, DelegateVoid> onReady;
        DelegateGeneric<std::shared_ptr<Action>> onComplete;

        void Ready();
        void OnRelease();
    };

    static constexpr std::size_t CAPACITY = 1000;

    std::vector<std::shared_ptr<Action>> queue;

    QueuedActionManager() { queue.reserve(CAPACITY); }

    void Queue(std::intptr_t data, DelegateGeneric<std::intptr_t, DelegateVoid> onReady);
    void OnActionComplete(const std::shared_ptr<Action>& action);
};
