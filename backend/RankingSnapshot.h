#pragma once
// A ranking snapshot: the rankings built once from the whole player table by the
// admin tool and kept in the rank table, so that a login reads a fixed number of
// items however many players there are. For each view the company rule makes
// (players who see everybody, and players who do not see the open company's) and
// each list (general, performance, every position, level and theme) it holds the
// top rows and, in chunks, every player's place. The items are ordinary rank
// records under ids that start with "~", which no level key or theme id does.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/Ranking.h"
#include "backend/Records.h"

namespace Ranking {

constexpr std::int32_t SNAPSHOT_VERSION = 1;
constexpr const char* SNAPSHOT_META_ID = "~ranking-snapshot/v1/meta";
constexpr std::size_t SNAPSHOT_TOP_ROWS = 100;
// Places per item: far under the store's 400 KB item limit for ids of any length
// the player table takes.
constexpr std::size_t SNAPSHOT_PLACES_PER_ITEM = 500;
// A row's key: place, id and name; a name is at most MAX_NAME_BYTES.
constexpr std::size_t SNAPSHOT_MAX_ID_BYTES = 128;

// Every item of the snapshot of `records` as the rules see them, built at `now`
// (seconds since 1970), the meta item first.
std::vector<NuvBackend::NuvRank> BuildSnapshot(
    const std::vector<NuvBackend::NuvPlayerRank>& records, const Rules& rules, std::int64_t now);

// What a login reads of a snapshot: the meta item says which others.
struct SnapshotPlan {
    std::vector<std::string> itemIds;
};
// The items `own` needs, or nothing (with the reason in `why`) when the meta item
// is of another version or rule, or older than `maxAge` seconds at `now`.
std::optional<SnapshotPlan> PlanSnapshotRead(const NuvBackend::NuvRank& meta,
                                             const NuvBackend::NuvPlayer& own, const Rules& rules,
                                             std::int64_t now, std::int64_t maxAge,
                                             std::string& why);
// The model from the items read (keyed by id), the own entries from the local
// record as after a scan; nothing, with the reason, when an item is missing or
// damaged.
std::optional<Model> ModelFromSnapshot(const NuvBackend::NuvRank& meta,
                                       const std::map<std::string, NuvBackend::NuvRank>& items,
                                       const NuvBackend::NuvPlayer& own, const Rules& rules,
                                       Model names, std::string& why);

}  // namespace Ranking
