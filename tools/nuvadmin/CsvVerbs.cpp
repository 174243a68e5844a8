// `nuvadmin template TABLE` and `nuvadmin export TABLE [--csv]`: the table's CSV
// column layout, empty or filled from the store; what export writes, import
// reads back unchanged.
#include <algorithm>
#include <fstream>
#include <iostream>

#include "dynamo/JsonCodec.h"
#include "tools/nuvadmin/Csv.h"
#include "tools/nuvadmin/CsvLayouts.h"
#include "tools/nuvadmin/StoreAccess.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

namespace {

// Turns a missing layout into a usage failure that lists the tables which do have one, so callers
// can use the reference without a null test.
const CsvLayout& RequireLayout(const std::string& table) {
    const CsvLayout* layout = FindCsvLayout(table);
    if (!layout) {
        std::string known;
        for (const auto& l : CsvLayouts()) {
            known += (known.empty() ? "" : ", ") + l.table;
        }
        throw Failure{EXIT_USAGE,
                      "no CSV layout for " + table + " (there is one for " + known + ")"};
    }
    return *layout;
}

// An item without the key attribute yields an empty string, which sorts ahead of the other keys.
std::string KeyText(const dynamo::Item& item, const std::string& key) {
    auto it = item.find(key);
    return it == item.end() ? std::string() : it->second.Scalar();
}

}  // namespace

const Verb& TemplateVerb() {
    static const Verb verb{
        "template",
        "template TABLE",
        "write the CSV header of TABLE's column layout and one example row to standard\n"
        "output; fill it in a spreadsheet and read it back with nuvadmin import TABLE FILE.csv",
        1,
        1,
        StoreUse::None,
        {},
        [](VerbContext& ctx) {
            const CsvLayout& layout = RequireLayout(ctx.words[0]);
            ctx.out << CsvRow(HeaderOf(layout));
            std::vector<std::string> example;
            // One hint per column in layout order, so the example row lines up cell by cell with
            // the header above it.
            for (const auto& c : layout.columns) {
                example.push_back(c.hint);
            }
            ctx.out << CsvRow(example);
            return EXIT_OK;
        }};
    return verb;
}

const Verb& ExportVerb() {
    static const Verb verb{
        "export",
        "export TABLE [--csv]",
        "print every item of TABLE sorted by key: one DynamoDB JSON item per line, or with\n"
        "--csv the table's CSV column layout (what import reads back unchanged)",
        1,
        1,
        StoreUse::Existing,
        {{"--csv", "", "write CSV in the table's column layout"}},
        [](VerbContext& ctx) {
            const std::string& table = ctx.words[0];
            const bool csv = ctx.Flag("--csv");
            // Resolved before the table is described or read, so --csv on a table without a layout
            // fails before any output. A null layout from here on means JSON lines.
            const CsvLayout* layout = csv ? &RequireLayout(table) : nullptr;
            const dynamo::TableSpec tableDef = ctx.Store().DescribeTable(table);
            // Sorted by key, so two exports of the same table are the same file.
            std::vector<std::pair<std::string, std::string>> lines;
            ForEachItem(ctx.Store(), table, [&](const dynamo::Item& item) {
                // Each item is turned into its final text at once and the whole table is held in
                // memory, because sorting needs all of it. The JSON form gets its newline here,
                // while the CSV text is kept exactly as CsvRow returns it.
                lines.emplace_back(
                    KeyText(item, tableDef.hashKey),
                    layout ? CsvRow(ItemToRow(*layout, item)) : dynamo::EncodeItem(item) + "\n");
            });
            // Keys compare as text, so a key of 10 comes before 2. Equal keys fall back to
            // comparing the lines themselves, which keeps the order independent of how the store
            // returned the items.
            std::sort(lines.begin(), lines.end());
            if (layout) {
                ctx.out << CsvRow(HeaderOf(*layout));
            }
            for (const auto& [key, line] : lines) {
                ctx.out << line;
            }
            return EXIT_OK;
        }};
    return verb;
}

}  // namespace nuvadmin
