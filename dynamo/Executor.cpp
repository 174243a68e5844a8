/*
 * Runs blocking jobs on a fixed set of threads; all the bookkeeping is guarded by one mutex, while
 * the jobs run outside it. Run puts a job in ready_, or behind its key in keyed_ when that key is
 * taken. Work takes from the front of ready_ and, once a keyed job is done, moves the next one of
 * that key across. A key thus has at most one job queued in ready_ or running, which keeps its
 * jobs in order.
 */
#include "dynamo/Executor.h"

namespace dynamo {

Executor::Executor(int threads) {
    if (threads < 1) {
        threads = 1;
    }
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

Executor::~Executor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Emptied under the lock before the wake-up: a worker still inside a job finds its key
        // gone afterwards, queues no successor and leaves at its next wait.
        ready_.clear();
        keyed_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) {
        t.join();
    }
}

void Executor::Run(std::function<void()> job, std::string key) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        if (!key.empty()) {
            auto it = keyed_.find(key);
            if (it != keyed_.end()) {
                // Another job of this key is on its way: wait behind it.
                it->second.push_back(Job{std::move(job), std::move(key)});
                ++waiting_;
                return;
            }
            // The empty deque marks the key as taken. It is made before key is moved into the job
            // below.
            keyed_.emplace(key, std::deque<Job>{});
        }
        ready_.push_back(Job{std::move(job), std::move(key)});
    }
    wake_.notify_one();
}

void Executor::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return ready_.empty() && busy_ == 0 && waiting_ == 0; });
}

bool Executor::WaitIdleFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit,
                          [this] { return ready_.empty() && busy_ == 0 && waiting_ == 0; });
}

void Executor::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(ready_.front());
            ready_.pop_front();
            ++busy_;
        }
        try {
            job.run();
        } catch (...) {
            // Jobs report their own failures; one that slips through must not end the program.
        }
        bool more = false;
        {
            // busy_ falls and the successor enters ready_ under one lock, so a waiter cannot see a
            // false idle moment between two jobs of a key.
            std::lock_guard lock(mutex_);
            --busy_;
            if (!job.key.empty()) {
                auto it = keyed_.find(job.key);
                if (it != keyed_.end()) {
                    if (it->second.empty()) {
                        keyed_.erase(it);
                    } else {
                        ready_.push_back(std::move(it->second.front()));
                        it->second.pop_front();
                        --waiting_;
                        more = true;
                    }
                }
            }
            if (ready_.empty() && busy_ == 0 && waiting_ == 0) {
                idle_.notify_all();
            }
        }
        if (more) {
            wake_.notify_one();
        }
    }
}

}  // namespace dynamo
