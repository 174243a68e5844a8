#pragma once
// AWS Signature Version 4 (HMAC-SHA256). The signing key of a day is derived once
// and kept, so signing a request costs a few microseconds. Nothing here logs.
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dynamo {

struct Credentials {
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken;  // optional
};

struct SigningRequest {
    std::string method = "POST";
    std::string path = "/";
    std::string query;  // without '?'
    std::vector<std::pair<std::string, std::string>> headers;
    std::string_view body;
};

struct Signature {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;  // hex
    std::string signedHeaders;
    std::string authorization;  // the Authorization header value
};

std::string Sha256Hex(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
// "20150830T123600Z"
std::string AmzDate(std::chrono::system_clock::time_point time);

class SigV4Signer {
public:
    SigV4Signer(Credentials credentials, std::string region, std::string service);

    // Signs the headers as given; `amzDate` must match the X-Amz-Date header.
    Signature Sign(const SigningRequest& request, const std::string& amzDate) const;

    const Credentials& credentials() const { return credentials_; }

    static std::string CanonicalPath(std::string_view path);
    static std::string CanonicalQuery(std::string_view query);
    static std::string UriEncode(std::string_view text, bool keepSlash);

private:
    std::string SigningKey(const std::string& date) const;

    Credentials credentials_;
    std::string region_;
    std::string service_;
    mutable std::mutex keyMutex_;
    mutable std::string keyDate_;
    mutable std::string key_;
};

}  // namespace dynamo
