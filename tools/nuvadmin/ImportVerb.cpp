// `nuvadmin import TABLE FILE`: a JSON-lines or CSV file, checked whole before
// anything is written.
#include <chrono>
#include <iostream>

#include "tools/nuvadmin/Import.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

// Runs ImportFile and turns its ImportFailure into the tool's own Failure. The success line is
// printed only after ImportFile has returned.
const Verb& ImportVerb() {
    static const Verb verb{
        "import",
        "import TABLE FILE",
        "save every item of FILE: one DynamoDB JSON item per line, or a .csv file in the\n"
        "table's column layout (nuvadmin template TABLE). Every line is checked before any\n"
        "is written; a problem writes nothing and names the line (or row and column), the\n"
        "field and what was expected. Running an import again is safe: items are saved by\n"
        "their keys. Player rows keep the stored progress of players already there.",
        2,
        2,
        StoreUse::Existing,
        {},
        [](VerbContext& ctx) {
            const std::string& table = ctx.words[0];
            // Starts at the present moment, so an import that takes under a second reports only
            // the calls where done equals the total. The progress callback updates it by
            // reference.
            auto lastReport = std::chrono::steady_clock::now();
            std::size_t total = 0;
            try {
                total = ImportFile(
                    ctx.Store(), table, ctx.words[1],
                    [&](const std::string& phase, std::size_t done, std::size_t all) {
                        const auto now = std::chrono::steady_clock::now();
                        // At most about one report per second, and none for 500 items or fewer.
                        // The done == all test lets the end of a phase through whatever the time:
                        // with 2000 items, the checked report comes with done at 2000 and is
                        // printed at once.
                        if (ctx.progress && all > 500 &&
                            (now - lastReport > std::chrono::seconds(1) || done == all)) {
                            ctx.err << phase << " " << done << " of " << all << " items\n";
                            lastReport = now;
                        }
                    });
            } catch (const ImportFailure& f) {
                throw Failure{EXIT_FAILED, f.message};
            }
            ctx.out << "imported " << total << " items into " << table << "\n";
            return EXIT_OK;
        }};
    return verb;
}

}  // namespace nuvadmin
