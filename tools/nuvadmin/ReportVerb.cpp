// `nuvadmin report --from DATE --to DATE (--csv DIR | --html FILE)`: what was
// played in the range, from the live tables or a folder of table files.
#include <filesystem>
#include <iostream>

#include "engine/platform/AtomicFile.h"
#include "tools/nuvadmin/CsvLayouts.h"
#include "tools/nuvadmin/ProgressLines.h"
#include "tools/nuvadmin/Report.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

namespace {

// Reads one date option as seconds. ParseDayMonthYear gives an empty result for text it cannot
// read, and that ends the verb as a usage error quoting both the option's name and the text.
std::int64_t DateOption(VerbContext& ctx, const std::string& name) {
    const std::string text = ctx.Option(name);
    auto seconds = ParseDayMonthYear(text);
    if (!seconds) {
        throw Failure{EXIT_USAGE, name + " needs a date dd/MM/yyyy, not \"" + text + "\""};
    }
    return *seconds;
}

// WriteFileAtomically returns the reason for a failure, or an empty string on success. A failure
// is thrown, so in the CSV loop the files after it are not attempted, while those already written
// stay.
void Write(const std::filesystem::path& file, const std::string& text) {
    if (const std::string failure = engine::WriteFileAtomically(file, text); !failure.empty()) {
        throw Failure{EXIT_FAILED, "cannot write " + file.string() + ": " + failure};
    }
}

}  // namespace

const Verb& ReportVerb() {
    // A function-local static is built at the first call and lives until the program ends, so the
    // reference returned here can be kept as a pointer by Verbs().
    static const Verb verb{
        "report",
        "report [DIR] --from DATE --to DATE (--csv OUTDIR | --html FILE)",
        "what was played from --from to --to (dd/MM/yyyy, both days included, Brasilia time):\n"
        "per question (answers, share right, mean time used, most frequent wrong answer), per\n"
        "theme, branch, city and player (last seen, stages done, time played). --csv writes\n"
        "questions.csv, themes.csv, branches.csv, cities.csv and players.csv into OUTDIR;\n"
        "--html one offline page with charts. Reads the live tables, or the folder DIR.",
        0,
        1,
        StoreUse::Optional,
        {{"--from", "DATE", "the first day, dd/MM/yyyy"},
         {"--to", "DATE", "the last day, dd/MM/yyyy"},
         {"--csv", "OUTDIR", "write the report's CSV files into OUTDIR"},
         {"--html", "FILE", "write the report as one HTML page"}},
        [](VerbContext& ctx) {
            if (ctx.Option("--from").empty() || ctx.Option("--to").empty()) {
                throw Failure{EXIT_USAGE,
                              "report needs --from and --to (see nuvadmin report --help)"};
            }
            if (ctx.Option("--csv").empty() && ctx.Option("--html").empty()) {
                throw Failure{EXIT_USAGE, "report needs --csv OUTDIR or --html FILE"};
            }
            // The operator names the last day as included, but ReportRange.to is excluded, so one
            // day of 86400 seconds is added. The same date in both options gives to = from +
            // 86400, a range of one full day.
            ReportRange range{DateOption(ctx, "--from"), DateOption(ctx, "--to") + 86400};
            // The day is already added, so a --to one day before --from makes both ends equal.
            // That is why equality is refused too.
            if (range.to <= range.from) {
                throw Failure{EXIT_USAGE, "--to is before --from"};
            }
            const std::filesystem::path folder = ctx.words.empty() ? "" : ctx.words[0];
            // The conditional calls ctx.Store() only when no folder was given, so a report from
            // files opens no store.
            TableSource source(folder.empty() ? &ctx.Store() : nullptr, folder);
            WatchProgress(ctx, source);
            const Report report = BuildReport(source, range);
            // --csv and --html are independent: with both given, the tables are read once and the
            // same Report feeds both outputs.
            if (const std::string dir = ctx.Option("--csv"); !dir.empty()) {
                std::filesystem::create_directories(dir);
                for (const auto& [name, text] : ReportCsvFiles(report)) {
                    Write(std::filesystem::path(dir) / name, text);
                }
            }
            if (const std::string file = ctx.Option("--html"); !file.empty()) {
                Write(file, ReportHtml(report));
            }
            ctx.out << "report of " << report.answers << " answers, " << report.questions.size()
                    << " questions, " << report.players.size() << " players\n";
            return EXIT_OK;
        }};
    return verb;
}

}  // namespace nuvadmin
