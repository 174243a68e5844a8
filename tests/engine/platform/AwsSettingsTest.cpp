// The AWS settings read as the SDKs do: order, profiles, file forms and errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/AwsSettings.h"

namespace fs = std::filesystem;
using Env = engine::Settings::Environment;

namespace {

// A fake home folder with ~/.aws files.
class FakeHome {
public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several homes in one process. The .aws folder is made here because Write does not create
    // folders.
    FakeHome() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("nuv-aws-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_ / ".aws");
    }
    ~FakeHome() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Replaces a file of the same name. Binary mode keeps the bytes as given, and the temporary
    // stream is closed at the end of the statement, so the file can be read straight away.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Works on its own copy, and emplace leaves a HOME that the caller has already given.
    Env With(Env env) const {
        env.emplace("HOME", path_.string());
        return env;
    }

private:
    fs::path path_;
};

// Mixes the forms a hand-edited file may have: a byte order mark, spaces around the equals sign,
// indented keys, and comments with # and ;. The half profile has a key id but no secret, for the
// error cases.
constexpr char CREDENTIALS[] =
    "\xEF\xBB\xBF# written by hand\n"
    "[default]\n"
    "aws_access_key_id=AKIDDEFAULT\n"
    "aws_secret_access_key = SECRETDEFAULT   # inline comment\n"
    "\n"
    "[work]\n"
    "  aws_access_key_id   =   AKIDWORK\n"
    "aws_secret_access_key=SECRETWORK\n"
    "aws_session_token=TOKENWORK\n"
    "; a comment\n"
    "[half]\n"
    "aws_access_key_id=AKIDHALF\n";

// Here named profiles carry the word profile, with extra spaces in one, while default does not.
// The indented line under s3 belongs to a nested block and must not upset the reading. The last
// three profiles are there for the error cases.
constexpr char CONFIG[] =
    "[default]\n"
    "region = eu-west-1\n"
    "s3 =\n"
    "    max_concurrent_requests = 10\n"
    "[profile   work]\n"
    "region=sa-east-1\n"
    "max_attempts = 5\n"
    "retry_mode = legacy\n"
    "[profile sso]\n"
    "sso_start_url = https://example.invalid/start\n"
    "[profile proc]\n"
    "credential_process = /usr/bin/get-keys\n"
    "[profile badattempts]\n"
    "aws_access_key_id=A\n"
    "aws_secret_access_key=B\n"
    "max_attempts = lots\n";

}  // namespace

TEST(AwsSettings, TheEnvironmentThenTheOwnSettingsThenTheProfile) {
    FakeHome home;
    home.Write(".aws/credentials", CREDENTIALS);
    home.Write(".aws/config", CONFIG);

    // The last argument says that keys are needed, so a profile without usable ones would throw.
    auto profile = engine::ResolveAws(home.With({}), {}, true);
    EXPECT_EQ(profile.accessKeyId, "AKIDDEFAULT");
    EXPECT_EQ(profile.secretAccessKey, "SECRETDEFAULT");
    EXPECT_EQ(profile.region, "eu-west-1");
    EXPECT_NE(profile.credentialsSource.find("profile default"), std::string::npos);

    // One profile is put together from two files: the keys and token come from credentials, the
    // region and attempts from config.
    auto work = engine::ResolveAws(home.With({{"AWS_PROFILE", "work"}}), {}, true);
    EXPECT_EQ(work.accessKeyId, "AKIDWORK");
    EXPECT_EQ(work.sessionToken, "TOKENWORK");
    EXPECT_EQ(work.region, "sa-east-1");
    EXPECT_EQ(work.maxAttempts, 5);
    // The config file asks for legacy, which is accepted but comes out as standard.
    EXPECT_EQ(work.retryMode, "standard");

    engine::AwsOwnSettings own;
    own.accessKeyId = "AKIDOWN";
    own.secretAccessKey = "SECRETOWN";
    auto owned = engine::ResolveAws(home.With({{"AWS_DEFAULT_REGION", "ap-south-1"}}), own, true);
    // The program's own keys win over those of the default profile.
    EXPECT_EQ(owned.accessKeyId, "AKIDOWN");
    EXPECT_EQ(owned.region, "ap-south-1");  // AWS_DEFAULT_REGION before the profile's

    // Everything is given more than once here: the environment's keys beat the program's own,
    // AWS_REGION beats AWS_DEFAULT_REGION, and the region in the config file loses to both.
    auto env = engine::ResolveAws(home.With({{"AWS_ACCESS_KEY_ID", "AKIDENV"},
                                             {"AWS_SECRET_ACCESS_KEY", "SECRETENV"},
                                             {"AWS_REGION", "us-west-2"},
                                             {"AWS_DEFAULT_REGION", "ap-south-1"},
                                             {"AWS_MAX_ATTEMPTS", "2"}}),
                                  own, true);
    EXPECT_EQ(env.accessKeyId, "AKIDENV");
    EXPECT_EQ(env.region, "us-west-2");
    EXPECT_EQ(env.maxAttempts, 2);
    EXPECT_EQ(env.credentialsSource, "the environment");

    // Other file names, and no home at all.
    home.Write("creds", "[default]\naws_access_key_id=AKIDOTHER\naws_secret_access_key=S\n");
    // The variable names the whole file, which is read in place of .aws/credentials.
    auto other = engine::ResolveAws(
        home.With({{"AWS_SHARED_CREDENTIALS_FILE", home.File("creds")}}), {}, true);
    EXPECT_EQ(other.accessKeyId, "AKIDOTHER");
    // With nothing to read, the region falls back to a fixed default. The missing keys cause no
    // error because the last argument says they are not needed.
    auto bare = engine::ResolveAws({}, {}, false);
    EXPECT_EQ(bare.region, "us-east-1");
    EXPECT_EQ(bare.accessKeyId, "");
}

TEST(AwsSettings, EndpointForDynamoWinsOverTheGeneralOne) {
    EXPECT_EQ(engine::ResolveAwsEndpoint({{"AWS_ENDPOINT_URL", "http://127.0.0.1:1"}}, {}),
              "http://127.0.0.1:1");
    EXPECT_EQ(engine::ResolveAwsEndpoint({{"AWS_ENDPOINT_URL", "http://127.0.0.1:1"},
                                          {"AWS_ENDPOINT_URL_DYNAMODB", "http://127.0.0.1:2"}},
                                         {}),
              "http://127.0.0.1:2");
    engine::AwsOwnSettings own;
    own.endpoint = "http://127.0.0.1:3";
    // The program's own endpoint beats even the variable for DynamoDB. This is the reverse of the
    // keys, where the environment comes first.
    EXPECT_EQ(
        engine::ResolveAwsEndpoint({{"AWS_ENDPOINT_URL_DYNAMODB", "http://127.0.0.1:2"}}, own),
        "http://127.0.0.1:3");
    EXPECT_EQ(engine::ResolveAwsEndpoint({}, {}), "");
}

TEST(AwsSettings, UnusableSettingsNameTheFileOrVariableAndNeverASecret) {
    FakeHome home;
    home.Write(".aws/credentials", CREDENTIALS);
    home.Write(".aws/config", CONFIG);
    home.Write("not-a-cert.pem", "hello");
    // The body is far too short to be a real certificate, yet the file is accepted below, so the
    // check does not go as far as decoding it.
    home.Write("ca.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    struct Case {
        Env env;
        // A fragment of the message, since the full text may hold the path of the temporary home,
        // which differs from run to run.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"AWS_PROFILE", "nobody"}},
         "AWS_PROFILE names the profile \"nobody\", which is in neither"},
        {{{"AWS_ACCESS_KEY_ID", "AKIDENV"}},
         "AWS_ACCESS_KEY_ID is set without AWS_SECRET_ACCESS_KEY"},
        {{{"AWS_PROFILE", "half"}}, "has aws_access_key_id without aws_secret_access_key"},
        {{{"AWS_PROFILE", "sso"}}, "single sign-on (sso_start_url), which is not supported"},
        {{{"AWS_PROFILE", "proc"}}, "a credential process (credential_process)"},
        {{{"AWS_MAX_ATTEMPTS", "0"}}, "AWS_MAX_ATTEMPTS: expected a whole number of attempts"},
        {{{"AWS_MAX_ATTEMPTS", "-1"}}, "found \"-1\""},
        {{{"AWS_MAX_ATTEMPTS", "abc"}}, "found \"abc\""},
        {{{"AWS_PROFILE", "badattempts"}}, "config (max_attempts): expected a whole number"},
        {{{"AWS_RETRY_MODE", "adaptive"}}, "AWS_RETRY_MODE: expected standard or legacy"},
        {{{"AWS_CA_BUNDLE", home.File("not-a-cert.pem")}}, "is not a PEM file of certificates"},
        {{{"AWS_CA_BUNDLE", home.File("none.pem")}}, "AWS_CA_BUNDLE: the certificate file"},
    };
    for (const auto& c : cases) {
        try {
            engine::ResolveAws(home.With(c.env), {}, true);
            // Reached if nothing was thrown. It marks the test as failed but lets the loop go on
            // to the other cases.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const engine::SettingsError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            // These values stand in the credentials file during each case, so a message that
            // quoted the file's contents would be caught here.
            for (const char* secret : {"SECRETDEFAULT", "SECRETWORK", "TOKENWORK"}) {
                EXPECT_EQ(what.find(secret), std::string::npos) << what;
            }
        }
    }
    EXPECT_EQ(
        engine::ResolveAws(home.With({{"AWS_CA_BUNDLE", home.File("ca.pem")}}), {}, true).caBundle,
        home.File("ca.pem"));
    // Without a need for keys, a profile that has none is fine.
    EXPECT_NO_THROW(engine::ResolveAws(home.With({{"AWS_PROFILE", "sso"}}), {}, false));

    // Replaces the config file. The bad line is the second, so the message has to name the file
    // and the number 2.
    home.Write(".aws/config", "[default]\nthis line has no equals sign\n");
    try {
        engine::ResolveAws(home.With({}), {}, true);
        ADD_FAILURE();
    } catch (const engine::SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find(".aws/config:2: expected [section] or key = value"),
                  std::string::npos)
            << e.what();
    }
}
