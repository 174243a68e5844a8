#pragma once
// `nuvadmin rank`: reads the player table once and writes the ranking snapshot to
// the rank table, so that a login reads a fixed number of items.
#include <cstdint>
#include <iosfwd>

#include "backend/Ranking.h"
#include "dynamo/Store.h"

namespace nuvadmin {

inline constexpr const char* RANK_HELP =
    "write the ranking snapshot (top rows and places of every ranking) to NUV_Rank";

// The rules from NUV_RANKING_OPEN_COMPANY and NUV_RANKING_DEFAULT_POSITION, as the
// game reads them.
Ranking::Rules RankRulesFromEnvironment();
// Returns the exit code; `now` is seconds since 1970.
int RunRank(dynamo::Store& store, const Ranking::Rules& rules, std::int64_t now, std::ostream& out);

}  // namespace nuvadmin
