/*
 * Turns a read error into a text key and fetches that key's words from the screen texts.
 */
#include "ui/ReadFailure.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ui/Strings.h"

namespace UI {

namespace {
constexpr std::array<std::string_view, 7> DENIED = {
    "UnrecognizedClientException", "InvalidSignatureException",
    "AccessDeniedException",       "MissingAuthenticationTokenException",
    "ExpiredTokenException",       "IncompleteSignatureException",
    "SignatureDoesNotMatch"};
constexpr std::array<std::string_view, 4> BUSY = {"ThrottlingException",
                                                  "ProvisionedThroughputExceededException",
                                                  "RequestLimitExceeded", "Throttling"};

bool OneOf(const std::string& code, const auto& codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The first match wins, and known codes come before the broader tests: ThrottlingException with
// status 400 is busy, an unlisted code with 403 is denied, and RequestLimitExceeded with 503 is
// busy, not serverError.
const char* ReasonKey(const dynamo::Error& error) {
    const std::string& code = error.code();
    if (code == "ResourceNotFoundException") {
        return "read.reason.missingTable";
    }
    if (OneOf(code, DENIED) || error.httpStatus() == 403) {
        return "read.reason.denied";
    }
    if (OneOf(code, BUSY) || error.httpStatus() == 429) {
        return "read.reason.busy";
    }
    // Reached when neither code nor status has named a cause; the code then tells a timeout from
    // other connection trouble.
    if (error.kind() == dynamo::ErrorKind::Transport) {
        return code == "Timeout" ? "read.reason.timeout" : "read.reason.connection";
    }
    if (error.kind() == dynamo::ErrorKind::Decode) {
        return "read.reason.unreadable";
    }
    if (error.httpStatus() >= 500) {
        return "read.reason.serverError";
    }
    // The rest, such as a 400 with an unlisted code that is neither a transport nor a decode
    // error.
    return "read.reason.refused";
}
}  // namespace

std::string ReadFailureReason(const Strings& strings, const dynamo::Error& error) {
    return strings.Get(ReasonKey(error));
}

}  // namespace UI
