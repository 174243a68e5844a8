// The call queues: safe connection first, order, time-outs, tries, inactive queues.
#include "BackendFixture.h"

using engine::LogLevel;
using NuvBackend::NuvPlayer;

namespace {
// A call that records when it was issued and finishes when the test says so.
class FakeCall : public AWSWebQueue::BaseCall {
public:
    // The call keeps references to the log and the world, not copies, so both must outlive it.
    // Fakes that share one log record their order relative to each other.
    FakeCall(std::string n, std::vector<std::string>& journal, const engine::World& w)
        : name(std::move(n)), log(journal), world(w) {}
    void Call(DelegateVoid complete) override {
        // Each issue replaces the stored delegate, so after a retry Finish answers the newest
        // issue and not an earlier one.
        onComplete = complete;
        ++issued;
        // The entry is the name and the game time in tenths of a second. Adding 0.5 before the cut
        // rounds to the nearest tenth: 3.0999 s gives 31.499 and so "31", where a plain cut would
        // give "30".
        log.push_back(name + "@" +
                      std::to_string(static_cast<int>(world.clock().time() * 10 + 0.5)));
    }
    void Finish() { onComplete(); }
    std::string name;
    std::vector<std::string>& log;
    const engine::World& world;
    DelegateVoid onComplete;
    int issued = 0;
};

class FakeScan : public AWSWebFifo::BaseCall {
public:
    // Takes one answer per expected issue, in order.
    explicit FakeScan(std::vector<bool> answers) : results(std::move(answers)) {}
    void Call(DelegateGeneric<std::shared_ptr<AWSWebFifo::BaseCall>, bool> complete) override {
        // A scan issued more often than it has answers throws from at(), so the length of the list
        // is also an upper bound on the tries.
        const bool ok = results.at(static_cast<std::size_t>(issued++));
        // The answer is given inside Call itself, before it returns. shared_from_this needs the
        // scan to be owned by a shared_ptr already, hence make_shared in the tests.
        complete(shared_from_this(), ok);
    }
    std::vector<bool> results;
    int issued = 0;
};
}  // namespace

class QueueTest : public BackendFixture {
protected:
    // With the default of one try, a fake that is not finished is dropped at its first time-out; a
    // larger number lets the queue issue it again.
    std::shared_ptr<FakeCall> Fake(const std::string& name, int tries = 1) {
        auto call = std::make_shared<FakeCall>(name, journal, world);
        call->tries = tries;
        return call;
    }
    std::vector<std::string> journal;
};

TEST_F(QueueTest, CallsWaitForASafeConnectionAndKeepTheirOrder) {
    safe = false;
    auto a = Fake("a");
    auto b = Fake("b");
    activityQueue->AddCall(a);
    activityQueue->AddCall(b);
    Seconds(3);
    EXPECT_TRUE(journal.empty());
    safe = true;
    // One frame is a tenth of a second, so the first issue after three unsafe seconds falls at 3.1
    // s, logged as 31.
    Frame();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "a@31");
    a->Finish();
    EXPECT_EQ(journal.size(), 2u);  // the next starts as soon as the head is done
    // The running call stays at the head of the list until it is done, so the one left here is b,
    // already issued.
    EXPECT_EQ(activityQueue->calls.size(), 1u);
    b->Finish();
    EXPECT_TRUE(activityQueue->calls.empty());
}

TEST_F(QueueTest, ASlowCallIsGivenUpAfterFifteenSecondsAndItsLateAnswerStartsNothing) {
    auto slow = Fake("slow");
    auto silent = Fake("silent");
    auto last = Fake("last");
    activityQueue->AddCall(slow);
    activityQueue->AddCall(silent);
    activityQueue->AddCall(last);
    // Just past the first time-out: slow went out at 0 and was given up at 15.0 s, which let
    // silent go out in the same pass, at 150 tenths.
    Seconds(15.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"slow@0", "silent@150"}));
    Seconds(5);
    // By now silent is the head. If this answer were taken for the head's, last would go out about
    // 20 s in instead of waiting for silent's own time-out at 30 s.
    slow->Finish();  // 20 s after it was issued
    Frame();
    EXPECT_EQ(journal.size(), 2u);
    Seconds(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"slow@0", "silent@150", "last@300"}));
}

TEST_F(QueueTest, ACallWithFiveTriesIsIssuedFiveTimesFifteenSecondsApartThenDropped) {
    auto call = Fake("p", 5);
    auto next = Fake("next");
    playerQueue->AddCall(call);
    playerQueue->AddCall(next);
    // Issues fall at 0, 15, 30, 45 and 60 s, and the fifth still has its full fifteen seconds, so
    // the queue is held until 5 x 15 = 75 s. The checks at 74.9 s and 75.2 s stand on either side
    // of that.
    Seconds(74.9);
    EXPECT_EQ(call->issued, 5);
    EXPECT_EQ(next->issued, 0);
    Seconds(0.3);
    EXPECT_EQ(call->issued, 5);
    EXPECT_EQ(next->issued, 1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p@0", "p@150", "p@300", "p@450", "p@600", "next@750"}));
}

TEST_F(QueueTest, AnInactiveQueueTakesNoCalls) {
    activityQueue->gameObject().SetActive(false);
    activityQueue->AddCall(Fake("a"));
    EXPECT_TRUE(activityQueue->calls.empty());
    activityQueue->gameObject().SetActive(true);
}

TEST_F(QueueTest, ACompletionWhileInactiveIsIgnoredUntilTheQueueIsActiveAgain) {
    auto a = Fake("a");
    auto b = Fake("b");
    activityQueue->AddCall(a);
    activityQueue->AddCall(b);
    activityQueue->gameObject().SetActive(false);
    // a was issued as soon as it was added, so this is a real completion that reaches a queue
    // which is switched off.
    a->Finish();
    Frame();
    EXPECT_EQ(activityQueue->calls.size(), 2u);  // ignored while inactive
    EXPECT_EQ(b->issued, 0);
    activityQueue->gameObject().SetActive(true);
    // A single frame is far less than the fifteen-second time-out, so b going out here shows that
    // a's completion was caught up with, and a is not issued a second time.
    Frame();
    EXPECT_EQ(b->issued, 1);  // and the queue does not stand still afterwards
    EXPECT_EQ(a->issued, 1);
}

// Nobody is logged in and no player is set, so the save cannot complete. It blocks the calls
// behind it for as long as five tries of fifteen seconds take.
TEST_F(QueueTest, PreferencesWithoutAPlayerHoldTheQueueForSeventyFiveSeconds) {
    shell->SavePreferencesAsync("blob");
    auto after = Fake("after");
    playerQueue->AddCall(after);
    Seconds(74.9);
    EXPECT_EQ(after->issued, 0);
    Seconds(0.3);
    EXPECT_EQ(after->issued, 1);
}

TEST_F(QueueTest, FifoRetriesAFailedScanAfterTheCheckAndOneSecondFiveTimesInAll) {
    // Exactly five failures: a sixth issue would throw instead of passing unnoticed.
    auto failing = std::make_shared<FakeScan>(std::vector<bool>(5, false));
    auto good = std::make_shared<FakeScan>(std::vector<bool>{true});
    safe = false;
    questionsQueue->AddCall(failing);
    questionsQueue->AddCall(good);
    Seconds(3);
    EXPECT_EQ(failing->issued, 0);
    safe = true;
    Frame();  // the check passes at 3.1 s
    // Eight frames after the check it is 3.9 s, still short of the one-second wait; three more
    // make 4.2 s, past the first issue at about 4.1 s.
    Frames(8);
    EXPECT_EQ(failing->issued, 0);
    Frames(3);  // about one second later
    EXPECT_EQ(failing->issued, 1);
    // From about 4.1 s the issues follow at 5.1, 6.1, 7.1 and 8.1 s, so all five are over by 8.2
    // s.
    Seconds(4);
    EXPECT_EQ(failing->issued, 5);  // a second apart
    EXPECT_EQ(good->issued, 0);
    // The queue has already moved on to the next scan, but that one has its own one-second wait
    // before it is issued.
    EXPECT_EQ(questionsQueue->current, good);
    Seconds(1);
    EXPECT_EQ(good->issued, 1);
    // A scan that succeeds the first time has used up none of its tries.
    EXPECT_EQ(good->tries, AWSWebFifo::MAX_TRIES);
    EXPECT_TRUE(questionsQueue->calls.empty());
    EXPECT_FALSE(questionsQueue->current);
}

TEST_F(QueueTest, ATableScanDeliversTheWholeListOnceOrIsDroppedAfterFiveFailures) {
    for (int i = 0; i < 3; ++i) {
        store->inner.PutItem("NUV_Themes",
                             {{"Id", dynamo::AttributeValue::String("t" + std::to_string(i))}});
    }
    std::vector<std::size_t> deliveries;
    shell->LoadTable<NuvBackend::QuestionTheme>(
        "NUV_Themes", DelegateGeneric<std::vector<NuvBackend::QuestionTheme>>(
                          [&](const std::vector<NuvBackend::QuestionTheme>& list) {
                              deliveries.push_back(list.size());
                          }));
    // Only this table's scans fail, so the themes scan, on another queue, is not affected.
    store->failScans = {"NUV_Campaigns"};
    shell->LoadTableInExtra<NuvBackend::NuvCampaigns>(
        DelegateGeneric<std::vector<NuvBackend::NuvCampaigns>>(
            [&](const std::vector<NuvBackend::NuvCampaigns>&) { deliveries.push_back(999); }),
        std::nullopt);
    Seconds(20);
    // The failing scan's callback would have pushed 999, so a lone 3 shows both that the themes
    // came once and that giving up calls nobody back.
    EXPECT_EQ(deliveries, std::vector<std::size_t>{3});
    // One successful scan of the themes and five tries for the campaigns, each of the five logging
    // its own error.
    EXPECT_EQ(store->scans.load(), 1 + 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "[Scan Remaining NuvBackend.NuvCampaigns] InternalServerError: the server broke"));
    EXPECT_TRUE(extraQueue->calls.empty());
}

TEST_F(QueueTest, LastSeenReportsItsOutcomeAndFailuresAreLoggedWithTheirTexts) {
    AddPlayer("111", "r");
    auto player = Login("111", "r");
    ASSERT_TRUE(player);
    playerObj.Value(player);
    std::vector<bool> results;
    DelegateGeneric<bool> onResult([&](const bool& ok) { results.push_back(ok); });
    shell->SaveLastSeenAsync("SP", "Campinas", onResult);
    // Lets the first save reach the store before puts start to fail, which is why the results are
    // true and then false.
    Frames(3);
    store->failPuts = {"NUV_Players", "NUV_Activity", "NUV_Answers", "NUV_Time"};
    shell->SaveLastSeenAsync("RJ", "Niterói", onResult);
    shell->SaveActivityAsync("GAME_LOGGED", "d");
    shell->SaveLevelAsync(3);
    shell->SaveTimeAsync(30, true, "SP", "X");
    shell->SaveAnswerAsync("T", "q7", 1, "Easy", true, "SP", "X", 10, 5, 2.5, "a");
    shell->SavePreferencesAsync("blob");
    Frames(6);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    for (const char* text :
         {"Could not send Last Seen to : RJ/Niterói .Error: InternalServerError: the server broke",
          "Could not send Event: GAME_LOGGED .Error: InternalServerError: the server broke",
          "Could not send New Max Level: 3 .Error: ", "Could not send time activity .Error: ",
          "Could not send answer to question: q7 .Error: ",
          "Could not send Player Preferences .Error: "}) {
        // The text is added to the message so that a failure names the missing log line.
        EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << text;
    }
    // A failed save counts as done: nothing is retried, every queue is free.
    for (AWSWebQueue* q : {activityQueue, timeQueue, responseQueue, playerQueue}) {
        EXPECT_TRUE(q->calls.empty());
    }
}

TEST_F(QueueTest, StatisticsCallsAndRankCallsCompleteAsTheirRulesSay) {
    auto player = std::make_shared<NuvPlayer>();
    player->Id = "p1";
    player->Cpf = "c1";
    playerObj.Value(player);
    shell->SaveStats({1, 2});
    Frames(1);
    EXPECT_EQ(playerQueue->calls.size(), 1u);
    Frames(2);  // issued before the first frame: done in the pass of the third
    EXPECT_TRUE(playerQueue->calls.empty());

    std::vector<std::shared_ptr<NuvBackend::NuvStats>> general;
    shell->GetGeneralStats(DelegateGeneric<std::shared_ptr<NuvBackend::NuvStats>>(
        [&](const std::shared_ptr<NuvBackend::NuvStats>& s) { general.push_back(s); }));
    // The read comes after the contribution, and with a single contribution the general values
    // equal it: {1, 2}.
    Frames(5);
    ASSERT_EQ(general.size(), 1u);
    EXPECT_EQ(general[0]->values, (std::vector<float>{1, 2}));
    EXPECT_TRUE(playerQueue->calls.empty());

    std::vector<int> positions;
    // The three rank calls are made in dependency order: the score of 30 has to be stored before
    // the position and the table are read. As the only player in the group, p1 is at position 1,
    // so positions count from one.
    shell->SaveRankAsync(30, "g");
    shell->GetRank("g", DelegateGeneric<int>([&](const int& p) { positions.push_back(p); }));
    std::shared_ptr<NuvBackend::NuvRank> loaded;
    shell->LoadRank("g", DelegateGeneric<std::shared_ptr<NuvBackend::NuvRank>>(
                             [&](const std::shared_ptr<NuvBackend::NuvRank>& r) { loaded = r; }));
    Frames(8);
    EXPECT_EQ(positions, std::vector<int>{1});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Players.at("p1"), 30);
}

TEST_F(QueueTest, GetStatsWithoutAnEntryFreesTheQueueWithoutCallingBack) {
    int called = 0;
    shell->GetGeneralStats(DelegateGeneric<std::shared_ptr<NuvBackend::NuvStats>>(
        [&](const std::shared_ptr<NuvBackend::NuvStats>&) { ++called; }));
    Seconds(1);
    EXPECT_TRUE(playerQueue->calls.empty());
    // A missing entry is an answer and not a failure: one read, no retry. Callers cannot rely on
    // the callback to learn that there are no statistics.
    EXPECT_EQ(store->gets.load(), 1);
    EXPECT_EQ(called, 0);
}

TEST_F(QueueTest, CallsWithoutAServiceCompleteAtOnce) {
    auto call = std::make_shared<AWSShell::SaveActivityAsynCall>("A", "d", nullptr);
    activityQueue->AddCall(call);
    // No frame has run since AddCall, so the call completed within it and left the queue empty.
    EXPECT_TRUE(activityQueue->calls.empty());
    bool failed = false;
    auto scan = std::make_shared<AWSShell::LoadQuestionsCall<NuvBackend::QuestionTheme>>(
        "NUV_Themes", DelegateGeneric<std::vector<NuvBackend::QuestionTheme>>([&](const auto&) {
            // Set if the callback runs at all, whatever list it is given.
            failed = true;
        }),
        nullptr);
    questionsQueue->AddCall(scan);
    // Long enough for the wait before the first issue and five tries a second apart, about 5.1 s
    // in all.
    Seconds(6);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(questionsQueue->calls.empty());
}
