#pragma once
// One HTTP POST, blocking. The DynamoDB back end talks through this, so tests can
// put a scripted transport in place of the network.
#include <string>
#include <utility>
#include <vector>

namespace dynamo {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Shortens the transport's own total time-out when set (an overall deadline).
    long timeoutMs = 0;
};

struct HttpResponse {
    // 0 when no answer came; `transportError` then says why.
    int status = 0;
    std::string body;
    std::string transportError;
    bool timedOut = false;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse Post(const HttpRequest& request) = 0;
};

struct CurlOptions {
    long connectTimeoutMs = 5000;
    long requestTimeoutMs = 20000;
    // Answers beyond this are cut off and reported as oversized.
    std::size_t maxResponseBytes = std::size_t{32} * 1024 * 1024;
};

}  // namespace dynamo
