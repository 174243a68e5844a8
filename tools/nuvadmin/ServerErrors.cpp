/*
 * Turns the error code of a failed DynamoDB call into an exit code and a message that tells the
 * operator what to do next. The code is compared as an exact string against groups that share a
 * cause, and the first match returns. A missing table alone gives EXIT_NOT_FOUND; the other
 * outcomes are EXIT_FAILED.
 */
#include "tools/nuvadmin/ServerErrors.h"

#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

ServerFailure DescribeServerError(const dynamo::Error& error, const std::string& table) {
    const std::string& code = error.code();
    // The server's own words are kept behind the advice, so the operator can still see the cause
    // when the advice does not fit.
    const std::string said = " (the server said: " + error.detail() + ")";
    if (code == "ResourceNotFoundException") {
        return {EXIT_NOT_FOUND, "no table " + (table.empty() ? std::string("?") : table) + " (" +
                                    error.detail() + "; make the tables with create-tables)"};
    }
    // DynamoDB's names for the three ways a key can be refused.
    if (code == "UnrecognizedClientException" || code == "InvalidClientTokenId") {
        return {EXIT_FAILED,
                "the server does not know this access key id (check "
                "AWS_ACCESS_KEY_ID or the profile)" +
                    said};
    }
    if (code == "InvalidSignatureException" || code == "SignatureDoesNotMatch") {
        return {EXIT_FAILED,
                "the secret access key does not match the access key id (check "
                "AWS_SECRET_ACCESS_KEY or the profile)" +
                    said};
    }
    if (code == "ExpiredTokenException" || code == "ExpiredToken" || code == "RequestExpired") {
        return {EXIT_FAILED,
                "the session token has expired (get new temporary credentials "
                "and set AWS_SESSION_TOKEN)" +
                    said};
    }
    if (code == "MissingAuthenticationTokenException" || code == "IncompleteSignature") {
        return {EXIT_FAILED,
                "the request carried no usable credentials (set "
                "AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY)" +
                    said};
    }
    // Here the credentials were recognised but the action is not permitted, so the advice points
    // at the key's policy and not at the key.
    if (code == "AccessDeniedException") {
        return {EXIT_FAILED,
                "the key is not allowed to do this (see nuvadmin policy for "
                "what the operator's key needs)" +
                    said};
    }
    // An unlisted code, or an error without one, keeps the error's own text.
    return {EXIT_FAILED, error.what()};
}

}  // namespace nuvadmin
