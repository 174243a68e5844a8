// `nuvadmin check [DIR]`: the content folder DIR, or the live tables, checked
// as the game will play them; one line per problem, exit 4 when there is one.
#include <iostream>

#include "tools/nuvadmin/ContentCheck.h"
#include "tools/nuvadmin/ProgressLines.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

// The Verb is built on the first call and kept for the whole run, so callers may hold the
// reference. The lambda inside runs once per command and its return value becomes the exit status.
const Verb& CheckVerb() {
    static const Verb verb{
        "check",
        "check [DIR] [--pictures DIR|URL] [--levels FILE]",
        "check the tables of the content folder DIR (TABLE.jsonl or TABLE.csv files), or the\n"
        "live tables without DIR: every question playable, known themes and areas, pictures\n"
        "present, unique ids, players who can log in, the areas the levels name. One line per\n"
        "problem (TABLE ID: problem); exit 0 when there is none, 4 when there are. With DIR,\n"
        "the pictures default to DIR/../pictures and the levels to DIR/../gamedata/levels.json.",
        0,
        1,
        StoreUse::Optional,
        {{"--pictures", "DIR|URL",
          "the folder the question pictures are in, or the bucket's base address"},
         {"--levels", "FILE", "the levels file whose areas must exist"}},
        [](VerbContext& ctx) {
            // Without a word the folder stays empty, and that emptiness is what selects the live
            // tables further down.
            std::filesystem::path folder = ctx.words.empty() ? "" : ctx.words[0];
            if (!folder.empty() && !std::filesystem::is_directory(folder)) {
                throw Failure{EXIT_USAGE, "no folder " + folder.string()};
            }
            CheckOptions options;
            options.pictures = ctx.Option("--pictures");
            options.levels = ctx.Option("--levels");
            if (!folder.empty()) {
                // The default is taken only when the folder exists. Otherwise the option stays
                // empty, and CheckContent skips pictures instead of reporting each one as missing.
                if (options.pictures.empty() &&
                    std::filesystem::is_directory(folder / ".." / "pictures")) {
                    options.pictures = (folder / ".." / "pictures").string();
                }
                if (options.levels.empty() &&
                    std::filesystem::exists(folder / ".." / "gamedata" / "levels.json")) {
                    options.levels = folder / ".." / "gamedata" / "levels.json";
                }
            }
            // ctx.Store() is evaluated only when no folder was given, so checking a folder does
            // not ask for a store. The source gets either a store or a folder, never both.
            TableSource source(folder.empty() ? &ctx.Store() : nullptr, folder);
            WatchProgress(ctx, source);
            const auto findings = CheckContent(source, options);
            // Problem lines go to out and the closing count to err, so redirected output holds
            // nothing but findings.
            for (const auto& f : findings) {
                ctx.out << f.table << " " << f.id << ": " << f.problem << "\n";
            }
            if (findings.empty()) {
                ctx.err << "no problems found\n";
                return EXIT_OK;
            }
            ctx.err << findings.size() << " problem" << (findings.size() == 1 ? "" : "s")
                    << " found\n";
            return EXIT_PROBLEMS;
        }};
    return verb;
}

}  // namespace nuvadmin
