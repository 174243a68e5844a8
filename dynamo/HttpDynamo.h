#pragma once
// DynamoDB's JSON protocol over HTTP(S), SigV4-signed, with the standard retry of
// AWS SDKs: throttling error codes, 5xx answers and transport errors are tried
// again with exponential back-off and full jitter, up to a number of attempts and
// an overall deadline. Error answers become dynamo::Error with DynamoDB's code and
// message; neither ever carries the secret key, a signature or a string to sign.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "dynamo/Error.h"
#include "dynamo/HttpTransport.h"
#include "dynamo/SigV4.h"
#include "dynamo/Store.h"

namespace dynamo {

struct HttpDynamoConfig {
    // Empty: the regional endpoint https://dynamodb.<region>.amazonaws.com
    std::string endpoint;
    std::string region = "us-east-1";
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken;
    long connectTimeoutMs = 5000;
    long requestTimeoutMs = 10000;
    // The SDKs' standard retry: three attempts, full-jitter back-off from 100 ms.
    int maxAttempts = 3;
    int baseDelayMs = 100;
    int maxDelayMs = 20000;
    // One operation ends within this, retries included: under the game queues'
    // 15-second time-out, so a queue never re-issues a call the client still retries.
    int deadlineMs = 14000;
};

class HttpDynamo final : public Store {
public:
    using Sleeper = std::function<void(std::chrono::milliseconds)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit HttpDynamo(const HttpDynamoConfig& config);
    // With a transport of the caller's (tests); `sleeper` replaces the back-off wait.
    HttpDynamo(HttpDynamoConfig config, std::unique_ptr<HttpTransport> transport,
               Sleeper sleeper = {}, Clock clock = {});
    ~HttpDynamo() override;

    std::optional<Item> GetItem(const std::string& table, const Item& key,
                                bool consistentRead) override;
    void PutItem(const std::string& table, const Item& item) override;
    // PutItem with a ConditionExpression; the server's ConditionalCheckFailedException
    // is the "already as new" answer, false.
    bool PutItemIfNewer(const std::string& table, const Item& item,
                        const std::string& versionAttribute) override;
    ScanPage Scan(const ScanRequest& request) override;
    void CreateTable(const TableSpec& tableDef) override;
    void DeleteTable(const std::string& table) override;
    std::vector<std::string> ListTables() override;
    TableSpec DescribeTable(const std::string& table) override;
    // BatchWriteItem, 25 items a request, unprocessed items sent again.
    void PutItems(const std::string& table, const std::vector<Item>& items) override;
    // Waits until the table is ACTIVE (servers create tables asynchronously);
    // CreateTable does this itself.
    void WaitForTable(const std::string& table, std::chrono::milliseconds limit);

    // One signed call of `X-Amz-Target: DynamoDB_20120810.<operation>`; the answer's body.
    std::string Call(const std::string& operation, const std::string& body);
    // The request a call would send (signature included), for the signing checks.
    HttpRequest BuildRequest(const std::string& operation, const std::string& body,
                             std::chrono::system_clock::time_point time) const;

    const std::string& url() const { return url_; }
    // Removes what must never reach a log from a server's message.
    std::string Redact(std::string message) const;

private:
    Error ErrorFromAnswer(const HttpResponse& response) const;
    std::chrono::milliseconds Backoff(int attempt);

    HttpDynamoConfig config_;
    std::string url_;
    std::string host_;
    std::string path_;
    SigV4Signer signer_;
    std::unique_ptr<HttpTransport> transport_;
    Sleeper sleeper_;
    Clock clock_;
    std::mutex randomMutex_;
    std::mt19937 random_;
};

// The throttling error codes that the SDKs retry.
bool IsThrottlingCode(const std::string& code);

}  // namespace dynamo
