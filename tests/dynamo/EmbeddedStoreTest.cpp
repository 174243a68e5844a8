// The embedded SQLite store: reopening, table names kept out of SQL, foreign files, oversized
// items.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "StoreConformance.h"
#include "dynamo/EmbeddedStore.h"

using namespace dynamo;

// Runs the shared StoreConformance tests against this store too. Each call of the factory opens a
// separate in-memory database, so no items pass from one store to the next.
INSTANTIATE_TEST_SUITE_P(Embedded, StoreConformance,
                         testing::Values(StoreFactory{
                             "Embedded",
                             [] { return std::make_shared<EmbeddedStore>(":memory:"); }}),
                         PrintStoreName);

namespace {
// The process id keeps test runs at the same time apart, and the name separates the tests within
// one run.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("nuv_store_" + std::to_string(::getpid()) + "_" + name))
        .string();
}
}  // namespace

TEST(EmbeddedStore, KeepsItemsAcrossReopening) {
    const std::string path = TempPath("reopen.db");
    {
        // The inner block destroys the first store, so the second one has to read everything from
        // the file.
        EmbeddedStore store(path);
        store.CreateTable({"NUV_Players", "Id", AttributeType::S});
        store.PutItem("NUV_Players", {{"Id", AttributeValue::String("1")},
                                      {"Score", AttributeValue::Number(std::string("10.0"))}});
    }
    {
        EmbeddedStore store(path);
        EXPECT_EQ(store.ListTables(), std::vector<std::string>{"NUV_Players"});
        auto item = store.GetItem("NUV_Players", {{"Id", AttributeValue::String("1")}}, true);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->at("Score").Scalar(), "10");  // stored as DynamoDB would
        store.DeleteTable("NUV_Players");
        EXPECT_TRUE(store.ListTables().empty());
    }
    // SQLite may leave a write-ahead log and a shared-memory file beside the database; the empty
    // suffix is the database itself.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::remove((path + suffix).c_str());
    }
}

TEST(EmbeddedStore, TableNamesCannotChangeTheSql) {
    EmbeddedStore store(":memory:");
    // Pasted into a statement, this name would end the quoted text and start a new command.
    EXPECT_THROW(store.CreateTable({"x'); DROP TABLE nuv_items; --", "Id", AttributeType::S}),
                 Error);
    store.CreateTable({"Safe", "Id", AttributeType::S});
    // The read path is tried separately, with a name that would make a pasted condition true for
    // every row.
    EXPECT_THROW(store.GetItem("Safe' OR '1'='1", {{"Id", AttributeValue::String("k")}}, false),
                 Error);
    EXPECT_EQ(store.ListTables(), std::vector<std::string>{"Safe"});
}

TEST(EmbeddedStore, AFileThatIsNotAStoreIsAClearError) {
    const std::string path = TempPath("garbage.db");
    {
        // The block closes the stream, so all the bytes are on disk before the store opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out << std::string(4096, 'z');
    }
    try {
        EmbeddedStore store(path);
        FAIL() << "opened a file that is not a database";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("embedded store"), std::string::npos) << e.what();
    }
    std::remove(path.c_str());
}

TEST(EmbeddedStore, AnOversizedItemIsRefusedAndNothingIsWritten) {
    EmbeddedStore store(":memory:");
    store.CreateTable({"Big", "Id", AttributeType::S});
    EXPECT_THROW(
        store.PutItem("Big", {{"Id", AttributeValue::String("k")},
                              {"D", AttributeValue::String(std::string(401 * 1024, 'x'))}}),
        Error);
    // A read afterwards shows that the refusal left no partial item.
    EXPECT_FALSE(store.GetItem("Big", {{"Id", AttributeValue::String("k")}}, true));
}
