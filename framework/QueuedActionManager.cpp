/*
 * Runs queued actions one at a time, with the running one at the front of the queue. Queue starts
 * an action at once only when it is alone. A release goes through onComplete to OnActionComplete,
 * which erases the action and starts the new front.
 */
#include "framework/QueuedActionManager.h"

#include <algorithm>
#include <stdexcept>

void QueuedActionManager::Action::Ready() {
    if (!onReady) {
        throw std::logic_error("queued action without onReady");
    }
    // The release delegate holds this pointer, so the action outlives its removal from the queue.
    auto self = shared_from_this();
    onReady(data, DelegateVoid(self.get(), nullptr, [self] { self->OnRelease(); }));
}

void QueuedActionManager::Action::OnRelease() {
    auto self = shared_from_this();
    onComplete(self);
}

void QueuedActionManager::Queue(std::intptr_t data,
                                DelegateGeneric<std::intptr_t, DelegateVoid> onReady) {
    auto action = std::make_shared<Action>();
    action->data = data;
    action->onReady = std::move(onReady);
    action->onComplete = DelegateGeneric<std::shared_ptr<Action>>(
        this, nullptr, [this](const std::shared_ptr<Action>& a) { OnActionComplete(a); });
    // Appended before Ready, so a release made inside onReady already finds it.
    queue.push_back(action);
    if (queue.size() == 1) {
        action->Ready();
    }
}

void QueuedActionManager::OnActionComplete(const std::shared_ptr<Action>& action) {
    auto it = std::find(queue.begin(), queue.end(), action);
    if (it == queue.end()) {
        return;  // released twice: the second release starts nothing
    }
    queue.erase(it);
    if (!queue.empty()) {
        queue.front()->Ready();
    }
}
