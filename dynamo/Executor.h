#pragma once
// A few worker threads for blocking requests. Jobs left when it is destroyed are
// dropped; running ones are waited for (they end by their own time-outs).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dynamo {

class Executor {
public:
    explicit Executor(int threads = 4);
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    ~Executor();

    void Run(std::function<void()> job);
    // Waits until every job handed in so far has finished (tests, tools).
    void WaitIdle();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dynamo
