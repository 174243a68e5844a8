// The persistence context and its executor: results on the main thread, conditions, wrong types,
// failures, order per key.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "dynamo/Context.h"
#include "dynamo/EmbeddedStore.h"
#include "engine/platform/Log.h"
#include "tests/support/WaitFor.h"

using namespace dynamo;

namespace {
// The optional id lets a test build a record without a key, and the zero in count is what a reader
// sees when the stored attribute cannot be used.
struct Entry {
    std::optional<std::string> id;
    std::int32_t count = 0;
    // The schema is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    static const RecordSchema<Entry>& Schema() {
        static const RecordSchema<Entry> schema = RecordSchema<Entry>("Test.Entry", "Entries", "id")
                                                      .Field("id", &Entry::id)
                                                      .Field("count", &Entry::count);
        return schema;
    }
};

class ContextTest : public testing::Test {
protected:
    // Each test gets its own fixture and in-memory database. The store is shared with the context,
    // so a test can write items directly and skip the record mapping.
    ContextTest() : store_(std::make_shared<EmbeddedStore>(":memory:")) {
        store_->CreateTable({"Entries", "id", AttributeType::S});
        store_->CreateTable({"Other", "id", AttributeType::S});
        context_ = std::make_unique<Context>(store_, queue_, std::make_shared<Executor>(2));
    }
    // Drains like the frame loop until the callback has set `done`.
    void Pump(const bool& done) {
        // The flag is taken by reference and read again on each check. A failed ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_TRUE(nuvtest::RunUntil([&] { return done; }, [this] { queue_.Drain(); },
                                      "the callback on the main thread"));
    }

    // Declared before the context, so it is destroyed after it; the context was handed this queue.
    engine::MainThreadQueue queue_;
    std::shared_ptr<EmbeddedStore> store_;
    std::unique_ptr<Context> context_;
};
}  // namespace

TEST_F(ContextTest, ResultsArriveOnTheMainThreadOnlyWhenTheQueueDrains) {
    const auto mainId = std::this_thread::get_id();
    bool saved = false;
    context_->Save(Entry{"a", 3}, [&](Done r) {
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        saved = true;
    });
    // Once the executor is idle the save itself is over, so a flag that is still false proves the
    // callback is waiting in the queue, not that the worker was slow.
    context_->executor()->WaitIdle();
    EXPECT_FALSE(saved);  // nothing runs behind the frame loop's back
    Pump(saved);

    bool loaded = false;
    context_->Load<Entry>(AttributeValue::String("a"), [&](Result<std::optional<Entry>> r) {
        // An ASSERT here leaves only the callback. The flag is set last, so a failed check also
        // keeps the following Pump from succeeding.
        ASSERT_TRUE(r.ok());
        ASSERT_TRUE(r.value);
        EXPECT_EQ(r.value->count, 3);
        loaded = true;
    });
    Pump(loaded);

    bool missing = false;
    context_->Load<Entry>(AttributeValue::String("zz"), [&](Result<std::optional<Entry>> r) {
        EXPECT_TRUE(r.ok());
        // A missing record is a successful load with an empty value, not an error.
        EXPECT_FALSE(r.value);
        missing = true;
    });
    Pump(missing);
}

TEST_F(ContextTest, ScansUnderAnotherTableNameWithConditions) {
    // The schema of Entry names the table Entries; these items go to Other, so they are found only
    // if the table name in the options wins.
    store_->PutItem("Other", {{"id", AttributeValue::String("x")},
                              {"count", AttributeValue::Number(std::int64_t{1})}});
    store_->PutItem("Other", {{"id", AttributeValue::String("y")},
                              {"count", AttributeValue::Number(std::int64_t{2})}});
    bool done = false;
    ScanOptions options;
    options.tableName = "Other";
    options.consistentRead = true;
    // Of the stored counts 1 and 2 only the second meets the condition, which leaves the item y.
    options.conditions = {{"count", ScanOperator::Equal, AttributeValue::Number(std::int64_t{2})}};
    context_->ScanAll<Entry>(options, [&](ScanResult<Entry> r) {
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.items.size(), 1u);
        EXPECT_EQ(r.items[0].id, "y");
        done = true;
    });
    Pump(done);
}

// Another tool may write an attribute of the wrong type: the record still
// arrives, with that attribute's default and one warning naming table, record
// and attribute; in a scan the other records are untouched.
TEST_F(ContextTest, AWrongTypedAttributeKeepsItsDefaultAndIsNamedOnce) {
    engine::LogCapture log;
    store_->PutItem(
        "Entries", {{"id", AttributeValue::String("bad")}, {"count", AttributeValue::String("x")}});
    // This is a well-formed DynamoDB number, but 1e40 does not fit in 32 bits, so it is handled
    // like an attribute of the wrong type.
    store_->PutItem("Entries", {{"id", AttributeValue::String("big")},
                                {"count", AttributeValue::Number("1e40")}});
    store_->PutItem("Entries", {{"id", AttributeValue::String("good")},
                                {"count", AttributeValue::Number("7")}});
    bool loaded = false;
    context_->Load<Entry>(AttributeValue::String("bad"), [&](Result<std::optional<Entry>> r) {
        ASSERT_TRUE(r.ok());
        ASSERT_TRUE(r.value.has_value());
        EXPECT_EQ(r.value->id, "bad");
        EXPECT_EQ(r.value->count, 0);
        loaded = true;
    });
    Pump(loaded);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Entries record \"bad\": attribute \"count\""));

    // Without this the warning from the load would be added to those of the scan.
    log.Clear();
    bool scanned = false;
    context_->ScanAll<Entry>({}, [&](ScanResult<Entry> r) {
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.items.size(), 3u);
        // Collected in a map so that the check does not depend on the order in which the scan
        // returns records.
        std::map<std::string, std::int32_t> counts;
        for (const auto& e : r.items) {
            counts[e.id.value_or("")] = e.count;
        }
        EXPECT_EQ(counts,
                  (std::map<std::string, std::int32_t>{{"bad", 0}, {"big", 0}, {"good", 7}}));
        scanned = true;
    });
    Pump(scanned);
    // One warning each for bad and big, none for good.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Entries record \"big\""));
}

TEST_F(ContextTest, FailuresComeBackAsErrorsNeverAsSuccess) {
    bool noKey = false;
    // An empty Entry has no id, so there is no key to save it under.
    context_->Save(Entry{}, [&](Done r) {
        EXPECT_FALSE(r.ok());
        noKey = true;
    });
    EXPECT_FALSE(noKey);  // even refusals arrive through the queue
    Pump(noKey);

    bool scan = false;
    ScanOptions options;
    options.tableName = "Missing";
    context_->ScanAll<Entry>(options, [&](ScanResult<Entry> r) {
        ASSERT_FALSE(r.ok());
        // The error carries the stage as well as DynamoDB's code, here for a table that was not
        // created.
        EXPECT_EQ(r.stage, ScanStage::Pages);
        EXPECT_EQ(r.error->code(), "ResourceNotFoundException");
        scan = true;
    });
    Pump(scan);
}

TEST_F(ContextTest, NoCallbackRunsAfterTheContextIsGone) {
    bool called = false;
    context_->Save(Entry{"a", 1}, [&](Done) { called = true; });
    // The order matters: the save has finished before the context goes, and the queue is drained
    // only afterwards, so a callback still able to run would set the flag.
    context_->executor()->WaitIdle();
    context_.reset();
    queue_.Drain();
    EXPECT_FALSE(called);
}

TEST(Executor, JobsOfOneKeyKeepTheirOrderOthersRunBeside) {
    // With more than one worker, the blocked job of key "a" leaves others free for key "b".
    Executor executor(4);
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> release{false};
    // The first job of key "a" holds its worker until released.
    executor.Run(
        [&] {
            // The wait comes before the lock. Holding the mutex here would deadlock, because the
            // test locks it before it sets release.
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::lock_guard lock(mutex);
            order.push_back(1);
        },
        "a");
    for (int i = 2; i <= 4; ++i) {
        executor.Run(
            [&, i] {
                std::lock_guard lock(mutex);
                order.push_back(i);
            },
            "a");
    }
    std::atomic<bool> otherRan{false};
    executor.Run([&] { otherRan = true; }, "b");
    // This is EXPECT because leaving the test early would keep the first job spinning on local
    // variables that are being destroyed.
    EXPECT_TRUE(nuvtest::WaitUntil([&] { return otherRan.load(); }, "the job of key \"b\""))
        << "it waits behind key \"a\"";
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty());  // "b" did not wait for "a"
    }
    release = true;
    executor.WaitIdle();
    // No job is left after WaitIdle, so the vector can be read without the lock.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}
