// Waiting in a test: for a worker thread, bounded by real time and never by stepped game
// time, so a busy machine makes a test slower, not wrong (the limits are far above what
// any worker here needs: only a hung or missing answer reaches them, and the test then
// fails with what it was waiting for instead of hanging); for game time, by frames.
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
[[nodiscard]] inline ::testing::AssertionResult RunUntil(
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

// Calls `step` (one frame, with whatever a frame needs first) until `done` holds, at
// most `maxFrames` times: for what comes with game time (a page's animation, a back-off,
// a scene loading over frames). Never for a worker's answer: RunUntil waits for that.
[[nodiscard]] inline ::testing::AssertionResult FramesUntil(const std::function<bool()>& done,
                                                            const std::function<void()>& step,
                                                            int maxFrames,
                                                            const std::string& what) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        step();
    }
    if (done()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "still waiting for " << what << " after " << maxFrames << " frames";
}

// Waits for `done` without stepping anything: for results a worker writes itself.
[[nodiscard]] inline ::testing::AssertionResult WaitUntil(
    const std::function<bool()>& done, const std::string& what,
    std::chrono::milliseconds limit = WORKER_LIMIT) {
    return RunUntil(done, nullptr, what, limit);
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
