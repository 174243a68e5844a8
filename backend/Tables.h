#pragma once
// The thirteen cloud tables and their hash keys, as provisioning creates them.
#include <string>
#include <vector>

#include "dynamo/Store.h"

namespace NuvBackend {

const std::vector<dynamo::TableSpec>& CloudTables();
// The five question tables: "NUV_Questions." + the kind name.
std::string QuestionTableName(const std::string& kind);

}  // namespace NuvBackend
