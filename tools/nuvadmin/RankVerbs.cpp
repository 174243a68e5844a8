// `nuvadmin rank` and `nuvadmin provision-players N`: the ranking snapshot and the
// synthetic players that measure it.
#include <cstdint>
#include <ctime>

#include "tools/nuvadmin/ProvisionCommand.h"
#include "tools/nuvadmin/RankCommand.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

const Verb& RankVerb() {
    // With StoreUse::Existing, Run refuses a --store file that does not exist before this lambda
    // is reached. The rules and the time are read when the verb runs, not when this static is
    // built.
    static const Verb verb{
        "rank", "rank", RANK_HELP, 0, 0, StoreUse::Existing, {}, [](VerbContext& ctx) {
            ctx.table = "NUV_Players";
            return RunRank(ctx.Store(), RankRulesFromEnvironment(),
                           static_cast<std::int64_t>(std::time(nullptr)), ctx.out);
        }};
    return verb;
}

const Verb& ProvisionPlayersVerb() {
    static const Verb verb{"provision-players",
                           "provision-players N",
                           PROVISION_HELP,
                           1,
                           1,
                           StoreUse::Existing,
                           {},
                           [](VerbContext& ctx) {
                               // The count goes on as text: Run has checked only that there is one
                               // word, and RunProvisionPlayers checks the number and its limits.
                               // The store is opened first, as an argument of that call.
                               ctx.table = "NUV_Players";
                               return RunProvisionPlayers(ctx.Store(), ctx.words[0], ctx.out);
                           }};
    return verb;
}

}  // namespace nuvadmin
