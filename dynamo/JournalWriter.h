#pragma once
// Writes the outbox journal on a thread of its own, so the main thread never
// waits for SQLite or the disk: changes are handed in, written in the order they
// came, many at once in one transaction, and each is reported once it is in the
// file. Whoever reports a record as queued waits for that report.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "dynamo/Error.h"
#include "dynamo/OutboxJournal.h"

namespace dynamo {

class JournalWriter {
public:
    // Runs on the writer's thread: no error once the change is in the file.
    using Written = std::function<void(const std::optional<Error>&)>;

    explicit JournalWriter(std::shared_ptr<OutboxJournal> journal);
    // Writes everything handed in, then stops.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void Submit(JournalOp op, Written written = nullptr);
    // Waits until everything handed in so far is written (an exit, tests).
    void Flush();

private:
    struct Pending {
        JournalOp op;
        Written written;
    };
    void Work();
    void Write(std::deque<Pending>& batch);

    std::shared_ptr<OutboxJournal> journal_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Pending> queue_;
    std::uint64_t submitted_ = 0;
    std::uint64_t written_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dynamo
