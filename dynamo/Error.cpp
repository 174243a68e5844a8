/*
 * Builds the client's exception, whose what() text joins code and message, as in "StoreError: disk
 * full", or is the message alone without a code.
 */
#include "dynamo/Error.h"

namespace dynamo {

namespace {
std::string Compose(const std::string& code, const std::string& message) {
    if (code.empty()) {
        return message;
    }
    return code + ": " + message;
}
}  // namespace

// The base is initialized first, so Compose reads code before code_ moves it.
Error::Error(ErrorKind kind, std::string code, const std::string& message, int httpStatus,
             bool retryable)
    : std::runtime_error(Compose(code, message)),
      kind_(kind),
      code_(std::move(code)),
      detail_(message),
      httpStatus_(httpStatus),
      retryable_(retryable) {}

}  // namespace dynamo
