/*
 * Turns a request into an AWS Signature Version 4 Authorization value. Sign brings headers, path
 * and query into one canonical text, hashes it into a string to sign, and signs that with a key
 * derived from the secret, day, region and service. The helpers above it exist so that two
 * spellings of the same request give the same bytes, since a single differing byte changes the
 * signature. The derived key is the one piece of state that changes after construction, and a
 * mutex guards it.
 */
#include "dynamo/SigV4.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <ctime>
#include <map>

#include "engine/platform/HexDigits.h"
#include "engine/platform/PercentEncoding.h"

namespace dynamo {

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    return engine::ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// Returns the raw 32 bytes, not hex, because SigningKey feeds each result in as the next key; Sign
// turns the last one into hex.
std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string AmzDate(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // The signature's time is in UTC, and gmtime_r fills a local struct where gmtime would share a
    // static one between threads.
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

SigV4Signer::SigV4Signer(Credentials credentials, std::string region, std::string service)
    : credentials_(std::move(credentials)),
      region_(std::move(region)),
      service_(std::move(service)) {}

std::string SigV4Signer::UriEncode(std::string_view text, bool keepSlash) {
    return engine::PercentEncode(text, keepSlash);
}

namespace {
std::string UriDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as a plain character, so "100%" stays
        // "100%". A '+' is not read as a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = engine::HexDigitValue(text[i + 1]);
            const int lo = engine::HexDigitValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string Trim(std::string_view value) {
    // Trim both ends and fold inner runs of spaces into one.
    std::string out;
    bool space = false;
    for (char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written when a later character follows. Leading
            // blanks are dropped because out is still empty, and trailing ones because nothing
            // comes after: "  a   b " gives "a b".
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += c;
    }
    return out;
}
}  // namespace

// Resolves the path to its plain form: "/a/./b/../c/" becomes "/a/c/", and an empty path becomes
// "/".
std::string SigV4Signer::CanonicalPath(std::string_view path) {
    if (path.empty()) {
        return "/";
    }
    // Remove empty and dot segments, then encode each segment.
    std::vector<std::string_view> segments;
    std::size_t i = 0;
    // The bound includes path.size() so that the end after a final slash is visited as an empty
    // segment, which is then skipped; substr accepts that position.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) {
            j = path.size();
        }
        std::string_view segment = path.substr(i, j - i);
        if (segment == "..") {
            // A ".." with nothing left to remove is ignored, so the path cannot climb above the
            // root.
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        i = j + 1;
    }
    // The segments no longer show whether the path ended in a slash, so it is read from the
    // original text. A final "." or ".." also names a directory: "/a/b/.." gives "/a/".
    const bool trailingSlash = path.back() == '/' || path.ends_with("/.") || path.ends_with("/..");
    std::string out = "/";
    for (std::size_t k = 0; k < segments.size(); ++k) {
        out += UriEncode(segments[k], false);
        if (k + 1 < segments.size() || trailingSlash) {
            out += '/';
        }
    }
    return out;
}

// Puts the parameters in a fixed order with a fixed encoding: "b=2&a=1&c" becomes "a=1&b=2&c=",
// where a name without a value still gets its '='.
std::string SigV4Signer::CanonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> params;
    std::size_t i = 0;
    while (i < query.size()) {
        std::size_t j = query.find('&', i);
        if (j == std::string_view::npos) {
            j = query.size();
        }
        std::string_view pair = query.substr(i, j - i);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            // Decoding before encoding keeps text that arrives already escaped from being escaped
            // twice. Without a '=', eq is npos and substr takes the whole pair as the name.
            std::string key = UriDecode(pair.substr(0, eq));
            std::string value = eq == std::string_view::npos ? "" : UriDecode(pair.substr(eq + 1));
            params.emplace_back(UriEncode(key, false), UriEncode(value, false));
        }
        i = j + 1;
    }
    // The sort must come after the encoding, as the signature's order is that of the encoded
    // names, with equal names ordered by value.
    std::sort(params.begin(), params.end());
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) {
            out += '&';
        }
        out += key;
        out += '=';
        out += value;
    }
    return out;
}

// Derives the day's key by chaining HMACs over date, region, service and a fixed ending. The date
// alone decides whether the kept key still fits, because the other inputs stay fixed after
// construction. The key is returned as a copy made under the lock, so another thread moving to a
// new day cannot change it during use.
std::string SigV4Signer::SigningKey(const std::string& date) const {
    std::lock_guard lock(keyMutex_);
    if (keyDate_ != date) {
        std::string k = HmacSha256("AWS4" + credentials_.secretAccessKey, date);
        k = HmacSha256(k, region_);
        k = HmacSha256(k, service_);
        key_ = HmacSha256(k, "aws4_request");
        keyDate_ = date;
    }
    return key_;
}

Signature SigV4Signer::Sign(const SigningRequest& request, const std::string& amzDate) const {
    // The map sorts the lowercased names, which gives the header lines and the signed-header list
    // the same order. Values of a repeated header are joined with commas in the order given.
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string& joined = headers[lower];
        if (!joined.empty()) {
            joined += ',';
        }
        joined += Trim(value);
    }
    Signature sig;
    std::string canonicalHeaders;
    for (const auto& [name, value] : headers) {
        canonicalHeaders += name;
        canonicalHeaders += ':';
        canonicalHeaders += value;
        canonicalHeaders += '\n';
        if (!sig.signedHeaders.empty()) {
            sig.signedHeaders += ';';
        }
        sig.signedHeaders += name;
    }
    // Each header line already ends in a newline, so the extra one leaves the blank line the
    // format requires before the signed-header list.
    sig.canonicalRequest = request.method + "\n" + CanonicalPath(request.path) + "\n" +
                           CanonicalQuery(request.query) + "\n" + canonicalHeaders + "\n" +
                           sig.signedHeaders + "\n" + Sha256Hex(request.body);
    // The day is the first eight characters: "20150830T123600Z" gives "20150830". The scope and
    // the signing key must use the same day.
    const std::string date = amzDate.substr(0, 8);
    const std::string scope = date + "/" + region_ + "/" + service_ + "/aws4_request";
    sig.stringToSign =
        "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + Sha256Hex(sig.canonicalRequest);
    sig.signature = engine::ToHex(HmacSha256(SigningKey(date), sig.stringToSign));
    sig.authorization = "AWS4-HMAC-SHA256 Credential=" + credentials_.accessKeyId + "/" + scope +
                        ", SignedHeaders=" + sig.signedHeaders + ", Signature=" + sig.signature;
    return sig;
}

}  // namespace dynamo
