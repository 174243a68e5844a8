/*
 * Feeds a table's items to a visitor, from the live store or from a file in a folder, so that
 * callers need not know which. The store path labels items with the table name and forwards
 * progress; the folder path labels them with their place in the file and reports no progress.
 */
#include "tools/nuvadmin/TableSource.h"

#include "tools/nuvadmin/Import.h"
#include "tools/nuvadmin/StoreAccess.h"

namespace nuvadmin {

void TableSource::Visit(const std::string& table,
                        const std::function<void(const dynamo::Item&, const std::string&)>& visit) {
    if (folder_.empty()) {
        ForEachItem(
            *store_, table, [&](const dynamo::Item& item) { visit(item, table); },
            [&](std::size_t read) {
                if (progress_) {
                    progress_(table, read);
                }
            });
        return;
    }
    std::filesystem::path file = folder_ / (table + ".jsonl");
    // The .jsonl file wins when both exist; the .csv file is looked for only in its absence.
    if (!std::filesystem::exists(file)) {
        file = folder_ / (table + ".csv");
        if (!std::filesystem::exists(file)) {
            return;
        }
    }
    auto source = OpenItemSource(table, file);
    SourceItem next;
    while (source->Next(next)) {
        visit(next.item, next.where);
    }
}

}  // namespace nuvadmin
