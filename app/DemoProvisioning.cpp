/*
 * Prepares the embedded store in one pass: create the tables it lacks, stop if a player exists,
 * otherwise import the demo files. The player table doubles as the mark of a finished import,
 * which is why it is checked first and written last. Exceptions end up as text in the result.
 */
#include "app/DemoProvisioning.h"

#include <algorithm>
#include <set>
#include <vector>

#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/JsonLinesImport.h"
#include "engine/platform/Log.h"

namespace app {

ProvisionResult ProvisionEmbeddedStore(const std::filesystem::path& storeFile,
                                       const std::filesystem::path& tablesFolder) {
    ProvisionResult result;
    try {
        dynamo::EmbeddedStore store(storeFile.string());
        const auto existing = store.ListTables();
        const std::set<std::string> have(existing.begin(), existing.end());
        for (const auto& tableDef : NuvBackend::CloudTables()) {
            if (!have.count(tableDef.name)) {
                store.CreateTable(tableDef);
            }
        }
        // One item is enough to know that the table is not empty.
        dynamo::ScanRequest anyPlayer;
        anyPlayer.table = "NUV_Players";
        anyPlayer.limit = 1;
        if (!store.Scan(anyPlayer).items.empty()) {
            // Nothing imported and no error, so `ok()` is still true for a store already in use.
            return result;
        }
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(tablesFolder, ec)) {
            if (entry.path().extension() == ".jsonl") {
                files.push_back(entry.path());
            }
        }
        // A folder that cannot be opened sets `ec` and yields no entries, so it ends here as an
        // error, just like a folder without demo files.
        if (ec || files.empty()) {
            result.error = "no demo tables in " + tablesFolder.string();
            return result;
        }
        // Directory order is unspecified; sorting makes the import order repeatable, and the
        // stable partition below keeps it.
        std::sort(files.begin(), files.end());
        const auto tables = store.ListTables();
        // Players last: an interrupted import is then tried again on the next start.
        std::stable_partition(files.begin(), files.end(),
                              [](const auto& f) { return f.stem().string() != "NUV_Players"; });
        for (const auto& file : files) {
            const std::string table = file.stem().string();
            if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
                engine::Log::Warning("demo table " + table + " is not a table of the game");
                continue;
            }
            const auto items = dynamo::ReadJsonLines(file);
            dynamo::ImportJsonLines(store, table, items);
            engine::Log::Info("imported " + std::to_string(items.items.size()) + " items into " +
                              table);
        }
        // Reached only after the last file, so an exception part way leaves this false with the
        // error set.
        result.imported = true;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace app
