#pragma once
// The one failure type of the persistence client. Its message is what the game
// logs after an operation's fixed prefix, so it never carries a secret.
#include <stdexcept>
#include <string>

namespace dynamo {

enum class ErrorKind {
    Service,     // DynamoDB answered with an error (`__type`, `message`)
    Transport,   // no usable answer: refused, timed out, cut short, oversized
    Decode,      // an answer or item that does not have the expected shape
    Validation,  // a request or record the client refuses to send
};

class Error : public std::runtime_error {
public:
    // `code` is DynamoDB's short error name ("ResourceNotFoundException") or our own.
    Error(ErrorKind kind, std::string code, const std::string& message, int httpStatus = 0,
          bool retryable = false);

    ErrorKind kind() const { return kind_; }
    const std::string& code() const { return code_; }
    // The message without the code in front.
    const std::string& detail() const { return detail_; }
    int httpStatus() const { return httpStatus_; }
    bool retryable() const { return retryable_; }

private:
    ErrorKind kind_;
    std::string code_;
    std::string detail_;
    int httpStatus_;
    bool retryable_;
};

}  // namespace dynamo
