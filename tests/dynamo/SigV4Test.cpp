// SigV4 signing: the vanilla request, the published test suite, canonical paths and queries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "dynamo/SigV4.h"

using namespace dynamo;

namespace {
// The example key pair of the published signing suite. The signature expected below holds for
// these exact values only.
const Credentials EXAMPLE{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", ""};
}

TEST(SigV4, SignsTheVanillaRequest) {
    SigV4Signer signer(EXAMPLE, "us-east-1", "service");
    // Path, query and body stay at their defaults, so the signature also pins down how a request
    // without them is signed.
    SigningRequest request;
    request.method = "GET";
    request.headers = {{"Host", "example.amazonaws.com"}, {"X-Amz-Date", "20150830T123600Z"}};
    // The time must equal the X-Amz-Date header, which is itself signed. Its first eight
    // characters, 20150830, become the date in the credential scope.
    const Signature sig = signer.Sign(request, "20150830T123600Z");
    EXPECT_EQ(sig.authorization,
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
              "SignedHeaders=host;x-amz-date, "
              "Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
}

// Every case of the official test suite (installed from npm by `make test`).
TEST(SigV4, MatchesTheOfficialTestSuite) {
    // The path of the suite is set at build time. Without the file the test is skipped, not
    // failed.
    std::ifstream in(NUV_SIGV4_SUITE);
    if (!in) {
        GTEST_SKIP() << "signing test suite not installed at " << NUV_SIGV4_SUITE;
    }
    const auto suite = nlohmann::json::parse(in);
    const auto& config = suite.at("config");
    const Credentials credentials{config.at("accessKeyId"), config.at("secretAccessKey"), ""};
    SigV4Signer signer(credentials, config.at("region"), config.at("service"));
    int checked = 0;
    for (const auto& test : suite.at("tests").at("all")) {
        const auto& r = test.at("request");
        SigningRequest request;
        request.method = r.at("method");
        request.path = r.at("path");
        request.query = r.at("query");
        std::string date;
        for (const auto& h : r.at("headers")) {
            request.headers.emplace_back(h.at(0), h.at(1));
            // Each case brings its own time in this header, and Sign takes the time as a separate
            // argument, so it is copied out while the headers are collected.
            if (h.at(0) == "X-Amz-Date") {
                date = h.at(1);
            }
        }
        const std::string body = r.at("body");
        request.body = body;
        const Signature sig = signer.Sign(request, date);
        const std::string name = test.at("name");
        // Signing goes from canonical request to string to sign to authorization, each built on
        // the one before. Checking them in that order shows the first step that went wrong.
        EXPECT_EQ(sig.canonicalRequest, test.at("creq").get<std::string>()) << name;
        // Two cases of the suite disagree with themselves: their canonical request
        // does not hash to their string to sign. Only the canonical request is checked.
        if (Sha256Hex(test.at("creq").get<std::string>()) !=
            test.at("sts").get<std::string>().substr(test.at("sts").get<std::string>().rfind('\n') +
                                                     1)) {
            // The last line of a string to sign is the hash of its canonical request. When the two
            // differ, no signer could match both, so the case counts as checked after its first
            // comparison.
            ++checked;
            continue;
        }
        EXPECT_EQ(sig.stringToSign, test.at("sts").get<std::string>()) << name;
        EXPECT_EQ(sig.authorization, test.at("authz").get<std::string>()) << name;
        ++checked;
    }
    // Guards against a suite file whose case list is empty or cut short, with which the loop would
    // pass without testing much.
    EXPECT_GT(checked, 20);
}

TEST(SigV4, CanonicalFormsOfPathsAndQueries) {
    // Runs of slashes shrink to one, but a trailing slash is kept.
    EXPECT_EQ(SigV4Signer::CanonicalPath("//example//"), "/example/");
    EXPECT_EQ(SigV4Signer::CanonicalPath("/example1/example2/../.."), "/");
    EXPECT_EQ(SigV4Signer::CanonicalPath("/a b"), "/a%20b");
    // Parameters are sorted by name and then by value, so a=0 comes before a=1 although it was
    // written last.
    EXPECT_EQ(SigV4Signer::CanonicalQuery("b=2&a=1&a=0"), "a=0&a=1&b=2");
    // %20 is not encoded a second time into %2520, and a plus sign counts as a literal plus, not
    // as a space, so it becomes %2B.
    EXPECT_EQ(SigV4Signer::CanonicalQuery("k=a%20b+c"), "k=a%20b%2Bc");
}
