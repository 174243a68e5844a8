// The store of a first start: the demo tables go in once, and a bad table file
// leaves the players out so the next start tries again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/BundledPictures.h"
#include "app/DemoProvisioning.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/JsonLinesImport.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, with the store in tables.db and its hand-written table
// files under tables. The demo path points at the real content in the source tree instead.
class ProvisionTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("nuvquiz-provision-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since an old store would make a
        // first start look like a second one.
        fs::remove_all(folder);
        fs::create_directories(folder / "tables");
    }
    void TearDown() override { fs::remove_all(folder); }
    // Opens the store afresh and closes it on return, so the count reflects what is in the file
    // and no handle stays open between two provisioning runs.
    std::size_t Count(const std::string& table) {
        dynamo::EmbeddedStore store((folder / "tables.db").string());
        dynamo::ScanRequest request;
        request.table = table;
        return store.ScanAll(request).size();
    }
    // Replaces the whole file. The stream is a temporary and closes at the end of the statement,
    // so the text is complete before the importer reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / "tables" / name) << text;
    }
    fs::path folder;
    const fs::path demo = fs::path(NUV_SOURCE_DIR) / "content" / "tables";
};

TEST_F(ProvisionTest, AFreshStoreGetsTheDemoTablesOnce) {
    auto first = app::ProvisionEmbeddedStore(folder / "tables.db", demo);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_TRUE(first.imported);
    // These counts describe the shipped files under content/tables and have to change together
    // with them.
    EXPECT_EQ(Count("NUV_Players"), 7u);
    EXPECT_EQ(Count("NUV_Questions.Boolean"), 51u);

    // A player's change survives the next start: nothing is imported over it.
    dynamo::Item changed;
    {
        // This store lives in its own block, so it is closed before the second start opens the
        // same file.
        dynamo::EmbeddedStore store((folder / "tables.db").string());
        dynamo::ScanRequest request;
        request.table = "NUV_Players";
        // Any player will do. The full item is put back with a new Name, because PutItem replaces
        // everything stored under the key.
        changed = store.ScanAll(request).front();
        changed["Name"] = dynamo::AttributeValue::String("Changed");
        store.PutItem("NUV_Players", changed);
    }
    auto second = app::ProvisionEmbeddedStore(folder / "tables.db", demo);
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_FALSE(second.imported);
    EXPECT_EQ(Count("NUV_Players"), 7u);
    dynamo::EmbeddedStore store((folder / "tables.db").string());
    // The row count alone would also be 7 if the import had written over the change, so the
    // changed item itself is read back.
    auto kept = store.GetItem("NUV_Players", {{"Id", changed.at("Id")}}, true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("Name"), dynamo::AttributeValue::String("Changed"));
}

TEST_F(ProvisionTest, ABadLineNamesItsFileAndLineAndTheNextStartTriesAgain) {
    Write("NUV_Themes.jsonl", "{\"Id\":{\"S\":\"a\"}}\n\n{\"Id\":{\"S\":\n");
    // This file is valid, so its absence from the store can only come from the failed themes
    // import before it.
    Write("NUV_Players.jsonl", "{\"Id\":{\"S\":\"p1\"}}\n");
    auto bad = app::ProvisionEmbeddedStore(folder / "tables.db", folder / "tables");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("NUV_Themes.jsonl line 3"), std::string::npos) << bad.error;
    EXPECT_EQ(Count("NUV_Themes"), 0u) << "a bad file saves nothing";
    EXPECT_EQ(Count("NUV_Players"), 0u) << "players go last";

    // The repaired file ends its line with a carriage return and a newline, so the reader has to
    // accept both line endings.
    Write("NUV_Themes.jsonl", "{\"Id\":{\"S\":\"a\"}}\r\n");
    auto good = app::ProvisionEmbeddedStore(folder / "tables.db", folder / "tables");
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_TRUE(good.imported);
    EXPECT_EQ(Count("NUV_Themes"), 1u);
    EXPECT_EQ(Count("NUV_Players"), 1u);
}

TEST_F(ProvisionTest, NoTablesToImportIsAnError) {
    auto result = app::ProvisionEmbeddedStore(folder / "tables.db", folder / "missing");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("no demo tables"), std::string::npos) << result.error;
}

TEST(JsonLinesImport, AnUnreadableFileIsAnError) {
    EXPECT_THROW(dynamo::ReadJsonLines("/nonexistent/file.jsonl"), dynamo::Error);
}

}  // namespace

namespace {

// The demo pictures go into the picture cache where a download would put them: each
// question's folder, once; a name with a folder part or a missing file copies nothing.
TEST_F(ProvisionTest, DemoPicturesAreCopiedIntoTheCacheOnce) {
    fs::create_directories(folder / "pictures");
    std::ofstream(folder / "pictures" / "a.png") << "A";
    // q1 names a file that exists, q2 one reached through a parent folder, and q3 one that is not
    // there.
    Write("NUV_Questions.Image.jsonl", R"({"Id":{"S":"q1"},"ImageUri":{"S":"a.png"}})"
                                       "\n"
                                       R"({"Id":{"S":"q2"},"ImageUri":{"S":"../a.png"}})"
                                       "\n"
                                       R"({"Id":{"S":"q3"},"ImageUri":{"S":"gone.png"}})"
                                       "\n");
    // Here the picture is named inside a card. It still goes into the folder of the question, c1,
    // as a card has no Id of its own.
    Write("NUV_Questions.Cards.jsonl",
          R"({"Id":{"S":"c1"},"Cards":{"L":[{"M":{"ImageUri":{"S":"a.png"}}}]}})"
          "\n");
    const std::string cache = (folder / "cache").string() + "/";
    const std::string link = "https://bucket.example/nuv/";
    auto first = app::SeedPictureCache(folder / "tables", folder / "pictures", cache, link);
    // The two copies are those for q1 and c1. Of the two unusable names only one is counted as
    // missing.
    EXPECT_EQ(first.copied, 2);
    EXPECT_EQ(first.missing, 1);
    EXPECT_TRUE(fs::is_regular_file(folder / "cache" / "q1" / "a.png"));
    EXPECT_TRUE(fs::is_regular_file(folder / "cache" / "c1" / "a.png"));
    EXPECT_FALSE(fs::exists(folder / "cache" / "q2"));
    // Going up one level from the pictures folder, as q2's name does, leads to this path, where
    // nothing may appear.
    EXPECT_FALSE(fs::exists(folder / "a.png"));
    auto second = app::SeedPictureCache(folder / "tables", folder / "pictures", cache, link);
    // Both pictures are already in the cache, so a second run has nothing to copy.
    EXPECT_EQ(second.copied, 0);
}

}  // namespace
