#pragma once
// A ranking snapshot: the rankings built once from the whole player table by the
// admin tool and kept in the rank table, so that a login reads a few items, the
// same number however many players there are. For each view the company rule makes
// (players who see everybody, and players who do not see the open company's) it
// holds the top rows of every list (general, performance, every position, level
// and theme) with a few marks below them, and each player's places in all its
// lists, a bucket of players to an item. A login reads the meta item, the top rows
// of its view, those of its position and the bucket holding its places. The items
// are ordinary rank records under ids that start with "~", which no level key or
// theme id does.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/Ranking.h"
#include "backend/Records.h"

namespace Ranking {

// The meta item keeps its id from one format to the next, so that a login finds
// a snapshot of another version and says so.
constexpr std::int32_t SNAPSHOT_VERSION = 2;
constexpr const char* SNAPSHOT_META_ID = "~ranking-snapshot/meta";
// The rows a list holds: the list screen scrolls them; a player below them sees its
// own row pinned at its place.
constexpr std::size_t SNAPSHOT_TOP_ROWS = 50;
// Marks below the top rows: (place, points) pairs that place a player the snapshot
// does not hold.
constexpr std::size_t SNAPSHOT_MARKS = 16;
// Players whose places share an item.
constexpr std::size_t SNAPSHOT_PLAYERS_PER_ITEM = 128;
// The top rows of several lists share an item up to about this many bytes, far under
// the store's 400 KB item limit.
constexpr std::size_t SNAPSHOT_ITEM_BYTES = std::size_t{256} * 1024;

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
// record as after a scan; nothing, with the reason, when an item is missing,
// damaged or of another build than the meta item.
std::optional<Model> ModelFromSnapshot(const NuvBackend::NuvRank& meta,
                                       const std::map<std::string, NuvBackend::NuvRank>& items,
                                       const NuvBackend::NuvPlayer& own, const Rules& rules,
                                       Model names, std::string& why);

}  // namespace Ranking
