// Waiting for a worker thread in a test. The bound is real time, never stepped game
// time: a busy machine makes a test slower, not wrong. The limits are far above what
// any worker here needs, so only a hung or missing answer reaches them, and then the
// test fails with what it was waiting for instead of hanging.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace nuvtest {

inline constexpr std::chrono::milliseconds WORKER_LIMIT{60'000};

inline ::testing::AssertionResult TimedOut(const std::string& what,
                                           std::chrono::milliseconds limit) {
    return ::testing::AssertionFailure() << "still waiting for " << what << " after "
                                         << limit.count() / 1000.0 << " s of real time";
}

// Calls `step` (a frame, a drain of finished work) until `done` holds. Each round
// also gives the workers a millisecond, so a loaded machine still runs them.
[[nodiscard]] inline ::testing::AssertionResult StepUntil(
    const std::function<bool()>& done, const std::function<void()>& step, const std::string& what,
    std::chrono::milliseconds limit = WORKER_LIMIT) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return TimedOut(what, limit);
        }
        if (step) {
            step();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ::testing::AssertionSuccess();
}

// Waits for `done` without stepping anything: for results a worker writes itself.
[[nodiscard]] inline ::testing::AssertionResult WaitUntil(
    const std::function<bool()>& done, const std::string& what,
    std::chrono::milliseconds limit = WORKER_LIMIT) {
    return StepUntil(done, nullptr, what, limit);
}

// A count a test double raises from a worker thread; the test waits for it to reach
// a number (a latch that can be waited on again).
class WorkerSignal {
public:
    void Raise() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
        }
        raised_.notify_all();
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    [[nodiscard]] ::testing::AssertionResult WaitFor(
        int count, const std::string& what, std::chrono::milliseconds limit = WORKER_LIMIT) {
        std::unique_lock lock(mutex_);
        if (!raised_.wait_for(lock, limit, [&] { return count_ >= count; })) {
            return TimedOut(
                what + " (" + std::to_string(count_) + " of " + std::to_string(count) + ")", limit);
        }
        return ::testing::AssertionSuccess();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable raised_;
    int count_ = 0;
};

}  // namespace nuvtest
