// `nuvadmin import TABLE FILE`: every line checked before any is written.
#include <chrono>
#include <iostream>

#include "dynamo/Error.h"
#include "dynamo/JsonLinesImport.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

const Verb& ImportVerb() {
    static const Verb verb{
        "import",
        "import TABLE FILE",
        "save every item of FILE (one per line), each line checked before any is written",
        2,
        2,
        StoreUse::MayCreate,
        {},
        [](VerbContext& ctx) {
            const std::string& table = ctx.words[0];
            dynamo::JsonLinesItems items;
            try {
                items = dynamo::ReadJsonLines(ctx.words[1]);
            } catch (const dynamo::Error& e) {
                throw Failure{EXIT_FAILED, e.what()};
            }
            auto lastReport = std::chrono::steady_clock::now();
            const std::size_t total = items.items.size();
            dynamo::ImportJsonLines(ctx.Store(), table, items, [&](std::size_t saved) {
                const auto now = std::chrono::steady_clock::now();
                if (ctx.progress && total > 500 &&
                    (now - lastReport > std::chrono::seconds(1) || saved == total)) {
                    ctx.err << "imported " << saved << " of " << total << " items\n";
                    lastReport = now;
                }
            });
            ctx.out << "imported " << total << " items into " << table << "\n";
            return EXIT_OK;
        }};
    return verb;
}

}  // namespace nuvadmin
