#include "dynamo/JournalWriter.h"

#include <vector>

namespace dynamo {

namespace {
// Enough to turn a burst into a few transactions, small enough that the sends'
// removals never wait long for the journal's lock.
constexpr std::size_t MOST_PER_TRANSACTION = 256;
}  // namespace

JournalWriter::JournalWriter(std::shared_ptr<OutboxJournal> journal)
    : journal_(std::move(journal)), thread_([this] { Work(); }) {}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void JournalWriter::Submit(JournalOp op, Written written) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Pending{std::move(op), std::move(written)});
        ++submitted_;
    }
    wake_.notify_one();
}

void JournalWriter::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = submitted_;
    idle_.wait(lock, [&] { return written_ >= target; });
}

void JournalWriter::Work() {
    for (;;) {
        std::deque<Pending> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and everything is written
            }
            while (!queue_.empty() && batch.size() < MOST_PER_TRANSACTION) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        const std::size_t n = batch.size();
        Write(batch);
        {
            std::lock_guard lock(mutex_);
            written_ += n;
        }
        idle_.notify_all();
    }
}

void JournalWriter::Write(std::deque<Pending>& batch) {
    std::vector<JournalOp> ops;
    ops.reserve(batch.size());
    for (auto& p : batch) {
        ops.push_back(p.op);
    }
    std::optional<Error> failure;
    try {
        journal_->Apply(ops);
    } catch (const Error& e) {
        failure = e;
    } catch (const std::exception& e) {
        failure = Error(ErrorKind::Transport, "StoreError", e.what());
    }
    if (!failure) {
        for (auto& p : batch) {
            if (p.written) {
                p.written(std::nullopt);
            }
        }
        return;
    }
    if (batch.size() == 1) {
        if (batch.front().written) {
            batch.front().written(failure);
        }
        return;
    }
    // One change that cannot be written (a full disk, a damaged file) must not
    // take the others with it: each is tried alone.
    for (auto& p : batch) {
        std::deque<Pending> one;
        one.push_back(std::move(p));
        Write(one);
    }
}

}  // namespace dynamo
