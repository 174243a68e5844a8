// Save blobs of any bytes through the embedded store and two local
// DynamoDB-compatible servers, read back by our client and by boto3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "LocalServers.h"
#include "backend/Records.h"
#include "backend/Tables.h"
#include "dynamo/Context.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/HttpDynamo.h"
#include "dynamo/Utf8.h"
#include "engine/core/MainThreadQueue.h"
#include "gamedata/SaveBlobText.h"
#include "tests/support/WaitFor.h"

using namespace dynamo;
using namespace NuvBackend;
namespace BlobText = GameData::SaveBlobText;

namespace {

constexpr const char* ACCESS_KEY = LOCAL_ACCESS_KEY;
constexpr const char* SECRET_KEY = LOCAL_SECRET_KEY;

// This runs during static initialization, so UseLocalServers() has been called before the first
// test of this program starts.
const bool SERVERS = UseLocalServers();

// The parameter names the store, and the same test body runs once for each name. server_ stays
// null for the embedded store, and the test uses that to leave out the check with the second
// client.
class SaveTransport : public testing::TestWithParam<std::string> {
protected:
    // FAIL and GTEST_SKIP both return from here at once, leaving store_ null. That does no harm,
    // because gtest does not run the test body after a fatal failure or a skip in SetUp.
    void SetUp() override {
        if (GetParam() == "Embedded") {
            store_ = std::make_shared<EmbeddedStore>(":memory:");
        } else {
            server_ = GetParam() == "Moto" ? &LocalServers::Moto() : &LocalServers::Dynalite();
            if (server_->url.empty()) {
                if (LocalServers::Required()) {
                    FAIL() << server_->whyMissing;
                }
                GTEST_SKIP() << server_->whyMissing;
            }
            HttpDynamoConfig config;
            config.endpoint = server_->url;
            config.accessKeyId = ACCESS_KEY;
            config.secretAccessKey = SECRET_KEY;
            config.requestTimeoutMs = 20000;
            store_ = std::make_shared<HttpDynamo>(config);
        }
        const auto existing = store_->ListTables();
        // A server can already hold tables from an earlier test or run, so only names missing from
        // its list are created. A new in-memory store gets them all.
        for (const auto& tableDef : CloudTables()) {
            if (std::find(existing.begin(), existing.end(), tableDef.name) == existing.end()) {
                store_->CreateTable(tableDef);
            }
        }
    }

    // Each call builds its own Context over the shared store_ and queue_, so a later Load cannot
    // be answered from anything the saving Context held. The callback writes to the local done,
    // which is why Save pumps until the answer is in.
    void Save(const NuvPlayer& player) {
        Context context(store_, queue_, std::make_shared<Executor>(1));
        bool done = false;
        context.Save(player, [&](Done r) {
            EXPECT_TRUE(r.ok()) << (r.error ? r.error->what() : "");
            done = true;
        });
        Pump(done);
    }
    std::optional<NuvPlayer> Load(const std::string& id) {
        Context context(store_, queue_, std::make_shared<Executor>(1));
        bool done = false;
        std::optional<NuvPlayer> out;
        context.Load<NuvPlayer>(AttributeValue::String(id),
                                [&](Result<std::optional<NuvPlayer>> r) {
                                    EXPECT_TRUE(r.ok()) << (r.error ? r.error->what() : "");
                                    out = r.value;
                                    done = true;
                                });
        Pump(done);
        return out;
    }
    // The flag must come in by reference: the callback sets the caller's variable while Drain
    // runs, and a copy would stay false until the wait gave up.
    void Pump(const bool& done) {
        ASSERT_TRUE(nuvtest::RunUntil([&] { return done; }, [this] { queue_.Drain(); },
                                      "the store's answer"));
    }

    LocalServer* server_ = nullptr;
    std::shared_ptr<Store> store_;
    engine::MainThreadQueue queue_;
};

// gtest allows only letters, digits and underscores here. The name ends the test's full name, as
// in All/SaveTransport.RandomBlobsComeBackByteForByte/Moto.
std::string ParamName(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(All, SaveTransport, testing::Values("Embedded", "Moto", "Dynalite"),
                         ParamName);

TEST_P(SaveTransport, RandomBlobsComeBackByteForByte) {
    // With a fixed seed, mt19937 gives the same numbers on every platform, so each store gets the
    // same twelve blobs and a failure can be repeated.
    std::mt19937 rng(5);
    std::vector<std::pair<std::string, GameData::ByteForm::Bytes>> saved;
    for (int i = 0; i < 12; ++i) {
        // The remainder runs from 0 to 399, so sizes go from 4 to 1600 bytes in steps of 4. A blob
        // is never empty, which the write to blob[0] below needs.
        GameData::ByteForm::Bytes blob(4 + static_cast<std::size_t>(rng() % 400) * 4);
        for (auto& b : blob)
            b = static_cast<std::uint8_t>(rng());
        blob[0] = 0x16;
        // The plain string of such a blob would almost always hold a lone surrogate,
        // which no UTF-8 string (and so no cloud string) can carry.
        NuvPlayer player;
        player.Id = "save-" + GetParam() + "-" + std::to_string(i);
        player.Preferences = BlobText::ToTransport(blob);
        Save(player);
        saved.emplace_back(*player.Id, blob);
    }
    // Reading starts only after all twelve saves, so a blob stored under the wrong Id would show
    // up as a mismatch.
    for (const auto& [id, blob] : saved) {
        const auto back = Load(id);
        ASSERT_TRUE(back && back->Preferences);
        EXPECT_EQ(BlobText::FromTransport(*back->Preferences), blob) << id;
    }
    if (!server_) {
        return;
    }
    // An independent client sees the same text.
    std::vector<std::string> argv{"python3", NUV_BOTO_CHECK, "dump", server_->url};
    // Each row adds a table, a key name and a key value. Twelve rows after the four leading
    // arguments make 40.
    for (const auto& entry : saved) {
        argv.insert(argv.end(), {"NUV_Players", "Id", entry.first});
    }
    std::string out, err;
    ASSERT_EQ(RunCommand(argv, &out, {}, &err), 0) << err;
    const auto json = nlohmann::json::parse(out);
    for (const auto& [id, blob] : saved) {
        // The dump is keyed by table and Id, such as NUV_Players/save-Moto-0, and keeps the
        // DynamoDB type wrapper, so the text sits under "S". A missing key makes at() throw, which
        // fails the test.
        const std::string text = json.at("NUV_Players/" + id).at("Preferences").at("S");
        EXPECT_EQ(BlobText::FromTransport(text), blob) << id;
    }
}

TEST(SaveTransportPlain, ALoneSurrogateHasNoCloudString) {
    // 0xDD00 is a low surrogate, and the unit before it, 0x0616, is no high surrogate to pair
    // with. The conversion has to throw instead of putting a replacement character in its place.
    const std::u16string units = {0x0616, 0xDD00, 0x0041};
    EXPECT_THROW(dynamo::Utf16ToUtf8(units), dynamo::Error);
}

}  // namespace
