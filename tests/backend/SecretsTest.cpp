// A failing run over the HTTP back end must leave no secret in the log.
#include <deque>
#include <nlohmann/json.hpp>

#include "BackendFixture.h"
#include "dynamo/HttpDynamo.h"
#include "tests/support/WaitFor.h"

namespace {
// Sends a login, a stats request and a table scan through the HTTP store to a transport that
// refuses them and quotes their signing data back, then searches the log for that data. The
// transport keeps each request it gets. The test signs those requests again, which also yields
// values that were never sent, and looks for all of them in each log entry.
constexpr char SECRET[] = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";

// Answers every request with an error that quotes the request's signing material,
// as some servers do.
class EchoingTransport final : public dynamo::HttpTransport {
public:
    // Filled by Post() during the run and read by the test once the workers are idle.
    std::vector<dynamo::HttpRequest> sent;
    // Post() can be called from the executor's worker threads, so additions to the list are
    // guarded.
    std::mutex mutex;
    dynamo::HttpResponse Post(const dynamo::HttpRequest& request) override {
        std::string authorization;
        for (const auto& [n, v] : request.headers) {
            if (n == "Authorization") {
                authorization = v;
            }
        }
        {
            std::lock_guard lock(mutex);
            sent.push_back(request);
        }
        // Puts the Authorization header and the key into the error text, so code that logged the
        // server's message as it stands would fail the test.
        const std::string message =
            "The request signature we calculated does not match. Authorization=" + authorization +
            " secret=" + SECRET + " The String-to-Sign should have been 'AWS4-HMAC-SHA256...'";
        nlohmann::json body{{"__type", "com.amazon.coral.service#InvalidSignatureException"},
                            {"message", message}};
        return dynamo::HttpResponse{400, body.dump(), "", false};
    }
};
}  // namespace

TEST(Secrets, AFailingRunLogsNoSecret) {
    // Declared before the world and so destroyed after it, which keeps the capture in place for
    // the whole run.
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    dynamo::HttpDynamoConfig config;
    config.endpoint = "http://127.0.0.1:9/";
    config.accessKeyId = "AKIDEXAMPLE";
    config.secretAccessKey = SECRET;
    config.maxAttempts = 2;
    auto transportOwned = std::make_unique<EchoingTransport>();
    // Taken before the move, since the store owns the transport afterwards; valid as long as the
    // store lives.
    EchoingTransport* transport = transportOwned.get();
    // The empty wait function lets retries follow at once, without real delays.
    auto store = std::make_shared<dynamo::HttpDynamo>(config, std::move(transportOwned),
                                                      [](std::chrono::milliseconds) {});
    auto& object = world.CreateObject("Backend");
    NuvBackend::Aws aws(object, store);

    bool done = false;
    aws.AuthenticateAsync("111", "r", [&](std::shared_ptr<NuvBackend::NuvPlayer>) { done = true; });
    aws.GetStats("General", nullptr);
    aws.BasicScan<NuvBackend::QuestionTheme>("NUV_Themes", [](auto) {});
    // Each round lets the workers finish, then runs a frame to deliver their answers. The login
    // callback comes on failure too, which ends the loop.
    ASSERT_TRUE(nuvtest::RunUntil([&] { return done; },
                                  [&] {
                                      aws.DynamoContext().executor()->WaitIdle();
                                      world.Frame();
                                  },
                                  "the login's answer"));
    // The loop ends with the login's answer; this round brings in the other two calls.
    aws.DynamoContext().executor()->WaitIdle();
    world.Frame();
    ASSERT_TRUE(done);
    // One error for each of the three calls at least. Without this, the search below would pass on
    // an empty log.
    ASSERT_GE(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "AuthenticateAsync(): InvalidSignatureException"));

    // Every secret the requests carried, recomputed from what was sent.
    std::vector<std::string> secrets{SECRET};
    // Region and service enter the signature, so they must equal what the store signs with, or the
    // recomputed values would not be those of the run.
    dynamo::SigV4Signer signer({config.accessKeyId, config.secretAccessKey, ""}, "us-east-1",
                               "dynamodb");
    for (const auto& request : transport->sent) {
        dynamo::SigningRequest toSign;
        std::string date;
        for (const auto& [n, v] : request.headers) {
            if (n == "Authorization") {
                secrets.push_back(v);
                // "Signature=" is 10 characters long, so this keeps the bare signature, which
                // could be logged without the rest of the header.
                secrets.push_back(v.substr(v.find("Signature=") + 10));
            } else {
                // Authorization is the result of signing and stays out of the input; the other
                // headers go back in their sent order, with the same timestamp.
                toSign.headers.emplace_back(n, v);
                if (n == "X-Amz-Date") {
                    date = v;
                }
            }
        }
        toSign.body = request.body;
        const auto sig = signer.Sign(toSign, date);
        // The string to sign is never sent, so it can only be had by signing again.
        secrets.push_back(sig.stringToSign);
        secrets.push_back(
            sig.stringToSign.substr(sig.stringToSign.rfind('\n') + 1));  // its hash line
        secrets.push_back(sig.signature);
    }
    for (const auto& entry : log.Entries()) {
        for (const auto& secret : secrets) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
    }
}
