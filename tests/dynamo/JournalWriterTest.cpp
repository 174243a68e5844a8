// The journal's writer thread: order, one transaction per batch, a failing change alone, and
// the seqs the game gives itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dynamo/JournalWriter.h"
#include "dynamo/OutboxJournal.h"

using namespace dynamo;

namespace {
// The key doubles as the item's Id, so one argument tells the rows of a test apart. A seq other
// than 0 is the number the row must carry in the file; 0 leaves the numbering to the journal, as
// the LastSeq test below does.
JournalOp AddOp(std::int64_t seq, const std::string& key) {
    JournalOp op;
    op.kind = JournalOp::Kind::Add;
    op.entry.seq = seq;
    op.entry.lane = "Response";
    op.entry.kind = "answer";
    op.entry.table = "NUV_Answers";
    op.entry.key = key;
    op.entry.item = {{"Id", AttributeValue::String(key)}};
    return op;
}

// Joins key and seq, as in "a3@3", in the order Pending returns the rows, so one comparison checks
// which rows wait, their order and their numbers.
std::vector<std::string> Keys(OutboxJournal& journal) {
    std::vector<std::string> keys;
    for (const auto& e : journal.Pending()) {
        keys.push_back(e.key + "@" + std::to_string(e.seq));
    }
    return keys;
}
}  // namespace

TEST(JournalWriter, WritesInTheOrderHandedInAndReportsEachOnceItIsInTheFile) {
    auto journal = std::make_shared<OutboxJournal>(":memory:");
    std::mutex mutex;
    std::vector<std::string> reported;
    {
        JournalWriter writer(journal);
        for (int i = 1; i <= 600; ++i) {  // more than one transaction's worth
            // Rows go in with rising seqs and none is removed before the first Flush, so when
            // change i is reported the journal must already hold at least i rows. A smaller count
            // means the report ran ahead of the write and is recorded as "early".
            writer.Submit(AddOp(i, "a" + std::to_string(i)),
                          [&, i, journal](const std::optional<Error>& error) {
                              // Reported after the row is readable, never before.
                              const bool there = journal->Count() >= static_cast<std::size_t>(i);
                              std::lock_guard lock(mutex);
                              reported.push_back(error ? "error" : there ? "ok" : "early");
                          });
        }
        // The checks below read the vector without the lock, which relies on Flush returning only
        // after the callbacks of all submitted changes have run.
        writer.Flush();
        EXPECT_EQ(reported.size(), 600u);
        EXPECT_EQ(std::count(reported.begin(), reported.end(), "ok"), 600);
        // A removal names its row by the operation's own seq, not by entry.seq, and is handed in
        // here without a callback.
        JournalOp remove;
        remove.kind = JournalOp::Kind::Remove;
        remove.seq = 2;
        writer.Submit(remove);
        writer.Flush();
        EXPECT_EQ(journal->Count(), 599u);
        writer.Submit(AddOp(700, "last"));
    }  // destroyed with a change handed in: it is written first
    const auto keys = Keys(*journal);
    // 600 rows less the removed one plus the last one make 600 again. With seq 2 gone, a3 moves up
    // to index 1.
    ASSERT_EQ(keys.size(), 600u);
    EXPECT_EQ(keys.front(), "a1@1");
    EXPECT_EQ(keys[1], "a3@3");
    EXPECT_EQ(keys.back(), "last@700");
    EXPECT_EQ(journal->LastSeq(), 700);
}

TEST(JournalWriter, AChangeThatCannotBeWrittenFailsAloneAndTheRestOfItsBatchIsKept) {
    auto journal = std::make_shared<OutboxJournal>(":memory:");
    std::mutex mutex;
    std::vector<std::string> reported;
    // Declared after the mutex and the vector, so it is destroyed before them and no callback can
    // touch them once they are gone.
    JournalWriter writer(journal);
    auto record = [&](const std::string& name) {
        // Each callback keeps its own copy of the name, since it runs after record has returned,
        // while the mutex and the vector are shared by reference.
        return [&, name](const std::optional<Error>& error) {
            std::lock_guard lock(mutex);
            reported.push_back(name + (error ? ":failed" : ":ok"));
        };
    };
    writer.Submit(AddOp(1, "a"), record("a"));
    writer.Submit(AddOp(1, "twin"), record("twin"));  // the same seq: refused by the file
    writer.Submit(AddOp(2, "b"), record("b"));
    writer.Flush();
    // Reports follow the order of submission, the failed one included, however the three changes
    // were split into batches.
    EXPECT_EQ(reported, (std::vector<std::string>{"a:ok", "twin:failed", "b:ok"}));
    EXPECT_EQ(Keys(*journal), (std::vector<std::string>{"a@1", "b@2"}));
}

TEST(OutboxJournal, TheLastSeqCountsSentRowsSoANewSeqIsNeverReused) {
    auto journal = std::make_shared<OutboxJournal>(":memory:");
    EXPECT_EQ(journal->LastSeq(), 0);
    // Seq 0 asks for the next number. Apply writes it back into the operation, so the caller's
    // vector reads 1 and 2 afterwards.
    std::vector<JournalOp> ops{AddOp(0, "a"), AddOp(0, "b")};
    journal->Apply(ops);
    EXPECT_EQ(ops[1].entry.seq, 2);
    // Removes the highest row. Only seq 1 still waits, yet LastSeq must stay at 2, or the next row
    // would get a number already used.
    journal->Remove(2);
    EXPECT_EQ(journal->LastSeq(), 2);
    // A snapshot kept in place keeps its row's seq; a new one takes the seq handed in.
    JournalOp snapshot;
    snapshot.kind = JournalOp::Kind::Snapshot;
    snapshot.entry = AddOp(9, "p").entry;
    snapshot.entry.kind = "player";
    snapshot.entry.version = 1;
    std::vector<JournalOp> again{snapshot};
    journal->Apply(again);
    // Same kind and key with a higher version, so the waiting row is replaced. The offered 12 is
    // dropped, the kept 9 is written back into the operation, and LastSeq stays at 9.
    again[0].entry.seq = 12;
    again[0].entry.version = 2;
    journal->Apply(again);
    EXPECT_EQ(again[0].entry.seq, 9);
    EXPECT_EQ(Keys(*journal), (std::vector<std::string>{"a@1", "p@9"}));
    EXPECT_EQ(journal->LastSeq(), 9);
}
