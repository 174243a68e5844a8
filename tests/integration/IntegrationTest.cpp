// The client against two independent DynamoDB-compatible servers, checked with
// boto3, and the embedded store on the same calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LocalServers.h"
#include "backend/Aws.h"
#include "backend/Records.h"
#include "backend/Tables.h"
#include "dynamo/Context.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/HttpDynamo.h"
#include "dynamo/JsonCodec.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "tests/dynamo/StoreConformance.h"
#include "tests/support/WaitFor.h"

using namespace dynamo;
using namespace NuvBackend;

namespace {

// The same key pair signs the client's requests and is handed to botocore in the signing test.
// Both sides need equal keys to reach equal signatures.
constexpr const char* ACCESS_KEY = LOCAL_ACCESS_KEY;
constexpr const char* SECRET_KEY = LOCAL_SECRET_KEY;

// The initializer calls UseLocalServers during static initialization, ahead of the test bodies.
const bool SERVERS = UseLocalServers();

std::shared_ptr<Store> Client(const std::string& url) {
    HttpDynamoConfig config;
    config.endpoint = url;
    config.accessKeyId = ACCESS_KEY;
    config.secretAccessKey = SECRET_KEY;
    // Each request may take up to 20 seconds.
    config.requestTimeoutMs = 20000;
    return std::make_shared<HttpDynamo>(config);
}

// Any name other than "Moto" gives Dynalite, so callers must handle "Embedded" before they come
// here.
LocalServer& ServerNamed(const std::string& name) {
    return name == "Moto" ? LocalServers::Moto() : LocalServers::Dynalite();
}

std::string IntegrationDir() {
    return NUV_INTEGRATION_DIR;
}

// Runs the command-line tool as a separate process and returns its exit code. Tests pass the item
// for "put" through in, and read messages about failures from err.
int Nuvadmin(const std::vector<std::string>& args, std::string* out = nullptr,
             const std::string& in = {}, std::string* err = nullptr) {
    std::vector<std::string> argv{NUV_NUVADMIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, out, in, err);
}

// Runs one subcommand of the boto3 script. A non-zero exit is recorded as a test failure together
// with the script's error text, and the code is still returned so that callers can stop with an
// ASSERT.
int Boto(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> argv{"python3", IntegrationDir() + "/boto_check.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string err;
    const int rc = RunCommand(argv, out, {}, &err);
    if (rc != 0) {
        ADD_FAILURE() << "boto_check.py " << args[0] << " failed: " << err;
    }
    return rc;
}

// Creates the game's tables on a server once, with our own tool, from a clean start.
void Provision(LocalServer& server) {
    // The set lives as long as the process, and insert reports true just for a name's first entry,
    // so later tests on the same server skip the tool and share its tables.
    static std::set<std::string> done;
    if (done.insert(server.name).second) {
        std::string out;
        std::string err;
        ASSERT_EQ(Nuvadmin({"--endpoint", server.url, "create-tables"}, &out, {}, &err), 0) << err;
    }
}

struct Backends {
    LocalServer* server = nullptr;  // nothing for the embedded store
    std::shared_ptr<Store> store;
};

// Runs each test once per named back end. SetUp picks the store, and the helpers wrap the
// asynchronous context in blocking calls: each starts one operation, then pumps the main-thread
// queue until the callback has set a flag. A null server_ marks the embedded store.
class RecordsAcross : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "Embedded") {
            // The in-memory store is new for each test, so its tables have to be created here
            // every time, while a server keeps its tables between tests.
            store_ = std::make_shared<EmbeddedStore>(":memory:");
            for (const auto& tableDef : CloudTables()) {
                store_->CreateTable(tableDef);
            }
            return;
        }
        server_ = &ServerNamed(GetParam());
        // An empty URL means that the server is not available. That is a failure where servers are
        // required and a skip elsewhere, and in both cases googletest does not run the test body.
        if (server_->url.empty()) {
            if (LocalServers::Required()) {
                FAIL() << server_->whyMissing;
            }
            GTEST_SKIP() << server_->whyMissing;
        }
        Provision(*server_);
        store_ = Client(server_->url);
    }

    // Saves through the asynchronous context, as the game does.
    template <class T>
    void Save(const T& record) {
        // One worker is enough, because each helper waits for its single operation. The answer
        // comes back through queue_, so nothing reaches the callback until Pump drains it.
        Context context(store_, queue_, std::make_shared<Executor>(1));
        bool done = false;
        // The callback writes to locals by reference, which works because Pump keeps this frame
        // alive while it waits.
        context.Save(record, [&](Done r) {
            EXPECT_TRUE(r.ok()) << (r.error ? r.error->what() : "");
            done = true;
        });
        Pump(done);
    }
    template <class T>
    std::optional<T> Load(const std::string& key) {
        Context context(store_, queue_, std::make_shared<Executor>(1));
        bool done = false;
        std::optional<T> out;
        // There are two levels of result: r.ok() tells whether the request worked, and the
        // optional inside tells whether there was a record.
        context.Load<T>(AttributeValue::String(key), [&](Result<std::optional<T>> r) {
            EXPECT_TRUE(r.ok()) << (r.error ? r.error->what() : "");
            out = r.value;
            done = true;
        });
        Pump(done);
        return out;
    }
    template <class T>
    std::vector<T> ScanAll(const std::string& table) {
        Context context(store_, queue_, std::make_shared<Executor>(1));
        bool done = false;
        std::vector<T> out;
        ScanOptions options;
        options.tableName = table;
        // A consistent read makes the scan see items that were written just before it.
        options.consistentRead = true;
        context.ScanAll<T>(options, [&](ScanResult<T> r) {
            EXPECT_TRUE(r.ok()) << (r.error ? r.error->what() : "");
            out = std::move(r.items);
            done = true;
        });
        Pump(done);
        return out;
    }
    // The flag has to come in by reference. The callback changes the caller's variable during
    // Drain, and a copy would stay false until the wait gave up.
    void Pump(const bool& done) {
        ASSERT_TRUE(nuvtest::RunUntil([&] { return done; }, [this] { queue_.Drain(); },
                                      "the server's answer"));
    }

    LocalServer* server_ = nullptr;
    std::shared_ptr<Store> store_;
    engine::MainThreadQueue queue_;
};

// Names each test instance after its back end.
std::string ParamName(const testing::TestParamInfo<std::string>& param) {
    return param.param;
}

// Converts a record through its own schema, so that comparing two items covers every attribute the
// schema writes and not just a few chosen fields.
template <class T>
Item ItemOf(const T& record) {
    return T::Schema().ToItem(record);
}

// One filled record of every type, with the awkward values: accents and emoji,
// fractions, repeated list values, 64-bit times, empty maps, absent texts.
struct Written {
    NuvPlayer player;
    NuvStats stats;
    NuvAnswer answer;
    NuvCampaigns campaign;
    NuvRank rank;
    NuvActivity activity;
    NuvTime time;
    QuestionTheme theme;
    QuestionArea area;
};

// The tag becomes part of every key, as in "ours-Moto", which sets these records apart from those
// that other tests put in the same tables.
Written Sample(const std::string& tag) {
    Written w;
    w.player.Id = "ours-" + tag;
    w.player.Cpf = "99988877766";
    w.player.Name = "João Ninguém 😀";
    w.player.Position = "Caixa";
    w.player.Branch = "Loja 1";
    w.player.Registration = "ABC-1";
    w.player.Level = 3;
    // The largest signed 32-bit value, next to a negative one below.
    w.player.Score = 2147483647;
    w.player.ScoreNormalized = -5;
    w.player.OS = "Linux";
    w.player.ScoreByTheme = {{"t1", 10}, {"t2", 0}};
    w.player.LastSeen = 1700000000;
    w.player.AreasUnlocked = std::vector<std::string>{"a1", "a2"};
    w.player.Active = true;
    w.stats.id = "ours-" + tag;
    // The repeated 0.5 would be lost or refused in a number set, so it needs a list. 0.1f has no
    // exact binary form and tests the trip through decimal text.
    w.stats.values = {0.5f, 0.5f, 0.1f, 100};
    w.stats.count = 2;
    w.answer.Id = "ours-" + tag;
    w.answer.PlayerId = "p1";
    // This time and the campaign's end at 4102444800 are above 2147483647, so a signed 32-bit
    // field would not hold them.
    w.answer.Timestamp = 1700000000123;
    w.answer.QuestionType = "AwsApi.Questions.ObjectiveQuestion";
    w.answer.QuestionId = "q9";
    w.answer.City = "São José";
    w.answer.QuestionLevel = 2;
    w.answer.QuestionDifficulty = "Easy";
    w.answer.IsCorrect = true;
    w.answer.Score = 10;
    w.campaign.Id = "ours-" + tag;
    w.campaign.Begin = 1700000000;
    w.campaign.End = 4102444800;
    w.campaign.Name = "Semana";
    w.rank.Id = "ours-" + tag;
    w.rank.Players = {{"p1", 30}, {"p2", 10}};
    w.activity.Id = "ours-" + tag;
    w.activity.PlayerId = "p1";
    w.activity.Timestamp = 1700000001;
    w.activity.Action = "ENDED_QUIZ";
    // The line break, tab and quotes all need escaping in JSON.
    w.activity.Details = "line1\nline2\t\"quoted\"";
    w.time.Id = "ours-" + tag;
    w.time.Timespan = 30;
    w.time.Timestamp = 1700000002;
    w.time.IsActive = false;
    w.time.State = "RJ";
    w.time.City = "Niterói";
    w.theme.Id = "ours-" + tag;
    w.theme.Name = "Segurança";
    w.area.Id = "ours-" + tag;
    w.area.Name = "Área X";
    w.area.Begin = 1;
    w.area.End = 9;
    return w;
}

}  // namespace

// Runs the shared store tests against both servers. The factories are lambdas, so a server is
// looked up when a test asks for its store and not while the tests are being registered.
INSTANTIATE_TEST_SUITE_P(Servers, StoreConformance,
                         testing::Values(StoreFactory{"Moto",
                                                      [] {
                                                          auto& s = LocalServers::Moto();
                                                          // A null store stands for a server without a URL.
                                                          return s.url.empty() ? nullptr
                                                                               : Client(s.url);
                                                      }},
                                         StoreFactory{"Dynalite",
                                                      [] {
                                                          auto& s = LocalServers::Dynalite();
                                                          return s.url.empty() ? nullptr
                                                                               : Client(s.url);
                                                      }}),
                         PrintStoreName);

INSTANTIATE_TEST_SUITE_P(All, RecordsAcross, testing::Values("Embedded", "Moto", "Dynalite"),
                         ParamName);

// Saves one record of each type, reads each back with our own loader, checks the raw stored items,
// and on a server compares them with what boto3 reads. Comparing whole items also catches
// attributes that were added or dropped.
TEST_P(RecordsAcross, WhatWeWriteReadsBackAttributeForAttribute) {
    const Written w = Sample(GetParam());
    Save(w.player);
    Save(w.stats);
    Save(w.answer);
    Save(w.campaign);
    Save(w.rank);
    Save(w.activity);
    Save(w.time);
    Save(w.theme);
    Save(w.area);

    // Our own reader on this back end.
    EXPECT_EQ(ItemOf(*Load<NuvPlayer>(*w.player.Id)), ItemOf(w.player));
    EXPECT_EQ(ItemOf(*Load<NuvStats>(*w.stats.id)), ItemOf(w.stats));
    EXPECT_EQ(Load<NuvStats>(*w.stats.id)->values, w.stats.values);  // order and repeats
    EXPECT_EQ(ItemOf(*Load<NuvAnswer>(*w.answer.Id)), ItemOf(w.answer));
    EXPECT_EQ(ItemOf(*Load<NuvCampaigns>(*w.campaign.Id)), ItemOf(w.campaign));
    EXPECT_EQ(ItemOf(*Load<NuvRank>(*w.rank.Id)), ItemOf(w.rank));
    EXPECT_EQ(ItemOf(*Load<NuvActivity>(*w.activity.Id)), ItemOf(w.activity));
    EXPECT_EQ(ItemOf(*Load<NuvTime>(*w.time.Id)), ItemOf(w.time));
    EXPECT_EQ(ItemOf(*Load<QuestionTheme>(*w.theme.Id)), ItemOf(w.theme));
    EXPECT_EQ(ItemOf(*Load<QuestionArea>(*w.area.Id)), ItemOf(w.area));
    // The rank view loads with the player's own key, so it reads part of the same stored item and
    // must agree with the full record.
    const auto rankView = Load<NuvPlayerRank>(*w.player.Id);
    ASSERT_TRUE(rankView);
    EXPECT_EQ(rankView->Score, w.player.Score);
    EXPECT_EQ(rankView->ScoreByTheme, w.player.ScoreByTheme);

    // The absent texts are absent attributes, the rank key is "id".
    const Item stored =
        *store_->GetItem("NUV_Players", {{"Id", AttributeValue::String(*w.player.Id)}}, true);
    // The raw item is read past the record types, since a loaded record could not show whether an
    // empty text was stored or left out.
    EXPECT_FALSE(stored.count("Preferences"));
    EXPECT_FALSE(stored.count("State"));
    EXPECT_TRUE(store_->GetItem("NUV_Rank", {{"id", AttributeValue::String(*w.rank.Id)}}, true));

    // boto3 needs an endpoint to talk to, so the embedded store is done at this point.
    if (!server_) {
        return;
    }
    // boto3 reads the same items, attribute for attribute.
    std::vector<std::string> args{"dump", server_->url};
    // Each entry holds the table, the name of its key attribute and the expected item. Key names
    // are case-sensitive: NUV_Stats and NUV_Rank use "id", the others "Id".
    const std::pair<const char*, std::pair<const char*, Item>> expected[] = {
        {"NUV_Players", {"Id", ItemOf(w.player)}}, {"NUV_Stats", {"id", ItemOf(w.stats)}},
        {"NUV_Answers", {"Id", ItemOf(w.answer)}}, {"NUV_Campaigns", {"Id", ItemOf(w.campaign)}},
        {"NUV_Rank", {"id", ItemOf(w.rank)}},      {"NUV_Activity", {"Id", ItemOf(w.activity)}},
        {"NUV_Time", {"Id", ItemOf(w.time)}},      {"NUV_Themes", {"Id", ItemOf(w.theme)}},
        {"NUV_Areas", {"Id", ItemOf(w.area)}},
    };
    // Has to match the key that Sample builds from the same tag.
    const std::string key = "ours-" + GetParam();
    for (const auto& [table, keyAndItem] : expected) {
        // The script takes three arguments per item, such as NUV_Stats, id, ours-Moto.
        args.insert(args.end(), {table, keyAndItem.first, key});
    }
    std::string out;
    ASSERT_EQ(Boto(args, &out), 0);
    const auto dumped = nlohmann::json::parse(out);
    for (const auto& [table, keyAndItem] : expected) {
        // The dump is one JSON object with entries named table/key, such as
        // "NUV_Players/ours-Moto".
        const auto& item = dumped.at(std::string(table) + "/" + key);
        // A null entry means that boto3 found no such item. Stopping here keeps null out of the
        // decoder below.
        ASSERT_FALSE(item.is_null()) << table;
        // Both sides become Item values, so the spacing and attribute order of the JSON do not
        // matter.
        EXPECT_EQ(DecodeItem(item.dump()), keyAndItem.second)
            << table << ": boto3 read " << item.dump();
    }
}

// boto3 speaks only to the servers.
class BotoWrites : public RecordsAcross {};
INSTANTIATE_TEST_SUITE_P(Servers, BotoWrites, testing::Values("Moto", "Dynalite"), ParamName);

// The opposite direction: the script seeds fixed items with boto3 and our loaders read them. The
// literals below must stay equal to those in the script's "seed" command.
TEST_P(BotoWrites, WhatBoto3WritesWeRead) {
    ASSERT_EQ(Boto({"seed", server_->url}), 0);

    const auto player = Load<NuvPlayer>("111.222.333-44");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Name, "Ana Conceição");
    EXPECT_EQ(player->Registration, "R-77");
    EXPECT_EQ(player->Score, 1500);
    EXPECT_EQ(player->ScoreByTheme, (std::map<std::string, std::int32_t>{{"t1", 10}}));
    EXPECT_TRUE(player->ScoreByLevel.empty());
    EXPECT_EQ(player->Rank, -1);
    EXPECT_EQ(player->LastSeen, 1700000000);
    ASSERT_TRUE(player->AreasUnlocked);
    // Compared as sets, so the order in which the names come back does not matter.
    EXPECT_EQ(std::set<std::string>(player->AreasUnlocked->begin(), player->AreasUnlocked->end()),
              (std::set<std::string>{"a1", "a2"}));
    EXPECT_TRUE(player->Active);
    EXPECT_EQ(player->Preferences, "blob \xF0\x9F\x98\x80");
    // A text that has no value loads as an empty optional.
    EXPECT_FALSE(player->City);

    const auto stats = Load<NuvStats>("General");
    ASSERT_TRUE(stats);
    // The repeated 0.5 and the order must both survive.
    EXPECT_EQ(stats->values, (std::vector<float>{0.5f, 0.5f, 2}));
    EXPECT_EQ(stats->count, 3);

    const auto answer = Load<NuvAnswer>("0d4c8a9e-1f2b-4c3d-9e8f-112233445566");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Timestamp, 1700000000123);
    EXPECT_TRUE(answer->IsCorrect);  // boto3 writes Python booleans as BOOL
    EXPECT_EQ(answer->City, "São Paulo");
    EXPECT_EQ(answer->Score, 30);

    const auto campaigns = ScanAll<NuvCampaigns>("NUV_Campaigns");
    // Searched by Id, since the server's table can also hold campaigns saved by other tests.
    const auto c = std::find_if(campaigns.begin(), campaigns.end(),
                                [](const auto& x) { return x.Id == "c1"; });
    ASSERT_NE(c, campaigns.end());
    EXPECT_EQ(c->End, 1800000000);
    EXPECT_EQ(c->Name, "Campanha de Natal");

    const auto rank = Load<NuvRank>("Caixa");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->Players, (std::map<std::string, std::int32_t>{{"p1", 30}, {"p2", 10}}));

    const auto activity = Load<NuvActivity>("5b1f9b3c-0000-4000-8000-000000000001");
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->Details, "{\"a\": 1}");
    const auto time = Load<NuvTime>("5b1f9b3c-0000-4000-8000-000000000002");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Timespan, 30);
    EXPECT_FALSE(time->IsActive);
    EXPECT_EQ(Load<QuestionTheme>("t1")->Name, "Atendimento");

    // The two views of the area table agree.
    const auto areas = ScanAll<QuestionArea>("NUV_Areas");
    // Two record types scan one table. The comparison by index relies on both scans returning the
    // items in the same order, with no writes in between.
    const auto wide = ScanAll<NuvArea>("NUV_Areas");
    // Equal sizes must be certain before wide is indexed with positions from areas.
    ASSERT_EQ(areas.size(), wide.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i].Id, wide[i].Id);
        EXPECT_EQ(areas[i].Name, wide[i].Name);
        EXPECT_EQ(areas[i].End, wide[i].End);
    }
    // The rank view works for scans of the player table too. One matching row is enough, because
    // other tests add players.
    const auto ranks = ScanAll<NuvPlayerRank>("NUV_Players");
    EXPECT_TRUE(std::any_of(ranks.begin(), ranks.end(), [](const auto& r) {
        return r.Position == "Caixa" && r.Score == 1500;
    }));
}

// Has no shared setup: the single test picks its own target, which is a store file for the
// embedded case and a URL for a server.
class NuvadminTool : public testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(All, NuvadminTool, testing::Values("Embedded", "Moto", "Dynalite"),
                         ParamName);

// Drives the tool from start to finish: create tables, import, put, get, scan and export, then its
// failures and exit codes. The steps build on each other, as later counts rely on what earlier
// commands stored.
TEST_P(NuvadminTool, ProvisionsAndSeedsFromACleanStart) {
    std::vector<std::string> target;
    std::string storePath;
    if (GetParam() == "Embedded") {
        // The process id in the name keeps runs at the same time from sharing a file. Unlike
        // ":memory:", a real file lasts from one tool process to the next.
        storePath = (std::filesystem::temp_directory_path() /
                     ("nuvadmin_" + std::to_string(getpid()) + ".db"))
                        .string();
        target = {"--store", storePath};
    } else {
        auto& server = ServerNamed(GetParam());
        if (server.url.empty()) {
            if (LocalServers::Required()) {
                FAIL() << server.whyMissing;
            }
            GTEST_SKIP() << server.whyMissing;
        }
        Provision(server);
        target = {"--endpoint", server.url};
    }
    // Puts the target options in front of a command, so that the same calls serve all back ends.
    auto with = [&](std::vector<std::string> args) {
        std::vector<std::string> all = target;
        all.insert(all.end(), args.begin(), args.end());
        return all;
    };
    std::string out;
    std::string err;
    // On a server, Provision has already asked for these tables, so the command must also succeed
    // when they exist.
    ASSERT_EQ(Nuvadmin(with({"create-tables"}), &out, {}, &err), 0) << err;
    // The tool prints one line per table.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), static_cast<long>(CloudTables().size()));

    const std::string file = (std::filesystem::temp_directory_path() /
                              ("nuv_import_" + std::to_string(getpid()) + ".jsonl"))
                                 .string();
    {
        std::ofstream f(file);
        // DynamoDB takes at most 25 items in one BatchWriteItem, so 30 need more than one batch.
        for (int i = 0; i < 30; ++i) {
            f << R"({"Id":{"S":"theme-)" << i << R"("},"Name":{"S":"Tema )" << i << R"("}})"
              << "\n";
        }
        // The blank line at the end must be skipped: the tool still has to report 30 items.
        f << "\n";
    }
    out.clear();
    ASSERT_EQ(Nuvadmin(with({"import", "NUV_Themes", file}), &out, {}, &err), 0) << err;
    EXPECT_NE(out.find("imported 30 items"), std::string::npos) << out;

    // This command reads its item from standard input.
    ASSERT_EQ(Nuvadmin(with({"put", "NUV_Themes"}), nullptr,
                       R"({"Id":{"S":"solo"},"Name":{"S":"Só"}})", &err),
              0)
        << err;
    out.clear();
    ASSERT_EQ(Nuvadmin(with({"get", "NUV_Themes", "solo"}), &out), 0);
    EXPECT_EQ(DecodeItem(out), (Item{{"Id", AttributeValue::String("solo")},
                                     {"Name", AttributeValue::String("Só")}}));
    out.clear();
    ASSERT_EQ(Nuvadmin(with({"scan", "NUV_Themes"}), &out), 0);
    int themed = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const Item item = DecodeItem(line);
        // The table also holds "solo" and possibly themes from other tests, so just the keys
        // starting with "theme-" are counted. rfind with position 0 matches at the start alone.
        themed += item.at("Id").Scalar().rfind("theme-", 0) == 0;
    }
    EXPECT_EQ(themed, 30);

    // A CSV of questions goes in through the server's batches and comes back the same.
    const std::string csv = file + ".csv";
    {
        std::ofstream f(csv, std::ios::binary);
        // The input is deliberately mixed: a byte order mark, semicolons as separators, a header
        // ending in CRLF and rows ending in LF.
        f << "\xEF\xBB\xBFId;Level;Theme;Question;CorrectAnswer;Answer1;Answer2\r\n";
        for (int i = 0; i < 60; ++i) {
            // The quoted field holds a CRLF of its own, which must not end the row. It comes back
            // as a single LF, which lets the count below tell rows from line breaks inside fields.
            f << "q-" << 100 + i << ";2;dc373310-5dac-53f8-89c2-acd236d31d66;\"Linha 1\r\nlinha "
              << i << "\";2;sim;não\n";
        }
    }
    ASSERT_EQ(Nuvadmin(with({"import", "NUV_Questions.Objective", csv}), &out, {}, &err), 0) << err;
    out.clear();
    ASSERT_EQ(Nuvadmin(with({"export", "NUV_Questions.Objective", "--csv"}), &out), 0);
    std::size_t rows = 0;  // row ends are CRLF; a field's own line break is LF
    for (auto at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2)) {
        ++rows;
    }
    // 60 questions plus the header row.
    EXPECT_EQ(rows, 61u);
    // The export separates with commas, writes more columns than were imported, leaves those empty
    // and quotes the field that contains a line break.
    EXPECT_NE(out.find("q-100,2,dc373310-5dac-53f8-89c2-acd236d31d66,,,,,,,,\"Linha 1\nlinha "
                       "0\",2,sim,não,,,,\r\n"),
              std::string::npos)
        << out.substr(0, 400);
    std::filesystem::remove(csv);

    // Failures: one line, non-zero, nothing half written.
    err.clear();
    // "Not found" (3) is told apart from a failure (1) and from a wrong command line (2).
    EXPECT_EQ(Nuvadmin(with({"get", "NUV_Themes", "nobody"}), nullptr, {}, &err), 3);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    {
        // Opening the file again replaces its contents. The first line is a good item and the
        // second has a number that cannot be parsed.
        std::ofstream f(file);
        f << R"({"Id":{"S":"late-1"}})"
          << "\n"
          << R"({"Id":{"N":"x"}})"
          << "\n";
    }
    err.clear();
    EXPECT_NE(Nuvadmin(with({"import", "NUV_Themes", file}), nullptr, {}, &err), 0);
    // The message has to name the line at fault.
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    // The good first line must not have been stored, so the import has to check the whole file
    // before it writes.
    EXPECT_NE(Nuvadmin(with({"get", "NUV_Themes", "late-1"}), nullptr, {}, &err), 0);
    EXPECT_NE(Nuvadmin(with({"put", "NUV_Themes"}), nullptr, "{not json", &err), 0);
    err.clear();
    // A missing table gives the same code 3 as a missing item, and the message points to the
    // command that creates tables.
    EXPECT_EQ(Nuvadmin(with({"get", "NO_SUCH_TABLE", "x"}), nullptr, {}, &err), 3);
    EXPECT_NE(err.find("no table NO_SUCH_TABLE"), std::string::npos) << err;
    EXPECT_NE(err.find("create-tables"), std::string::npos) << err;
    // Without --store or --endpoint the command line itself is wrong, hence 2, just as for the
    // unknown option below.
    EXPECT_EQ(Nuvadmin({"create-tables"}, nullptr, {}, &err), 2);
    EXPECT_EQ(Nuvadmin(with({"scan", "NUV_Themes", "--bogus"}), nullptr, {}, &err), 2);
    out.clear();
    // Help and version work without a target.
    EXPECT_EQ(Nuvadmin({"get", "--help"}, &out), 0);
    EXPECT_NE(out.find("get TABLE KEY"), std::string::npos) << out;
    out.clear();
    EXPECT_EQ(Nuvadmin({"--version"}, &out), 0);
    // Checks the start of the output and leaves the version number open.
    EXPECT_EQ(out.rfind("nuvadmin ", 0), 0u) << out;
    if (GetParam() == "Embedded") {
        // A mistyped store file is refused and not created.
        const std::string typo = storePath + ".typo";
        EXPECT_EQ(Nuvadmin({"--store", typo, "scan", "NUV_Themes"}, nullptr, {}, &err), 2);
        EXPECT_FALSE(std::filesystem::exists(typo));
    }

    if (GetParam() != "Embedded") {
        out.clear();
        // For a server, target[1] is its URL.
        ASSERT_EQ(Boto({"tables", target[1]}, &out), 0);
        for (const auto& tableDef : CloudTables()) {
            // The line break in the search keeps a table name from matching the beginning of a
            // longer one.
            EXPECT_NE(out.find(tableDef.name + "\n"), std::string::npos) << tableDef.name;
        }
    }
    std::filesystem::remove(file);
    if (!storePath.empty()) {
        // SQLite keeps "-wal" and "-shm" files beside a database in write-ahead mode. Removing a
        // file that does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(storePath + suffix);
        }
    }
}

// Builds signed requests without sending them and lets botocore sign the same input. Equal
// signatures show that both build the same canonical request.
TEST(Signing, BotocoreComputesTheSameSignatureForOurRequests) {
    HttpDynamoConfig config;
    config.endpoint = "http://127.0.0.1:8000/";
    config.accessKeyId = ACCESS_KEY;
    config.secretAccessKey = SECRET_KEY;
    HttpDynamo dynamo(config);
    // The time is part of the signature, so it is fixed and passed on to botocore as amzDate.
    const auto time = std::chrono::system_clock::from_time_t(1700000000);
    // The accented text and emoji check that the hash covers the UTF-8 bytes of the body. The
    // operation stays GetItem for all three, since just the signature is compared.
    const std::string bodies[] = {R"({"TableName":"NUV_Players","Key":{"Id":{"S":"1"}}})",
                                  R"({"TableName":"NUV_Themes","Item":{"Name":{"S":"Ação 😀"}}})",
                                  "{}"};
    for (const auto& body : bodies) {
        const HttpRequest request = dynamo.BuildRequest("GetItem", body, time);
        nlohmann::json r;
        r["url"] = request.url;
        r["body"] = request.body;
        r["headers"] = request.headers;
        r["accessKeyId"] = ACCESS_KEY;
        r["secretAccessKey"] = SECRET_KEY;
        // The region is part of the signing key. The config above sets none, so this text has to
        // match the one the client signs with.
        r["region"] = "us-east-1";
        r["amzDate"] = AmzDate(time);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("nuv_sign_" + std::to_string(getpid()) + ".json"))
                                     .string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the script opens it.
        std::ofstream(path) << r.dump();
        std::string out;
        ASSERT_EQ(Boto({"sign", path}, &out), 0);
        std::filesystem::remove(path);
        std::string authorization;
        for (const auto& [name, value] : request.headers) {
            if (name == "Authorization") {
                authorization = value;
            }
        }
        // The script's printed line break is not part of the signature.
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        // The text "Signature=" is 10 characters long and its value ends the header, so the rest
        // of the string is the signature.
        EXPECT_EQ(authorization.substr(authorization.find("Signature=") + 10), out) << body;
    }
}

// The service itself over a server: login, a preferences save and statistics,
// read back with boto3.
TEST(ServiceOverServer, LoginSaveAndStatisticsOnMoto) {
    auto& server = LocalServers::Moto();
    if (server.url.empty()) {
        if (LocalServers::Required()) {
            FAIL() << server.whyMissing;
        }
        GTEST_SKIP() << server.whyMissing;
    }
    Provision(server);
    std::string err;
    // The player must exist before the login, with the registration "R1" that AuthenticateAsync is
    // given below.
    ASSERT_EQ(
        Nuvadmin(
            {"--endpoint", server.url, "put", "NUV_Players"}, nullptr,
            R"({"Id":{"S":"svc-1"},"Cpf":{"S":"svc-cpf"},"Registration":{"S":"R1"},"Branch":{"S":"B"},"Active":{"N":"1"}})",
            &err),
        0)
        << err;
    // Declared before the world and the service, so it captures their messages from the start and
    // outlives both. The last check needs the whole run to be free of errors.
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    Aws aws(world.CreateObject("Backend"), Client(server.url));
    // Each round first waits for the workers to finish their requests and then runs a frame, which
    // is where their callbacks are delivered. In the other order an answer would wait for the next
    // round.
    auto settle = [&](const std::function<bool()>& done) {
        return nuvtest::RunUntil(
            done,
            [&] {
                aws.DynamoContext().executor()->WaitIdle();
                world.Frame();
            },
            "the server's answer");
    };
    std::shared_ptr<NuvPlayer> player;
    bool answered = false;
    aws.AuthenticateAsync("svc-1", "R1", [&](std::shared_ptr<NuvPlayer> p) {
        player = p;
        answered = true;
    });
    ASSERT_TRUE(settle([&] { return answered; }));
    // An answer can arrive without a player, so being answered is not enough to go on.
    ASSERT_TRUE(player);
    // "General" is shared with the other tests on this server: compare with before.
    std::string before;
    ASSERT_EQ(Boto({"dump", server.url, "NUV_Stats", "id", "General"}, &before), 0);
    const auto general = nlohmann::json::parse(before).at("NUV_Stats/General");
    // DynamoDB sends numbers as text, hence stoll. A missing item counts as 0, with a list length
    // of 0.
    const long long countBefore =
        general.is_null() ? 0 : std::stoll(general.at("count").at("N").get<std::string>());
    const std::size_t lengthBefore = general.is_null() ? 0 : general.at("values").at("L").size();
    int saved = 0;
    // No player is passed: the save goes to the one who logged in, so the login has to finish
    // first.
    aws.SavePreferencesAsync("blob ação", [&](const Done& r) { saved += r.ok(); });
    ASSERT_TRUE(settle([&] { return saved == 1; }));
    aws.SaveStats(player, std::vector<float>{0.5f, 0.5f});
    aws.SaveStats(player, std::vector<float>{0.5f, 0.5f});  // sent together, both count
    // These saves have no callback to wait for, so a fixed number of rounds gives their requests
    // time to finish.
    for (int i = 0; i < 12; ++i) {
        aws.DynamoContext().executor()->WaitIdle();
        world.Frame();
    }
    std::string out;
    ASSERT_EQ(Boto({"dump", server.url, "NUV_Players", "Id", "svc-1", "NUV_Stats", "id", "General"},
                   &out),
              0);
    const auto dumped = nlohmann::json::parse(out);
    EXPECT_EQ(dumped.at("NUV_Players/svc-1").at("Preferences").at("S"), "blob ação");
    // Saving the preferences must leave the player's other attributes in place.
    EXPECT_EQ(dumped.at("NUV_Players/svc-1").at("Registration").at("S"), "R1");
    const auto& values = dumped.at("NUV_Stats/General").at("values").at("L");
    // Values are combined by position and not appended: two saves of two values need a length of
    // 2, and a list that already had 3 keeps 3.
    EXPECT_EQ(values.size(), std::max<std::size_t>(2, lengthBefore));  // a list, by position
    // Both saves must count, so 5 before becomes 7. If both had read the old count and written it
    // back plus one, the result would be 6.
    EXPECT_EQ(dumped.at("NUV_Stats/General").at("count").at("N"), std::to_string(countBefore + 2));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}
