/*
 * Turns the player table into ranking items in one pass: scan, decode, build the snapshot in
 * memory, encode, write. Nothing is written until the whole scan and the build have succeeded, so
 * a failed read leaves the rank table as it was.
 */
#include "tools/nuvadmin/RankCommand.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "backend/RankingSnapshot.h"
#include "backend/Records.h"
#include "engine/platform/Log.h"

namespace nuvadmin {

// A variable that is unset or empty leaves the default of Ranking::Rules in place.
Ranking::Rules RankRulesFromEnvironment() {
    Ranking::Rules rules;
    if (const char* v = std::getenv("NUV_RANKING_OPEN_COMPANY"); v && *v) {
        rules.openCompany = v;
    }
    if (const char* v = std::getenv("NUV_RANKING_DEFAULT_POSITION"); v && *v) {
        rules.defaultPosition = v;
    }
    return rules;
}

int RunRank(dynamo::Store& store, const Ranking::Rules& rules, std::int64_t now,
            std::ostream& out) {
    const auto& schema = NuvBackend::NuvPlayerRank::Schema();
    dynamo::ScanRequest request;
    request.table = schema.tableName();
    // A strongly consistent read sees every save that was finished before it.
    request.consistentRead = true;
    // The players who have saved at least once, as the game ranks them.
    request.conditions.push_back({"Preferences", dynamo::ScanOperator::NotNull, {}});
    std::vector<NuvBackend::NuvPlayerRank> players;
    for (const auto& item : store.ScanAll(request)) {
        std::vector<std::string> problems;
        auto record = schema.FromItemKeepingDefaults(item, problems);
        // A record with any problem is left out whole instead of being ranked on defaults, and the
        // others still make a snapshot. Only its first problem is logged.
        if (!problems.empty()) {
            engine::Log::Warning("Ranking: player record " + schema.KeyText(item) +
                                 " skipped: " + problems.front());
            continue;
        }
        players.push_back(std::move(record));
    }
    const auto items = Ranking::BuildSnapshot(players, rules, now);
    std::vector<dynamo::Item> encoded;
    encoded.reserve(items.size());
    for (const auto& item : items) {
        encoded.push_back(NuvBackend::NuvRank::Schema().ToItem(item));
    }
    // The meta item last: a login never finds a meta item whose lists are not there.
    std::rotate(encoded.begin(), encoded.begin() + 1, encoded.end());
    // The rotation turned meta, A, B into A, B, meta. It counts on BuildSnapshot returning the
    // meta item first, and at least that one.
    store.PutItems(NuvBackend::NuvRank::Schema().tableName(), encoded);
    out << "ranking snapshot of " << players.size() << " players: " << items.size()
        << " items written to " << NuvBackend::NuvRank::Schema().tableName() << "\n";
    return 0;
}

}  // namespace nuvadmin
