// The outbox journal file: commit order across reopening, one snapshot per record, drops by kind,
// foreign files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dynamo/Error.h"
#include "dynamo/OutboxJournal.h"

using namespace dynamo;

namespace {
// The process id keeps test programs running side by side apart, and the name keeps the tests
// within one program apart.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("nuv_outbox_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// SQLite may keep a write-ahead log and a shared-memory file beside the database. All three go, so
// a leftover log cannot feed old rows into a new file. A file that is not there is no error, as
// the result of remove is ignored.
void RemoveFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::remove((path + suffix).c_str());
    }
}

// Only the kind "player" selects the Player lane and table; every other kind, "time" included,
// lands in the Response lane with NUV_Answers. The seq is left for the journal to fill in when the
// entry is added.
JournalEntry Entry(const std::string& kind, const std::string& key, std::int64_t version = 0,
                   const std::string& text = "x") {
    JournalEntry e;
    e.lane = kind == "player" ? "Player" : "Response";
    e.kind = kind;
    e.table = kind == "player" ? "NUV_Players" : "NUV_Answers";
    e.key = key;
    e.version = version;
    e.item = {{"Id", AttributeValue::String(key)}, {"Text", AttributeValue::String(text)}};
    return e;
}

// Leaves the seqs out, unlike a comparison of whole entries, because these tests care about which
// rows wait and in what order.
std::vector<std::string> Keys(OutboxJournal& journal) {
    std::vector<std::string> keys;
    for (const auto& e : journal.Pending()) {
        keys.push_back(e.key);
    }
    return keys;
}
}  // namespace

TEST(OutboxJournal, KeepsEntriesInCommitOrderAcrossReopeningUntilRemoved) {
    const std::string path = TempPath("reopen.db");
    RemoveFiles(path);
    std::int64_t second = 0;
    {
        OutboxJournal journal(path);
        for (const char* key : {"a1", "a2", "a3"}) {
            // A named entry is needed because Add writes the given seq back into it; that is how
            // the seq of a2 is picked up for the removal later on.
            auto e = Entry("answer", key);
            journal.Add(e);
            if (std::string(key) == "a2") {
                second = e.seq;
            }
        }
    }
    {
        // As a killed program leaves it: every committed entry is there, in order,
        // with all it holds.
        OutboxJournal journal(path);
        const auto pending = journal.Pending();
        // Stops the test on a wrong count, because the entries are read by index below.
        ASSERT_EQ(pending.size(), 3u);
        EXPECT_EQ(Keys(journal), (std::vector<std::string>{"a1", "a2", "a3"}));
        EXPECT_EQ(pending[1].lane, "Response");
        EXPECT_EQ(pending[1].table, "NUV_Answers");
        EXPECT_EQ(pending[1].item.at("Text").Scalar(), "x");
        journal.Remove(second);
        auto later = Entry("answer", "a4");
        journal.Add(later);
        // a3 held the highest seq in the file, so a row added after reopening must be numbered
        // above it to stay last in order.
        EXPECT_GT(later.seq, pending[2].seq);
    }
    // A third opening shows that both the removal and the late entry reached the file, not just
    // the memory of the second journal.
    OutboxJournal journal(path);
    EXPECT_EQ(Keys(journal), (std::vector<std::string>{"a1", "a3", "a4"}));
    RemoveFiles(path);
}

TEST(OutboxJournal, KeepsOneSnapshotPerRecordAndOnlyTheNewest) {
    OutboxJournal journal(":memory:");
    auto other = Entry("answer", "a1");
    journal.Add(other);
    auto v2 = Entry("player", "p1", 2, "second");
    EXPECT_TRUE(journal.PutSnapshot(v2));
    auto v5 = Entry("player", "p1", 5, "fifth");
    EXPECT_TRUE(journal.PutSnapshot(v5));
    // PutSnapshot hands back the seq of the row it replaced, so p1 keeps the place in the queue
    // that version 2 took.
    EXPECT_EQ(v5.seq, v2.seq);  // the same row, replaced
    auto v3 = Entry("player", "p1", 3, "third");
    EXPECT_FALSE(journal.PutSnapshot(v3));  // older than the one kept: nothing changes
    auto otherPlayer = Entry("player", "p2", 1, "p2");
    journal.PutSnapshot(otherPlayer);

    auto pending = journal.Pending();
    // Three rows for five puts: a1, p1 and p2. p1 sits at index 1 because its row dates from
    // version 2, before p2 was added.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[1].key, "p1");
    EXPECT_EQ(pending[1].version, 5);
    EXPECT_EQ(pending[1].item.at("Text").Scalar(), "fifth");

    // The confirmation of an older snapshot leaves the newer one waiting.
    journal.RemoveSnapshot("player", "p1", 4);
    // Version 4 was confirmed but version 5 is waiting, so the removal must not touch the row.
    // Confirming exactly version 5 then removes it.
    EXPECT_EQ(journal.Count(), 3u);
    journal.RemoveSnapshot("player", "p1", 5);
    EXPECT_EQ(Keys(journal), (std::vector<std::string>{"a1", "p2"}));
}

TEST(OutboxJournal, DropsTheOldestOfAKindOnly) {
    OutboxJournal journal(":memory:");
    // The answer lies between the two times, so dropping by position alone would take the wrong
    // row on the second call.
    for (auto e : {Entry("time", "t1"), Entry("answer", "a1"), Entry("time", "t2")}) {
        journal.Add(e);
    }
    auto dropped = journal.DropOldest("time");
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->key, "t1");
    EXPECT_EQ(journal.DropOldest("time")->key, "t2");
    // With no entry of that kind left the result is empty, even though the answer is still
    // waiting.
    EXPECT_FALSE(journal.DropOldest("time"));
    EXPECT_EQ(Keys(journal), std::vector<std::string>{"a1"});
}

TEST(OutboxJournal, AFileThatIsNotAJournalIsAClearError) {
    const std::string path = TempPath("garbage.db");
    {
        // The inner block closes the stream, so the text is on disk before the journal opens the
        // file.
        std::ofstream out(path);
        out << "this is not a database, just some text that fills the header page";
    }
    try {
        OutboxJournal journal(path);
        FAIL() << "opened a file that is not a journal";
    } catch (const Error& e) {
        // The text must name the outbox journal, so that a bare database message does not pass for
        // a clear error.
        EXPECT_NE(std::string(e.what()).find("outbox journal"), std::string::npos) << e.what();
    }
    RemoveFiles(path);
}

TEST(OutboxJournal, ASentRecordLeavesNoCopyInTheFile) {
    // The player's save must live only in the player's record once it is stored.
    const std::string path = TempPath("secure.db");
    RemoveFiles(path);
    // A long text that appears nowhere else in the entry, so finding it in the raw bytes means the
    // saved item is still there.
    const std::string secret = "b64:c2F2ZS1ibG9iLXRoYXQtbXVzdC1ub3Qtc3RheQ==";
    {
        // The journal is closed before the bytes are read, so what is searched is the state it
        // leaves behind on disk.
        OutboxJournal journal(path);
        auto e = Entry("player", "p1", 1, secret);
        journal.PutSnapshot(e);
        journal.RemoveSnapshot("player", "p1", 1);
    }
    std::string bytes;
    // Deleted content can linger in the log as well as in the main file, so both are searched. A
    // log that no longer exists simply adds no bytes.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(path + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    RemoveFiles(path);
}
