/*
 * Hands work from other threads to the one that drains: two vectors are swapped under the lock and
 * the callbacks run outside it, so a callback may itself Post without deadlocking.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            return;
        }
        running_.swap(pending_);
    }
    for (auto& work : running_) {
        if (work) {
            work();
        }
    }
    running_.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
