#pragma once
// A few worker threads for blocking requests. Jobs with the same key run one
// after another in the order they were handed in (two saves of one item never
// overtake each other); jobs without a key run as workers come free. Jobs left
// when it is destroyed are dropped; running ones are waited for.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dynamo {

class Executor {
public:
    explicit Executor(int threads = 4);
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    ~Executor();

    void Run(std::function<void()> job, std::string key = {});
    // Waits until every job handed in so far has finished (tests, tools).
    void WaitIdle();
    // The same, for at most `limit`; false when jobs were still left then.
    bool WaitIdleFor(std::chrono::milliseconds limit);

private:
    struct Job {
        std::function<void()> run;
        std::string key;
    };
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> ready_;
    // Keys with a job queued or running, and the jobs waiting behind it.
    std::map<std::string, std::deque<Job>> keyed_;
    int busy_ = 0;
    std::size_t waiting_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dynamo
