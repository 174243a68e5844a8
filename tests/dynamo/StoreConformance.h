// One suite of store behaviour, run against every back end: the embedded store
// here, and moto_server and dynalite in the integration tests, so that all three
// answer the same calls with the same results.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "dynamo/Error.h"
#include "dynamo/Store.h"

// One back end under test, passed as the parameter of the suite. make may return null to say that
// the back end cannot be reached; SetUp decides what that means.
struct StoreFactory {
    std::string name;
    std::function<std::shared_ptr<dynamo::Store>()> make;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failure would
// show the raw bytes of the struct.
inline void PrintTo(const StoreFactory& factory, std::ostream* os) {
    *os << factory.name;
}

// Supplies the last part of each test's name. GoogleTest accepts only letters, digits and
// underscores there and needs every name in one instantiation to be different, so factory names
// must follow that.
inline std::string PrintStoreName(const testing::TestParamInfo<StoreFactory>& info) {
    return info.param.name;
}

// The TEST_P bodies below run once for each factory the suite is instantiated with. They reach the
// store through store_ only, so a test may not rely on anything special to one back end.
class StoreConformance : public testing::TestWithParam<StoreFactory> {
protected:
    // Calls make anew for each test. A failure or a skip raised here also keeps the test body from
    // running, so the tests can use store_ without checking it for null.
    void SetUp() override {
        store_ = GetParam().make();
        if (!store_) {
            const char* ci = std::getenv("CI");
            // On a build server a missing back end has to fail, or the whole suite could be
            // skipped without anyone noticing. On a developer's machine it only skips. The
            // variable must be exactly "true".
            if (ci && std::string(ci) == "true") {
                FAIL() << GetParam().name << " is not available";
            }
            GTEST_SKIP() << GetParam().name << " is not available";
        }
    }

    // Each test gets fresh tables, so a shared server needs no cleaning.
    std::string NewTable(const std::string& hashKey = "Id",
                         dynamo::AttributeType type = dynamo::AttributeType::S) {
        static std::atomic<int> counter{0};
        // The process id separates test programs that share one server, and the counter separates
        // tables within a program, giving names such as T4711_0 and T4711_1.
        std::string name = "T" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        store_->CreateTable({name, hashKey, type});
        return name;
    }

    // Turns the outcome of a call into text that can be compared. A call that succeeds gives "(no
    // error)", so a refusal that did not happen shows up as an ordinary mismatch. Exceptions other
    // than dynamo::Error pass through and fail the test.
    static std::string ErrorCode(const std::function<void()>& call) {
        try {
            call();
        } catch (const dynamo::Error& e) {
            return e.code();
        }
        return "(no error)";
    }

    std::shared_ptr<dynamo::Store> store_;
};

using dynamo::AttributeValue;
using dynamo::Item;

TEST_P(StoreConformance, PutAndGetKeepEveryAttribute) {
    const std::string table = NewTable();
    Item item;
    item["Id"] = AttributeValue::String("p1");
    item["S"] = AttributeValue::String("Olá, 😀 \"x\"");
    item["Empty"] = AttributeValue::String("");
    // Numbers are handed in as text with a trailing zero here. Whatever form the store keeps, the
    // value must compare equal when it comes back.
    item["N"] = AttributeValue::Number(std::string("1.50"));
    item["Big"] = AttributeValue::Number(std::string("1700000000123"));
    item["Neg"] = AttributeValue::Number(std::string("-0.25"));
    // The length is given because the text starts with a zero byte; built from the literal alone,
    // the string would end there and be empty.
    item["B"] = AttributeValue::Binary(std::string("\x00\x01\xfe", 3));
    item["SS"] = AttributeValue::StringSet({"b", "a"});
    item["NS"] = AttributeValue::NumberSet({"1", "2.5"});
    item["BS"] = AttributeValue::BinarySet({"x", "y"});
    item["M"] = AttributeValue::MapOf(
        {{"k", AttributeValue::Number(std::int64_t{3})}, {"e", AttributeValue::MapOf({})}});
    // A list may hold the same value twice and mix types, neither of which a set allows, so this
    // would catch a store that treats the two alike.
    item["L"] = AttributeValue::ListOf({AttributeValue::Number(std::string("0.5")),
                                        AttributeValue::Number(std::string("0.5")),
                                        AttributeValue::String("t")});
    item["EmptyL"] = AttributeValue::ListOf({});
    item["Null"] = AttributeValue::Null();
    item["Bool"] = AttributeValue::Bool(true);
    store_->PutItem(table, item);
    auto back = store_->GetItem(table, {{"Id", AttributeValue::String("p1")}}, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, item);
    // A key that is not stored gives an empty result, not an error.
    EXPECT_FALSE(store_->GetItem(table, {{"Id", AttributeValue::String("none")}}, false));
}

TEST_P(StoreConformance, PutReplacesTheWholeItem) {
    const std::string table = NewTable();
    store_->PutItem(table,
                    {{"Id", AttributeValue::String("k")}, {"A", AttributeValue::String("1")}});
    // Has the same key but lacks A. If the put merged attributes instead of replacing the item, A
    // would still be there.
    store_->PutItem(table,
                    {{"Id", AttributeValue::String("k")}, {"B", AttributeValue::String("2")}});
    auto back = store_->GetItem(table, {{"Id", AttributeValue::String("k")}}, true);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->count("A"));
    EXPECT_EQ(back->at("B").Scalar(), "2");
}

TEST_P(StoreConformance, AConditionalPutWritesOnlyOverAnOlderVersion) {
    const std::string table = NewTable();
    auto snapshot = [](const char* version, const char* text) {
        return Item{{"Id", AttributeValue::String("p")},
                    {"SaveVersion", AttributeValue::Number(std::string(version))},
                    {"Text", AttributeValue::String(text)}};
    };
    // Reads the item back after each step, so a call that reports the right result but writes the
    // wrong thing is caught too.
    auto stored = [&] {
        auto item = store_->GetItem(table, {{"Id", AttributeValue::String("p")}}, true);
        return item ? item->at("Text").Scalar() : std::string("(none)");
    };
    // Versions compare as numbers: 9 < 10 although "9" > "10" as text.
    struct Step {
        const char* version;
        const char* text;
        // The result expected from PutItemIfNewer: true when the item was written, false when the
        // stored version was equal or newer.
        bool written;
        const char* after;
    };
    // The steps build on each other and must stay in this order. Version 9 meets an empty table
    // and is written, 10 replaces it, then 9 and a second 10 are refused and leave "newer" in
    // place. The last version is a large millisecond-sized number, which must not overflow or be
    // compared as text.
    const Step steps[] = {{"9", "first", true, "first"},
                          {"10", "newer", true, "newer"},
                          {"9", "older", false, "newer"},
                          {"10", "equal", false, "newer"},
                          {"1700000000001", "ms", true, "ms"}};
    for (const Step& step : steps) {
        EXPECT_EQ(store_->PutItemIfNewer(table, snapshot(step.version, step.text), "SaveVersion"),
                  step.written)
            << step.text;
        EXPECT_EQ(stored(), step.after) << step.text;
    }

    // A stored item without the attribute (written before versions) is replaced.
    store_->PutItem(table, {{"Id", AttributeValue::String("p")},
                            {"Text", AttributeValue::String("unversioned")}});
    // Version 1 is enough here, because the stored item has no version to compare with.
    EXPECT_TRUE(store_->PutItemIfNewer(table, snapshot("1", "versioned"), "SaveVersion"));
    EXPECT_EQ(stored(), "versioned");
    // An item without a number version is refused before anything is written.
    EXPECT_EQ(ErrorCode([&] {
                  // The text "2" would be newer than the stored 1 if it were converted. It has to
                  // be refused with an error, not with false, and the item must stay as it was.
                  store_->PutItemIfNewer(table,
                                         {{"Id", AttributeValue::String("p")},
                                          {"SaveVersion", AttributeValue::String("2")}},
                                         "SaveVersion");
              }),
              "ValidationException");
    EXPECT_EQ(stored(), "versioned");
}

TEST_P(StoreConformance, NumberKeysMatchByValue) {
    const std::string table = NewTable("id", dynamo::AttributeType::N);
    store_->PutItem(table, {{"id", AttributeValue::Number(std::string("5"))}});
    // The key was stored as 5 and is looked up as 5.0. A store that compared keys as text would
    // not find it.
    EXPECT_TRUE(store_->GetItem(table, {{"id", AttributeValue::Number(std::string("5.0"))}}, true));
}

TEST_P(StoreConformance, ScanFetchesEveryPageOfOneMegabyte) {
    const std::string table = NewTable();
    // At 102400 bytes of filler, about ten items fill a page of 1048576 bytes, so 23 items,
    // 2355200 bytes in all, need a third page.
    const std::string filler(100 * 1024, 'x');
    const int count = 23;  // about 2.3 MB: three pages
    for (int i = 0; i < count; ++i) {
        store_->PutItem(table, {{"Id", AttributeValue::String("k" + std::to_string(i))},
                                {"Data", AttributeValue::String(filler)}});
    }
    dynamo::ScanRequest first{table, {}, true, std::nullopt, std::nullopt};
    const dynamo::ScanPage page = store_->Scan(first);
    EXPECT_TRUE(page.lastEvaluatedKey);
    EXPECT_LT(page.items.size(), static_cast<std::size_t>(count));
    // About ten items are expected on the first page. The bound of 9 leaves room for stores that
    // count the size of an item a little differently.
    EXPECT_GE(page.items.size(), 9u);
    // Starts again from the beginning, since first carries no start key, so the result must hold
    // the items of the page read above as well.
    const auto all = store_->ScanAll(first);
    std::set<std::string> ids;
    for (const auto& item : all) {
        ids.insert(item.at("Id").Scalar());
    }
    // The set of ids shows that no item is missing, and the plain count below shows that none was
    // returned twice at a page border.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(all.size(), static_cast<std::size_t>(count));
}

TEST_P(StoreConformance, ScanHonoursLimitAndConditions) {
    const std::string table = NewTable();
    // Items 0 to 6 give odd for 1, 3 and 5, scores 0, 1, 2, 0, 1, 2, 0, and Extra on 0, 1 and 2
    // only. The counts expected below follow from this.
    for (int i = 0; i < 7; ++i) {
        Item item{{"Id", AttributeValue::String("k" + std::to_string(i))},
                  {"Group", AttributeValue::String(i % 2 ? "odd" : "even")},
                  {"Score", AttributeValue::Number(static_cast<std::int64_t>(i % 3))}};
        if (i < 3) {
            item["Extra"] = AttributeValue::String("e");
        }
        store_->PutItem(table, item);
    }
    // The limit bounds one page, not the whole scan: Scan stops after 3 items and gives a key to
    // go on from, while ScanAll follows the keys until it has all 7.
    dynamo::ScanRequest limited{table, {}, false, std::nullopt, 3};
    const auto page = store_->Scan(limited);
    EXPECT_EQ(page.items.size(), 3u);
    EXPECT_TRUE(page.lastEvaluatedKey);
    EXPECT_EQ(store_->ScanAll(limited).size(), 7u);

    using dynamo::ScanCondition;
    using dynamo::ScanOperator;
    auto count = [&](std::vector<ScanCondition> conditions) {
        return store_->ScanAll({table, std::move(conditions), true, std::nullopt, std::nullopt})
            .size();
    };
    EXPECT_EQ(count({{"Group", ScanOperator::Equal, AttributeValue::String("odd")}}), 3u);
    // Items 1 and 4 have score 1. Asking for 1.0 must find them, since numbers are compared by
    // value.
    EXPECT_EQ(count({{"Score", ScanOperator::Equal, AttributeValue::Number(std::string("1.0"))}}),
              2u);
    EXPECT_EQ(count({{"Extra", ScanOperator::NotNull, {}}}), 3u);
    // Conditions are joined with and: of the items 0, 1 and 2 that have Extra, only 0 and 2 are
    // even.
    EXPECT_EQ(count({{"Extra", ScanOperator::NotNull, {}},
                     {"Group", ScanOperator::Equal, AttributeValue::String("even")}}),
              2u);
    // An attribute that no item has is no error in a condition; it just matches nothing.
    EXPECT_EQ(count({{"Missing", ScanOperator::NotNull, {}}}), 0u);
}

TEST_P(StoreConformance, RefusesWhatDynamoRefuses) {
    const std::string table = NewTable();
    EXPECT_EQ(ErrorCode([&] {
                  store_->GetItem("NoSuchTable_x", {{"Id", AttributeValue::String("k")}}, false);
              }),
              "ResourceNotFoundException");
    EXPECT_EQ(ErrorCode([&] {
                  store_->PutItem("NoSuchTable_x", {{"Id", AttributeValue::String("k")}});
              }),
              "ResourceNotFoundException");
    EXPECT_EQ(ErrorCode([&] {
                  store_->Scan({"NoSuchTable_x", {}, false, std::nullopt, std::nullopt});
              }),
              "ResourceNotFoundException");
    EXPECT_EQ(ErrorCode([&] {
                  // The table's hash key is Id, and an item without it cannot be stored.
                  store_->PutItem(table, {{"Other", AttributeValue::String("k")}});
              }),
              "ValidationException");
    EXPECT_EQ(ErrorCode([&] {
                  // Id is there, but as a number, while NewTable declared the key as a string.
                  store_->PutItem(table, {{"Id", AttributeValue::Number(std::int64_t{1})}});
              }),
              "ValidationException");
    EXPECT_EQ(ErrorCode([&] {
                  // 1 and 1.0 are the same number, so the set would hold a duplicate.
                  store_->PutItem(table, {{"Id", AttributeValue::String("k")},
                                          {"NS", AttributeValue::NumberSet({"1", "1.0"})}});
              }),
              "ValidationException");
    EXPECT_EQ(ErrorCode([&] {
                  store_->CreateTable({table, "Id", dynamo::AttributeType::S});
              }),
              "ResourceInUseException");
    // The refused put above used the key k, so finding nothing shows that a refusal leaves no part
    // of the item behind.
    EXPECT_FALSE(store_->GetItem(table, {{"Id", AttributeValue::String("k")}}, false));
}
