// What a DynamoDB endpoint (or whatever answers in its place) sends back to the
// client: Scan, GetItem, ListTables and DescribeTable answers, error pages and
// throttling. Each part of the input is one answer, "STATUS\nBODY"; a part whose
// first line is not a number is a failed connection. The client never crashes and
// reports every bad answer as a dynamo::Error.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "dynamo/HttpDynamo.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzInput.h"

namespace {

constexpr std::size_t MAX_ANSWERS = 12;

class ScriptedTransport final : public dynamo::HttpTransport {
public:
    std::deque<dynamo::HttpResponse> answers;
    dynamo::HttpResponse Post(const dynamo::HttpRequest&) override {
        if (answers.empty()) {
            return dynamo::HttpResponse{0, "", "Couldn't connect to server", false};
        }
        dynamo::HttpResponse r = answers.front();
        answers.pop_front();
        return r;
    }
};

dynamo::HttpResponse Answer(const std::string& part) {
    const auto newline = part.find('\n');
    const std::string first = part.substr(0, newline);
    const std::string body =
        newline == std::string::npos ? std::string() : part.substr(newline + 1);
    if (first.empty() || first.size() > 3 ||
        first.find_first_not_of("0123456789") != std::string::npos) {
        return dynamo::HttpResponse{0, body, "Recv failure: Connection reset by peer",
                                    first == "T"};
    }
    return dynamo::HttpResponse{std::stoi(first), body, "", false};
}

template <class Call>
void Try(Call call) {
    try {
        call();
    } catch (const dynamo::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    auto transport = std::make_unique<ScriptedTransport>();
    for (const auto& part : fuzzinput::Parts(fuzzinput::Text(data, size), MAX_ANSWERS)) {
        transport->answers.push_back(Answer(part));
    }
    dynamo::HttpDynamoConfig config;
    config.endpoint = "http://127.0.0.1:1/";
    config.accessKeyId = "AKIDEXAMPLE";
    config.secretAccessKey = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
    config.maxAttempts = 2;
    dynamo::HttpDynamo client(config, std::move(transport), [](std::chrono::milliseconds) {});

    Try([&] {
        dynamo::ScanRequest request;
        request.table = "NUV_Questions";
        (void)client.ScanAll(request);
    });
    Try([&] {
        (void)client.GetItem("NUV_Players",
                             dynamo::KeyOf("Id", dynamo::AttributeValue::String("p1")), true);
    });
    Try([&] { (void)client.ListTables(); });
    Try([&] { (void)client.DescribeTable("NUV_Players"); });
    return 0;
}
