// HttpDynamo against a scripted local server: the JSON protocol, conditional puts, retries and
// their limits, errors.
#include <gtest/gtest.h>

#include <deque>

#include "dynamo/HttpDynamo.h"

using namespace dynamo;

namespace {
// Answers from a script, one per request, and remembers what was sent.
class ScriptedTransport final : public HttpTransport {
public:
    std::deque<HttpResponse> answers;
    std::vector<HttpRequest> sent;
    HttpResponse Post(const HttpRequest& request) override {
        // Recorded before the answer is chosen, so the size of sent counts every attempt,
        // including those that fail.
        sent.push_back(request);
        if (answers.empty()) {
            // An exhausted script looks like a server that cannot be reached: status 0 and an
            // error text. Tests of failed connections use this by scripting nothing.
            return HttpResponse{0, "", "Couldn't connect to server", false};
        }
        HttpResponse r = answers.front();
        answers.pop_front();
        return r;
    }
};

// Shared by the client setup and by the tests that search error texts for it.
constexpr char SECRET[] = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";

// Joins a client to a scripted transport and a list of waits. The client owns the transport, so
// the plain pointer is valid only while the client lives. The wait callback holds the address of
// this object, so a Fixture must stay where it was built.
struct Fixture {
    ScriptedTransport* transport = nullptr;
    std::vector<std::chrono::milliseconds> waits;
    std::unique_ptr<HttpDynamo> dynamo;
    explicit Fixture(int maxAttempts = 4) {
        HttpDynamoConfig config;
        config.endpoint = "http://127.0.0.1:1/";
        config.accessKeyId = "AKIDEXAMPLE";
        config.secretAccessKey = SECRET;
        config.maxAttempts = maxAttempts;
        auto t = std::make_unique<ScriptedTransport>();
        // The pointer is taken before ownership moves into the client; afterwards t is empty.
        transport = t.get();
        // The last argument stands in for sleeping: it notes the requested delay and returns at
        // once, so retries cost no time.
        dynamo = std::make_unique<HttpDynamo>(
            config, std::move(t), [this](std::chrono::milliseconds d) { waits.push_back(d); });
    }
};

HttpResponse Answer(int status, std::string body) {
    return HttpResponse{status, std::move(body), "", false};
}

// Names are compared exactly, including case, and a missing header gives an empty string.
std::string Header(const HttpRequest& r, const std::string& name) {
    for (const auto& [n, v] : r.headers) {
        if (n == name) {
            return v;
        }
    }
    return {};
}
}  // namespace

TEST(HttpDynamo, SendsTheJsonProtocol) {
    Fixture f;
    f.transport->answers.push_back(Answer(200, R"({"Items":[],"Count":0,"ScannedCount":0})"));
    // The second condition has no value, so the expected body holds a name #n1 but no :v1.
    ScanRequest request{"NUV_Players",
                        {{"Position", ScanOperator::Equal, AttributeValue::String("Caixa")},
                         {"Name", ScanOperator::NotNull, {}}},
                        true,
                        std::nullopt,
                        std::nullopt};
    f.dynamo->Scan(request);
    ASSERT_EQ(f.transport->sent.size(), 1u);
    const HttpRequest& sent = f.transport->sent[0];
    EXPECT_EQ(Header(sent, "X-Amz-Target"), "DynamoDB_20120810.Scan");
    EXPECT_EQ(Header(sent, "Content-Type"), "application/x-amz-json-1.0");
    // The port belongs in the Host header, while the trailing slash of the endpoint does not.
    EXPECT_EQ(Header(sent, "Host"), "127.0.0.1:1");
    // Searching backwards from position 0 tests only the start of the text. The rest depends on
    // the date and the signature.
    EXPECT_EQ(Header(sent, "Authorization").rfind("AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/", 0),
              0u);
    // The whole text is compared, so the order of the members counts. The J delimiter is needed
    // because the expression contains a parenthesis followed by a quote, which would end a plain
    // raw literal.
    EXPECT_EQ(sent.body, R"({"TableName":"NUV_Players","ConsistentRead":true,)"
                         R"J("FilterExpression":"#n0 = :v0 AND attribute_exists(#n1)",)J"
                         R"("ExpressionAttributeNames":{"#n0":"Position","#n1":"Name"},)"
                         R"("ExpressionAttributeValues":{":v0":{"S":"Caixa"}}})");
}

TEST(HttpDynamo, AConditionalPutSendsTheVersionConditionAndReadsTheCheckFailureAsNotWritten) {
    const Item snapshot{{"Id", AttributeValue::String("p")},
                        {"SaveVersion", AttributeValue::Number(std::int64_t{7})}};
    const char* const FAILED_CHECK =
        R"({"__type":"com.amazonaws.dynamodb.v20120810#ConditionalCheckFailedException",)"
        R"("message":"The conditional request failed"})";
    // The number of requests is checked beside the result, because a false answer can come after
    // one request or after a retry.
    struct Case {
        const char* name;
        std::vector<HttpResponse> answers;
        bool written;
        std::size_t requests;
    };
    // In the last case the first write may have been stored although the answer was 503. The retry
    // then compares 7 < 7, the check fails, and the call reports false after two requests.
    const Case cases[] = {
        {"written", {Answer(200, "{}")}, true, 1},
        {"already as new: done, never retried", {Answer(400, FAILED_CHECK)}, false, 1},
        {"a 5xx is retried, then written", {Answer(500, "{}"), Answer(200, "{}")}, true, 2},
        {"a retry that finds its own first write",
         {Answer(503, ""), Answer(400, FAILED_CHECK)},
         false,
         2},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.transport->answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(f.dynamo->PutItemIfNewer("NUV_Players", snapshot, "SaveVersion"), c.written)
            << c.name;
        ASSERT_EQ(f.transport->sent.size(), c.requests) << c.name;
        EXPECT_EQ(Header(f.transport->sent[0], "X-Amz-Target"), "DynamoDB_20120810.PutItem");
        // The first half of the condition admits an absent item or one without a version. The
        // second is strict: a stored 6 gives way to 7, a stored 7 does not.
        EXPECT_EQ(f.transport->sent[0].body,
                  R"({"TableName":"NUV_Players","Item":{"Id":{"S":"p"},"SaveVersion":{"N":"7"}},)"
                  R"J("ConditionExpression":"attribute_not_exists(#v) OR #v < :v",)J"
                  R"("ExpressionAttributeNames":{"#v":"SaveVersion"},)"
                  R"("ExpressionAttributeValues":{":v":{"N":"7"}}})")
            << c.name;
    }

    // Other failures stay failures.
    Fixture f;
    f.transport->answers = {
        Answer(400, R"({"__type":"com.amazonaws.dynamodb.v20120810#ResourceNotFoundException",)"
                    R"("message":"Requested resource not found"})")};
    // Only the failed condition becomes false; another error with the same status 400 must still
    // be thrown.
    try {
        f.dynamo->PutItemIfNewer("NUV_Players", snapshot, "SaveVersion");
        FAIL() << "a missing table is not a newer item";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), "ResourceNotFoundException");
    }
}

TEST(HttpDynamo, RetriesThrottling5xxAndTransportErrorsThenSucceeds) {
    Fixture f;
    // Throttling arrives with status 400, so its error type has to decide on the retry. A 503 with
    // an HTML body and a transport failure with status 0 are retried as well.
    f.transport->answers = {
        Answer(
            400,
            R"({"__type":"com.amazonaws.dynamodb.v20120810#ProvisionedThroughputExceededException","message":"slow down"})"),
        Answer(503, "<html>busy</html>"), HttpResponse{0, "", "Timeout was reached", true},
        Answer(200, R"({"Item":{"Id":{"S":"1"}}})")};
    auto item = f.dynamo->GetItem("T", {{"Id", AttributeValue::String("1")}}, false);
    ASSERT_TRUE(item);
    EXPECT_EQ(f.transport->sent.size(), 4u);
    // Four attempts have three gaps, and each gap is one recorded wait.
    ASSERT_EQ(f.waits.size(), 3u);
    for (std::size_t i = 0; i < f.waits.size(); ++i) {
        // The limits are 200, 400 and 800 milliseconds. Only the upper bound is checked because
        // the delay is random below it.
        EXPECT_LE(f.waits[i].count(), 100LL << (i + 1));  // full jitter under a doubling cap
    }
}

TEST(HttpDynamo, GivesUpAfterTheLastAttempt) {
    // Nothing is scripted, so all three attempts fail to connect, and the error thrown at the end
    // keeps the transport's own text.
    Fixture f(3);
    try {
        f.dynamo->PutItem("T", {{"Id", AttributeValue::String("1")}});
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Transport);
        EXPECT_NE(std::string(e.what()).find("Couldn't connect"), std::string::npos);
    }
    EXPECT_EQ(f.transport->sent.size(), 3u);
}

TEST(HttpDynamo, NoRetryStartsPastTheDeadline) {
    HttpDynamoConfig config;
    config.endpoint = "http://127.0.0.1:1/";
    config.accessKeyId = "AKIDEXAMPLE";
    config.secretAccessKey = SECRET;
    // With no time allowed, the deadline has passed by the time the first answer is judged.
    config.deadlineMs = 0;
    auto transport = std::make_unique<ScriptedTransport>();
    ScriptedTransport* t = transport.get();
    HttpDynamo dynamo(config, std::move(transport), [](std::chrono::milliseconds) {});
    // The second answer would make the call succeed, so both the exception and the single request
    // show that no retry was made.
    t->answers = {Answer(500, "{}"), Answer(200, "{}")};
    EXPECT_THROW(dynamo.PutItem("T", {{"Id", AttributeValue::String("1")}}), Error);
    EXPECT_EQ(t->sent.size(), 1u);
    // Even with a deadline of zero the first request is sent, with a timeout of at least one
    // millisecond.
    EXPECT_GE(t->sent[0].timeoutMs, 1);
}

TEST(HttpDynamo, ClientErrorsAreNotRetriedAndCarryDynamoMessages) {
    Fixture f;
    // Only one answer is scripted: a retry would meet the connection failure and change the error
    // that is checked below.
    f.transport->answers = {Answer(
        400,
        R"({"__type":"com.amazonaws.dynamodb.v20120810#ResourceNotFoundException","message":"Requested resource not found"})")};
    try {
        f.dynamo->GetItem("T", {{"Id", AttributeValue::String("1")}}, false);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), "ResourceNotFoundException");
        // The namespace before the # is dropped, and the code and the server's message are joined
        // by a colon.
        EXPECT_STREQ(e.what(), "ResourceNotFoundException: Requested resource not found");
        EXPECT_EQ(e.httpStatus(), 400);
    }
    EXPECT_EQ(f.transport->sent.size(), 1u);
}

TEST(HttpDynamo, MalformedAnswersAreErrors) {
    // The bodies are plain text, cut-off JSON, a number that is not one, and a lone surrogate; all
    // come with status 200, so the decoder has to refuse them.
    const char* bodies[] = {"not json", R"({"Items":[{"Id":{"S":"1"}})",
                            R"({"Items":[{"Id":{"N":"x"}}]})", R"({"Item":{"Id":{"S":"\ud800"}}})"};
    for (const char* body : bodies) {
        Fixture f;
        f.transport->answers = {Answer(200, body), Answer(200, body)};
        EXPECT_THROW(f.dynamo->Scan({"T", {}, false, std::nullopt, std::nullopt}), Error) << body;
        // Replaces whatever the scan left in the script, so the GetItem call is sure to get this
        // body.
        f.transport->answers = {Answer(200, body)};
        // The closing quote in the search text matches "Item" but not "Items", so only the body
        // shaped like a GetItem answer is tried again.
        if (std::string(body).find("Item\"") != std::string::npos) {
            EXPECT_THROW(f.dynamo->GetItem("T", {{"Id", AttributeValue::String("1")}}, false),
                         Error);
        }
    }
}

TEST(HttpDynamo, ServerMessagesLoseEverySigningSecret) {
    Fixture f;
    // A server that echoes what it was sent, as some local servers do.
    HttpRequest probe = f.dynamo->BuildRequest("GetItem", "{}", std::chrono::system_clock::now());
    const std::string authorization = Header(probe, "Authorization");
    // The text "Signature=" has ten characters, so adding 10 leaves the value alone.
    const std::string signature = authorization.substr(authorization.find("Signature=") + 10);
    // The doubled backslash puts a JSON escape into the body, which keeps the answer valid JSON.
    // The echoed signature comes from the earlier request, so it need not equal that of the
    // request now being answered.
    const std::string echoed = "Bad request. Authorization=" + authorization + " key " + SECRET +
                               " The String-to-Sign should have been 'AWS4-HMAC-SHA256\\n...'";
    f.transport->answers = {
        Answer(400, R"({"__type":"x#InvalidSignatureException","message":")" + echoed + "\"}")};
    try {
        f.dynamo->GetItem("T", {{"Id", AttributeValue::String("1")}}, false);
        FAIL();
    } catch (const Error& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.find(SECRET), std::string::npos) << text;
        EXPECT_EQ(text.find(signature), std::string::npos) << text;
        EXPECT_EQ(text.find("String-to-Sign should"), std::string::npos) << text;
        // Removing the secrets must not cost the reader the error code.
        EXPECT_NE(text.find("InvalidSignatureException"), std::string::npos);
    }
}

TEST(HttpDynamo, RefusesEndpointsThatAreNotHttp) {
    HttpDynamoConfig config;
    // These are a foreign scheme, a missing scheme and an empty host.
    for (const char* endpoint : {"ftp://x", "localhost:8000", "http://"}) {
        config.endpoint = endpoint;
        // Braces are needed here: with parentheses the statement would be read as declaring a new
        // variable named config.
        EXPECT_THROW(HttpDynamo{config}, Error) << endpoint;
    }
}

// Pages of a scan that a misbehaving server keeps handing the same start key.
TEST(HttpDynamo, ScanAllEndsWithAnErrorWhenTheStartKeyRepeats) {
    Fixture f;
    // The page hands out key 1, the next request starts there, and the answer hands out key 1
    // again, so the scan cannot advance.
    const std::string looping =
        R"({"Items":[{"Id":{"S":"1"}}],"Count":1,"ScannedCount":1,"LastEvaluatedKey":{"Id":{"S":"1"}}})";
    // More pages are queued than a correct scan reads, so one that carries on shows up in the
    // request count below.
    for (int i = 0; i < 5; ++i) {
        f.transport->answers.push_back(Answer(200, looping));
    }
    try {
        f.dynamo->ScanAll({"Players", {}, false, std::nullopt, std::nullopt});
        FAIL() << "the scan should not end normally";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), "ScanLoop");
        EXPECT_NE(std::string(e.what()).find("scan of Players"), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.transport->sent.size(), 2u);  // the second page repeats the first page's key
}

TEST(HttpDynamo, ListTablesEndsWithAnErrorWhenTheStartNameRepeats) {
    Fixture f;
    // The same rule for table names: starting after A leads to A again.
    for (int i = 0; i < 4; ++i) {
        f.transport->answers.push_back(
            Answer(200, R"({"TableNames":["A"],"LastEvaluatedTableName":"A"})"));
    }
    try {
        f.dynamo->ListTables();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), "ScanLoop");
    }
}

TEST(HttpDynamo, AnswersNestedPastTheLimitAreRefusedNotRecursedInto) {
    // The brackets balance, so the text is well-formed JSON and only its depth is at fault. A
    // reader that called itself for each level would need 20000 nested calls.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    Fixture f;
    f.transport->answers = {Answer(200, R"({"Table":)" + deep + "}")};
    try {
        f.dynamo->DescribeTable("T");
        FAIL();
    } catch (const Error& e) {
        // The kind shows that the decoder refused the answer, as opposed to a transport failure.
        EXPECT_EQ(e.kind(), ErrorKind::Decode);
        EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
    }
    f.transport->answers = {Answer(200, "{\"TableNames\":" + deep + "}")};
    // The table list is a separate answer to decode, so the limit is checked there too.
    EXPECT_THROW(f.dynamo->ListTables(), Error);
    // An error answer just as deep is still the HTTP status.
    f.transport->answers = {Answer(400, deep)};
    try {
        f.dynamo->GetItem("T", {{"Id", AttributeValue::String("1")}}, false);
        FAIL();
    } catch (const Error& e) {
        // A body that cannot be decoded must not hide the status that came with it.
        EXPECT_EQ(e.httpStatus(), 400);
    }
}

// Gateways and proxies answer with XML or HTML: the status and their own words.
TEST(HttpDynamo, ErrorPagesThatAreNotJsonGiveTheStatusAndTheServersMessage) {
    // The expected text is the complete error message, so additions and omissions both fail.
    struct Case {
        int status;
        std::string body;
        std::string expected;
    };
    // The message comes from the Message element, the HTML title or the first line of plain text,
    // and an empty body leaves the status alone. The 5xx cases are named InternalServerError, the
    // 4xx ones HttpError. The secret is replaced even inside XML.
    const std::vector<Case> cases = {
        {403,
         "<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code><Message>Access Denied for " +
             std::string(SECRET) + "</Message></Error>",
         "HttpError: HTTP status 403: Access Denied for [removed]"},
        {502, "<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>",
         "InternalServerError: HTTP status 502: 502 Bad Gateway"},
        {503, "Service Unavailable\nretry later",
         "InternalServerError: HTTP status 503: Service Unavailable"},
        {404, "", "HttpError: HTTP status 404"},
    };
    for (const auto& c : cases) {
        // One attempt only: otherwise 502 and 503 would be retried, and the empty script would
        // replace their message with a connection failure.
        Fixture f(1);
        f.transport->answers = {Answer(c.status, c.body)};
        try {
            f.dynamo->GetItem("T", {{"Id", AttributeValue::String("1")}}, false);
            FAIL() << c.body;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.expected) << c.body;
        }
    }
}
