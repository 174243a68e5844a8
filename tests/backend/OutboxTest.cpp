// The outbox under the call queues: committed before queued, kept until the store has it, newest
// snapshot wins, limits, restarts.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "BackendFixture.h"
#include "backend/Outbox.h"
#include "gamedata/SaveBlobText.h"
#include "tests/support/WaitFor.h"

using engine::LogLevel;
using NuvBackend::NuvPlayer;
using NuvBackend::Outbox;

namespace {
std::shared_ptr<Outbox> MemoryOutbox(std::size_t limit = Outbox::DEFAULT_LIMIT) {
    return std::make_shared<Outbox>(std::make_shared<dynamo::OutboxJournal>(":memory:"), limit);
}

// A save blob as the game sends it.
std::string Blob(std::uint8_t marker) {
    return GameData::SaveBlobText::ToTransport(
        GameData::ByteForm::Bytes{22, marker, 0, marker, 7, 7, 7, 7});
}
}  // namespace

class OutboxTest : public BackendFixture {
protected:
    explicit OutboxTest(std::shared_ptr<Outbox> box = MemoryOutbox())
        : BackendFixture(box), outbox(std::move(box)) {
        AddPlayer("111", "r");
    }

    std::size_t CountIn(const std::string& table) {
        return store->inner.ScanAll(dynamo::ScanRequest{table, {}, true, {}, {}}).size();
    }
    // The journal's rows once the writer has written what it was handed; the
    // wait is the writer's own, never game time.
    std::vector<dynamo::JournalEntry> Journal() {
        outbox->Flush();
        return outbox->journal()->Pending();
    }
    // The writer done, and its reports delivered on the main thread.
    void Written() {
        outbox->Flush();
        Frame();
    }
    std::vector<std::string> JournalKeys() {
        std::vector<std::string> keys;
        for (const auto& e : Journal()) {
            keys.push_back(e.key);
        }
        return keys;
    }
    void Answer(const std::string& qId) {
        shell->SaveAnswerAsync("AwsApi.Questions.BooleanQuestion", qId, 1, "Easy", true, "SP",
                               "Campinas", 10, 1700000000, 6.5, "true");
    }

    NuvBackend::NuvStats General() {
        auto item = Stored("NUV_Stats", "id", "General");
        return item ? NuvBackend::NuvStats::Schema().FromItem(*item) : NuvBackend::NuvStats{};
    }

    std::shared_ptr<Outbox> outbox;
};

TEST_F(OutboxTest, ARecordIsCommittedBeforeItIsQueuedAndLeavesOnlyWhenTheStoreHasIt) {
    ASSERT_TRUE(Login("111", "r"));
    safe = false;
    Answer("q1");
    // In the journal at once, with the id it will be stored under, and queued.
    const auto pending = Journal();
    ASSERT_EQ(pending.size(), 1u);
    const std::string id = pending[0].key;
    EXPECT_EQ(pending[0].lane, "Response");
    EXPECT_EQ(pending[0].item.at("QuestionId").Scalar(), "q1");
    EXPECT_EQ(responseQueue->calls.size(), 1u);
    Seconds(20);
    EXPECT_EQ(outbox->Count(), 1u);  // no connection, nothing sent: it stays

    // A failed save is the queue's "done", as before; the outbox sends it again.
    store->failPuts = {"NUV_Answers"};
    safe = true;
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not send answer to question: q1 .Error: "));
    EXPECT_TRUE(responseQueue->calls.empty());
    EXPECT_EQ(outbox->Count(), 1u);
    Seconds(30);  // still failing: tried again, with longer waits, still kept
    EXPECT_GE(store->puts.load(), 3);
    EXPECT_EQ(outbox->Count(), 1u);

    store->failPuts.clear();
    Seconds(70);
    EXPECT_EQ(outbox->Count(), 0u);
    ASSERT_TRUE(Stored("NUV_Answers", "Id", id));  // the committed record, under its own id
    EXPECT_EQ(CountIn("NUV_Answers"), 1u);
    const int puts = store->puts.load();
    Seconds(120);
    EXPECT_EQ(store->puts.load(), puts);  // once confirmed, never sent again
}

TEST_F(OutboxTest, EveryKindOfRecordGoesThroughTheJournal) {
    ASSERT_TRUE(Login("111", "r"));
    safe = false;
    std::vector<bool> lastSeen;
    shell->SaveActivityAsync("GAME_LOGGED", "09:05 18/12/26");
    shell->SaveTimeAsync(30, true, "SP", "Campinas");
    Answer("q1");
    shell->SaveLastSeenAsync(
        "SP", "Campinas", DelegateGeneric<bool>([&](const bool& ok) { lastSeen.push_back(ok); }));
    shell->SaveLevelAsync(2);
    shell->SavePreferencesAsync(Blob(1));
    // Four records, the three player saves sharing the player's one row.
    std::vector<std::string> kinds;
    for (const auto& e : Journal()) {
        kinds.push_back(e.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"activity", "time", "answer", "player"}));

    safe = true;
    Seconds(2);
    EXPECT_EQ(outbox->Count(), 0u);
    EXPECT_EQ(lastSeen, std::vector<bool>{true});
    EXPECT_EQ(CountIn("NUV_Activity"), 1u);
    EXPECT_EQ(CountIn("NUV_Time"), 1u);
    EXPECT_EQ(CountIn("NUV_Answers"), 1u);
    const auto player = Stored("NUV_Players", "Id", "111");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->at("Level").Scalar(), "2");
    EXPECT_EQ(player->at("State").Scalar(), "SP");
    EXPECT_EQ(player->at("Preferences").Scalar(), Blob(1));
}

TEST_F(OutboxTest, ThePlayerTravelsAsItsNewestSnapshotAndNeverOverwritesANewerOne) {
    ASSERT_TRUE(Login("111", "r"));
    safe = false;
    shell->SavePreferencesAsync(Blob(1));
    shell->SaveLevelAsync(3);
    shell->SavePreferencesAsync(Blob(2));
    const auto pending = Journal();
    ASSERT_EQ(pending.size(), 1u);  // a newer save replaced the unsent older one
    EXPECT_EQ(pending[0].item.at("Preferences").Scalar(), Blob(2));
    EXPECT_EQ(pending[0].item.at("Level").Scalar(), "3");
    Written();  // "queued" is said once the save is in the journal
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Player save queued: " + Outbox::SaveDigest(Blob(2))));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Player save written"));

    safe = true;
    Seconds(2);
    auto stored = Stored("NUV_Players", "Id", "111");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("Preferences").Scalar(), Blob(2));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Player save written: " + Outbox::SaveDigest(Blob(2))));
    // Every call sent the newest snapshot, and the older ones never reached the store.
    for (const std::string& id : store->StoredIds()) {
        EXPECT_EQ(id, "111");
    }
    EXPECT_LE(store->puts.load(), 3);

    // Another device saved a newer record meanwhile: this device's older one is
    // refused by the store, and counts as done.
    auto newer = NuvPlayer::Schema().FromItem(*stored);
    newer.SaveVersion += 1000000000;
    newer.Preferences = Blob(9);
    store->inner.PutItem("NUV_Players", NuvPlayer::Schema().ToItem(newer));
    shell->SavePreferencesAsync(Blob(3));
    Written();
    Seconds(2);
    EXPECT_EQ(Stored("NUV_Players", "Id", "111")->at("Preferences").Scalar(), Blob(9));
    EXPECT_EQ(outbox->Count(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Player save already stored"));
    EXPECT_FALSE(
        log.Contains(LogLevel::Info, "Player save written: " + Outbox::SaveDigest(Blob(3))));
}

TEST_F(OutboxTest, AStatisticsContributionIsSentUntilGeneralHasItAndCountsOnce) {
    ASSERT_TRUE(Login("111", "r"));
    playerObj.Value(aws->_Player);
    // The server fails outright for a while: the contribution stays in the journal.
    store->failPuts = {"NUV_Stats"};
    shell->SaveStats({4, 2});
    EXPECT_EQ(Journal().at(0).kind, "stats");
    Seconds(10);
    EXPECT_EQ(outbox->Count(), 1u);
    EXPECT_FALSE(Stored("NUV_Stats", "id", "General"));
    // Then a write lands but its answer is lost: still waiting, already counted.
    store->failPuts.clear();
    store->answerLost = {"NUV_Stats"};
    ASSERT_TRUE(
        nuvtest::FramesUntil([&] { return Stored("NUV_Stats", "id", "General").has_value(); },
                             [&] { Frame(); }, 1200, "the statistics in General"));
    Frame();
    EXPECT_EQ(outbox->Count(), 1u);
    EXPECT_EQ(General().count, 1);
    // The next send finds it in "General" and adds nothing.
    store->answerLost.clear();
    Seconds(70);
    EXPECT_EQ(outbox->Count(), 0u);
    const auto general = General();
    EXPECT_EQ(general.count, 1);
    EXPECT_EQ(general.values, (std::vector<float>{4, 2}));
}

class SmallOutboxTest : public OutboxTest {
protected:
    SmallOutboxTest() : OutboxTest(MemoryOutbox(3)) {}
};

TEST_F(SmallOutboxTest, PastItsLimitTheOldestTimeRecordsGoAndAnswersAndTheSaveStay) {
    ASSERT_TRUE(Login("111", "r"));
    safe = false;
    for (int i = 0; i < 3; ++i) {
        shell->SaveTimeAsync(30, true, "SP", "Campinas");
    }
    Answer("q1");
    EXPECT_EQ(outbox->Count(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Outbox past its limit of 3 records: the oldest "
                             "time record "));
    Answer("q2");
    shell->SavePreferencesAsync(Blob(1));
    Answer("q3");
    // No time record is left to drop: answers and the save are kept past the limit.
    std::vector<std::string> kinds;
    for (const auto& e : Journal()) {
        kinds.push_back(e.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"answer", "answer", "player", "answer"}));

    safe = true;
    Seconds(5);
    EXPECT_EQ(CountIn("NUV_Answers"), 3u);
    EXPECT_EQ(CountIn("NUV_Time"), 0u);  // the dropped ones are not sent either
    EXPECT_EQ(Stored("NUV_Players", "Id", "111")->at("Preferences").Scalar(), Blob(1));
    EXPECT_EQ(outbox->Count(), 0u);
}

namespace {
// The journal an earlier run left when it was killed: records committed, none sent.
std::string KilledRunPath() {
    return (std::filesystem::temp_directory_path() /
            ("nuv_outbox_killed_" + std::to_string(::getpid()) + ".db"))
        .string();
}

void RemoveJournal(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::remove((path + suffix).c_str());
    }
}

std::string KilledRunJournal() {
    const std::string path = KilledRunPath();
    RemoveJournal(path);
    Outbox earlier(std::make_shared<dynamo::OutboxJournal>(path));
    auto answer = [&](const std::string& id) {
        NuvBackend::NuvAnswer a;
        a.Id = id;
        a.PlayerId = "111";
        a.QuestionId = "q-" + id;
        earlier.Commit("Response", Outbox::ANSWER, a);
    };
    answer("a1");
    NuvBackend::NuvTime t;
    t.Id = "t1";
    t.PlayerId = "111";
    earlier.Commit("Time", Outbox::TIME, t);
    answer("a2");
    NuvPlayer p;
    p.Id = "111";
    p.Cpf = "cpf-111";
    p.Registration = "r";
    p.Active = true;
    p.Preferences = Blob(5);
    earlier.CommitPlayer("Player", p);
    return path;
}
}  // namespace

class RestartTest : public OutboxTest {
protected:
    RestartTest()
        : OutboxTest(std::make_shared<Outbox>(
              std::make_shared<dynamo::OutboxJournal>(KilledRunJournal()))) {}
    ~RestartTest() override { RemoveJournal(KilledRunPath()); }
};

TEST_F(RestartTest, TheUnsentRecordsOfAKilledRunGoFirstInOrderAndTheLoginGoesOnFromTheSave) {
    EXPECT_EQ(outbox->Count(), 4u);
    safe = false;
    // The store still has the provisioned record; the unsent save is newer.
    auto player = Login("111", "r");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Preferences.value_or(""), Blob(5));
    Answer("q-new");
    // The earlier run's two in one call, in their order, then the new one.
    EXPECT_EQ(responseQueue->calls.size(), 2u);

    safe = true;
    Seconds(2);
    EXPECT_EQ(outbox->Count(), 0u);
    std::vector<std::string> answers;
    for (const auto& id : store->StoredIds()) {
        if (id != "111" && id != "t1") {
            answers.push_back(id.size() == 36 ? "new" : id);  // a new record has a GUID
        }
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"a1", "a2", "new"}));
    EXPECT_TRUE(Stored("NUV_Time", "Id", "t1"));
    EXPECT_EQ(Stored("NUV_Players", "Id", "111")->at("Preferences").Scalar(), Blob(5));
}

TEST_F(RestartTest, AFailureAmongTheEarlierRunsRecordsHoldsTheLaterOnesBehindIt) {
    safe = true;
    store->failPuts = {"NUV_Answers"};
    Seconds(1);
    EXPECT_EQ(CountIn("NUV_Answers"), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 later records wait for it and go after it"));
    store->failPuts.clear();
    Seconds(10);  // past the outbox's wait
    EXPECT_EQ(outbox->Count(), 0u);
    std::vector<std::string> answers;
    for (const auto& id : store->StoredIds()) {
        if (id == "a1" || id == "a2") {
            answers.push_back(id);
        }
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"a1", "a2"}));  // still in commit order
}
