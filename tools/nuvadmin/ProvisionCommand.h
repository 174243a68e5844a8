#pragma once
// `nuvadmin provision-players N`: N synthetic players who have saved once, with
// scores of every kind, for trying the rankings and measuring them at scale.
#include <cstddef>
#include <iosfwd>

#include "dynamo/Store.h"

namespace nuvadmin {

inline constexpr const char* PROVISION_HELP =
    "write N synthetic players with scores (ids 900.000.000-00 on), for scale runs";

// The synthetic player `i` of any run: the same each time, so a run can be repeated.
dynamo::Item SyntheticPlayer(std::size_t i);
int RunProvisionPlayers(dynamo::Store& store, const std::string& count, std::ostream& out);

}  // namespace nuvadmin
