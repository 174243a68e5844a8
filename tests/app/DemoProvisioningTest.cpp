// First-start provisioning of the embedded store: the demo tables go in all together or not at
// all, and a start after a failed one imports them whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/DemoProvisioning.h"
#include "dynamo/EmbeddedStore.h"

namespace {

namespace fs = std::filesystem;

class DemoProvisioning : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("nuvquiz-demo-provisioning-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "tables");
        // Sorted before the file that goes wrong, and the players after it.
        Write("NUV_Areas.jsonl", R"({"Id":{"S":"a1"},"Name":{"S":"Recepção"}})"
                                 "\n");
        Write("NUV_Players.jsonl", R"({"Id":{"S":"p1"}})"
                                   "\n");
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / "tables" / name) << text;
    }
    app::ProvisionResult Provision() {
        return app::ProvisionEmbeddedStore(folder / storeName, folder / "tables");
    }
    std::size_t Count(const std::string& table) {
        dynamo::EmbeddedStore store((folder / storeName).string());
        dynamo::ScanRequest request;
        request.table = table;
        return store.ScanAll(request).size();
    }
    fs::path folder;
    std::string storeName = "tables.db";
};

TEST_F(DemoProvisioning, AFailureAnywhereLeavesEveryTableEmptyAndTheNextStartImportsAll) {
    const struct {
        const char* what;
        const char* themes;  // NUV_Themes.jsonl, between the areas and the players
        const char* error;   // a part of the message
    } cases[] = {
        {"a line that is not an item", "{\"Id\":{\"S\":\n", "NUV_Themes.jsonl line 1"},
        // Read well, refused only when written: the item has no key.
        {"an item without its key", "{\"Name\":{\"S\":\"Atendimento\"}}\n", "no demo table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeName = std::string(c.what) + ".db";  // a fresh store for each case
        Write("NUV_Themes.jsonl", c.themes);
        const auto bad = Provision();
        EXPECT_FALSE(bad.ok());
        EXPECT_FALSE(bad.imported);
        EXPECT_NE(bad.error.find(c.error), std::string::npos) << bad.error;
        for (const char* table : {"NUV_Areas", "NUV_Themes", "NUV_Players"}) {
            EXPECT_EQ(Count(table), 0u) << table << " is half-filled";
        }

        Write("NUV_Themes.jsonl", "{\"Id\":{\"S\":\"t1\"}}\n");
        const auto good = Provision();
        ASSERT_TRUE(good.ok()) << good.error;
        EXPECT_TRUE(good.imported);
        for (const char* table : {"NUV_Areas", "NUV_Themes", "NUV_Players"}) {
            EXPECT_EQ(Count(table), 1u) << table;
        }
    }
}

}  // namespace
