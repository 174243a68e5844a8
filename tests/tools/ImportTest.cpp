// nuvadmin import: the whole file checked before anything is written, problems named by place, all
// or nothing, and safe to run again after a cut-short write.
#include <gtest/gtest.h>

#include "AdminRun.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "tools/nuvadmin/Import.h"

namespace nuvadmin {
namespace {

using testing::Admin;
using testing::ReadText;
using testing::ScratchFolder;

// Writes count themes with the ids t-1, t-2 and so on, one to a line. Lines count from 1, so
// withoutKey is also the line number an error should name; the default -1 matches no line.
std::string ThemeLines(int count, int withoutKey = -1) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += i == withoutKey
                    ? R"({"Name":{"S":"no key"}})"
                    : R"({"Id":{"S":"t-)" + std::to_string(i) + R"("},"Name":{"S":"theme"}})";
        text += "\n";
    }
    return text;
}

// Opens the database file anew, so it counts what was really saved there and not what another
// store object holds. ScanAll is used because a single Scan returns just one page.
std::size_t Count(const std::string& db, const std::string& table) {
    dynamo::EmbeddedStore store(db);
    dynamo::ScanRequest request;
    request.table = table;
    return store.ScanAll(request).size();
}

// GoogleTest makes a new fixture for each test, so each starts with its own folder and empty
// tables. db is built from scratch, so scratch must stay declared before it; members are set up in
// that order.
class Import : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Admin({"--store", db, "create-tables"}).code, 0); }
    ScratchFolder scratch;
    std::string db = (scratch / "store.db").string();
};

TEST_F(Import, ABadLineFarIntoTheFileWritesNothingAndIsNamed) {
    const std::string file = scratch.Write("themes.jsonl", ThemeLines(1500, 1201));
    const auto r = Admin({"--store", db, "import", "NUV_Themes", file});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_NE(r.err.find(file + " line 1201: field Id: missing; expected a string, the key of "
                                "NUV_Themes"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    // The error's kind must not be put in front of the message twice.
    EXPECT_EQ(r.err.find("ValidationException: ValidationException"), std::string::npos);
    EXPECT_EQ(Count(db, "NUV_Themes"), 0u);
}

TEST_F(Import, EveryKindOfProblemIsListedWithItsPlace) {
    struct Case {
        const char* name;
        const char* table;
        const char* file;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"not JSON", "NUV_Themes", "a.jsonl", "{\"Id\":{\"S\":\"a\"}}\n{nope\n",
         "a.jsonl line 2: "},
        {"key of the wrong type", "NUV_Themes", "b.jsonl",
         R"({"Id":{"N":"4"}})"
         "\n",
         "b.jsonl line 1: field Id: expected a string"},
        {"repeated key", "NUV_Themes", "c.jsonl",
         R"({"Id":{"S":"x"}})"
         "\n\n"
         R"({"Id":{"S":"x"}})"
         "\n",
         "c.jsonl line 3: field Id: \"x\" is already the key of "},
        {"wrong shape for the record", "NUV_Questions.Objective", "d.jsonl",
         R"({"Id":{"S":"q"},"Level":{"S":"one"}})"
         "\n",
         "d.jsonl line 1: "},
        {"CSV cell", "NUV_Questions.Objective", "e.csv", "Id;Level\nq1;1\nq2;um\n",
         "e.csv row 2 (line 3) column 2 Level: expected a whole number, found \"um\""},
        {"CSV unknown column", "NUV_Themes", "f.csv", "Id,Nome\nx,y\n",
         "f.csv line 1 column 2: unknown column \"Nome\""},
        {"CSV without the key column", "NUV_Themes", "g.csv", "Name\nx\n", "no column Id"},
        {"CSV row longer than the header", "NUV_Themes", "h.csv", "Id,Name\nx,y,z\n",
         "3 fields, but the header has 2"},
        {"CSV quote never closed", "NUV_Themes", "i.csv", "Id,Name\nx,\"open\n",
         "i.csv line 2: a quoted field is never closed"},
    };
    for (const auto& c : cases) {
        const std::string file = scratch.Write(c.file, c.text);
        const auto r = Admin({"--store", db, "import", c.table, file});
        EXPECT_EQ(r.code, EXIT_FAILED) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << c.name << ": " << r.err;
        // All cases share one database, so anything written by one would also fail the later cases
        // of that table.
        EXPECT_EQ(Count(db, c.table), 0u) << c.name;
    }
}

TEST_F(Import, AGoodFileIsWrittenWholeAndAgainChangesNothing) {
    const std::string file = scratch.Write("themes.jsonl", ThemeLines(1200));
    // The second run puts the same 1200 keys again, and items with the same key are replaced, so
    // the count stays at 1200 and not 2400.
    EXPECT_EQ(Admin({"--store", db, "import", "NUV_Themes", file}).code, 0);
    EXPECT_EQ(Admin({"--store", db, "import", "NUV_Themes", file}).code, 0);
    EXPECT_EQ(Count(db, "NUV_Themes"), 1200u);
}

// A server that fails part way through a long write, as a network can.
class FailingAfter final : public dynamo::Store {
public:
    // batches is the number of PutItems calls let through before the failure. The wrapped store is
    // held by reference and must outlive this object.
    FailingAfter(dynamo::Store& inner, std::size_t batches) : inner_(inner), left_(batches) {}
    std::optional<dynamo::Item> GetItem(const std::string& t, const dynamo::Item& k,
                                        bool c) override {
        return inner_.GetItem(t, k, c);
    }
    // Single puts pass through and aren't counted; only PutItems uses up the allowance.
    void PutItem(const std::string& t, const dynamo::Item& i) override { inner_.PutItem(t, i); }
    bool PutItemIfNewer(const std::string& t, const dynamo::Item& i,
                        const std::string& v) override {
        return inner_.PutItemIfNewer(t, i, v);
    }
    dynamo::ScanPage Scan(const dynamo::ScanRequest& r) override { return inner_.Scan(r); }
    void CreateTable(const dynamo::TableSpec& t) override { inner_.CreateTable(t); }
    void DeleteTable(const std::string& t) override { inner_.DeleteTable(t); }
    std::vector<std::string> ListTables() override { return inner_.ListTables(); }
    dynamo::TableSpec DescribeTable(const std::string& t) override {
        return inner_.DescribeTable(t);
    }
    void PutItems(const std::string& t, const std::vector<dynamo::Item>& items) override {
        // Tested before the store is reached, so the failing batch saves nothing. With 2, the
        // first two calls succeed and the third throws, as does each call after it, since the
        // count stays at 0. Testing first also keeps the unsigned count from wrapping below zero.
        if (left_ == 0) {
            throw dynamo::Error(dynamo::ErrorKind::Transport, "NetworkError", "connection reset");
        }
        --left_;
        inner_.PutItems(t, items);
    }

private:
    dynamo::Store& inner_;
    std::size_t left_;
};

TEST_F(Import, AWriteCutShortSaysHowFarAndRunningAgainFinishesIt) {
    const std::string file = scratch.Write("themes.jsonl", ThemeLines(1300));
    dynamo::EmbeddedStore store(db);
    // Two batches of 500 get through, so 1000 of the 1300 items are saved and the last 300 are
    // not.
    FailingAfter server(store, 2);
    try {
        ImportFile(server, "NUV_Themes", file);
        FAIL() << "the cut-short write was not reported";
    } catch (const ImportFailure& f) {
        EXPECT_NE(f.message.find("the first 1000 of 1300 items were saved"), std::string::npos)
            << f.message;
        EXPECT_NE(f.message.find("run the same import again"), std::string::npos) << f.message;
    }
    dynamo::ScanRequest request;
    request.table = "NUV_Themes";
    // Asks the inner store directly, to match the number in the message with what was truly saved.
    EXPECT_EQ(store.ScanAll(request).size(), 1000u);
    // The second run goes straight to the store. It returns 1300 and not 300, because it writes
    // the whole file again; the 1000 items already there are replaced under their own keys.
    EXPECT_EQ(ImportFile(store, "NUV_Themes", file), 1300u);
    EXPECT_EQ(store.ScanAll(request).size(), 1300u);
}

TEST_F(Import, TheEmbeddedStoreWritesAllOrNothingEvenWhenTheWriteFails) {
    // An item past DynamoDB's 400 KB passes the file check only if the check
    // missed it; the store's own refusal must then roll the whole import back.
    dynamo::EmbeddedStore store(db);
    // Counts the items handed out. The store calls the function until it returns false or an item
    // is refused: k0 and k1 are good, and the third has no key.
    std::size_t given = 0;
    EXPECT_THROW(
        store.PutStream("NUV_Themes",
                        [&](dynamo::Item& item) {
                            if (given == 3) {
                                return false;
                            }
                            item = dynamo::DecodeItem(
                                given == 2 ? R"({"Name":{"S":"no key"}})"
                                           : R"({"Id":{"S":"k)" + std::to_string(given) + R"("}})");
                            ++given;
                            return true;
                        }),
        dynamo::Error);
    dynamo::ScanRequest request;
    request.table = "NUV_Themes";
    // k0 and k1 came before the refusal, so an empty table shows that they were undone and not
    // just that the bad item was kept out.
    EXPECT_TRUE(store.ScanAll(request).empty());
}

TEST_F(Import, PlayerRowsKeepTheStoredProgress) {
    // Saves a player with progress first: Preferences and Score have no column in the file
    // imported below, so a plain replacement would lose them.
    ASSERT_EQ(
        Admin({"--store", db, "put", "NUV_Players"},
              R"({"Id":{"S":"529.982.247-25"},"Cpf":{"S":"52998224725"},)"
              R"("Registration":{"S":"1"},"Preferences":{"S":"b64:AAAA"},"Score":{"N":"640"}})")
            .code,
        0);
    // The file has no Id column. The key is made from the Cpf, which is how the first row finds
    // the stored player 529.982.247-25.
    const std::string file = scratch.Write(
        "players.csv",
        "Cpf;Registration;Name;Active\n52998224725;10234;Ana;1\n11144477735;20871;Bruno;0\n");
    const auto r = Admin({"--store", db, "import", "NUV_Players", file});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto ana = Admin({"--store", db, "get", "NUV_Players", "529.982.247-25"});
    // The two attributes missing from the file must still be there, while Registration, which the
    // file has, must change from 1 to 10234.
    EXPECT_NE(ana.out.find(R"("Preferences":{"S":"b64:AAAA"})"), std::string::npos) << ana.out;
    EXPECT_NE(ana.out.find(R"("Score":{"N":"640"})"), std::string::npos) << ana.out;
    EXPECT_NE(ana.out.find(R"("Registration":{"S":"10234"})"), std::string::npos) << ana.out;
    // The second row matches no stored player, so there is nothing to merge and it is saved as a
    // new item.
    EXPECT_EQ(Admin({"--store", db, "get", "NUV_Players", "111.444.777-35"}).code, 0);
}

TEST_F(Import, ExportedCsvImportsBackUnchangedForEveryLayout) {
    for (const auto& table : NuvBackend::CloudTables()) {
        const std::string source =
            std::string(NUV_CONTENT_DIR) + "/tables/" + table.name + ".jsonl";
        // Tables without a demo file have nothing to export. Players are left out because they can
        // hold attributes that CSV doesn't carry, so the JSON comparison below could not hold for
        // them.
        if (!std::filesystem::exists(source) || table.name == "NUV_Players") {
            continue;
        }
        ASSERT_EQ(Admin({"--store", db, "import", table.name, source}).code, 0) << table.name;
        // Both exports are taken from the first store: the CSV makes the trip, and the JSON is
        // kept to compare with.
        const auto json = Admin({"--store", db, "export", table.name});
        const auto csv = Admin({"--store", db, "export", table.name, "--csv"});
        ASSERT_EQ(csv.code, 0) << csv.err;
        const std::string file = scratch.Write(table.name + ".csv", csv.out);
        // A new database for each table, so what is exported from it can only have come from the
        // CSV file.
        const std::string other = (scratch / (table.name + ".db")).string();
        ASSERT_EQ(Admin({"--store", other, "create-tables"}).code, 0);
        const auto back = Admin({"--store", other, "import", table.name, file});
        ASSERT_EQ(back.code, 0) << back.err;
        EXPECT_EQ(Admin({"--store", other, "export", table.name, "--csv"}).out, csv.out)
            << table.name;
        // Equal CSV alone would not prove much, since an attribute without a column is missing
        // from both texts. The JSON export shows each attribute with its type, so such a loss
        // fails here.
        EXPECT_EQ(Admin({"--store", other, "export", table.name}).out, json.out) << table.name;
    }
}

}  // namespace
}  // namespace nuvadmin
