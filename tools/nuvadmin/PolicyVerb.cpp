// `nuvadmin policy (game|operator)`: the IAM policy document a key needs.
#include <iostream>

#include "tools/nuvadmin/AccessPolicy.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

const Verb& PolicyVerb() {
    // StoreUse::None makes Run skip the endpoint and store checks, so the policy prints with
    // neither given.
    static const Verb verb{
        "policy",
        "policy (game|operator) [--region R] [--account ID] [--ranking]",
        "print the least-privilege IAM policy (JSON) of the game's key or of the operator's:\n"
        "the DynamoDB actions each table needs and nothing more. --ranking adds the scan of\n"
        "NUV_Players the rankings fall back to when no recent snapshot (nuvadmin rank) is there. "
        "Every copy of the game holds the game's key,\n"
        "so whoever has the app can use it (see the README on keeping player data safe).",
        1,
        1,
        StoreUse::None,
        {{"--region", "R", "the region of the tables (default: any, \"*\")"},
         {"--account", "ID", "the AWS account id (default: any, \"*\")"},
         {"--ranking", "", "let the game scan NUV_Players when the ranking snapshot is missing"}},
        [](VerbContext& ctx) {
            // An option that was not given reads as empty and becomes "*", so the plain command
            // covers any region and any account.
            const std::string region =
                ctx.Option("--region").empty() ? "*" : ctx.Option("--region");
            const std::string account =
                ctx.Option("--account").empty() ? "*" : ctx.Option("--account");
            // Run has already checked that there is exactly one word, so words[0] exists; what it
            // says is checked only by the branches below.
            const std::string& who = ctx.words[0];
            // --ranking is read in this branch alone: with "operator" it is accepted and changes
            // nothing in the output.
            if (who == "game") {
                ctx.out << PolicyJson(GameGrants(ctx.Flag("--ranking")), region, account, false);
            } else if (who == "operator") {
                ctx.out << PolicyJson(OperatorGrants(), region, account, true);
            } else {
                throw Failure{EXIT_USAGE, "policy is for game or operator, not " + who};
            }
            return EXIT_OK;
        }};
    return verb;
}

}  // namespace nuvadmin
