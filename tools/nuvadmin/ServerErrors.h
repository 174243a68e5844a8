#pragma once
// What a store or server failure means to the operator: a missing table named
// with the command that makes it, and an authentication failure said plainly
// (unknown key, wrong secret, expired token) from the server's own answer.
#include <string>

#include "dynamo/Error.h"

namespace nuvadmin {

struct ServerFailure {
    int code;
    std::string message;
};

// `table` is the command's table, or empty.
ServerFailure DescribeServerError(const dynamo::Error& error, const std::string& table);

}  // namespace nuvadmin
