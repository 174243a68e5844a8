/*
 * Opens the store file, adds the tables it lacks, and stops there if a player already exists;
 * otherwise the demo files are read into memory and written together. Exceptions derived from
 * std::exception end up as text in the result, so the caller checks ok() instead of catching. A
 * store that already has a player also gives ok(), with imported left false.
 */
#include "app/DemoProvisioning.h"

#include <algorithm>
#include <set>
#include <utility>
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
        dynamo::ScanRequest anyPlayer;
        anyPlayer.table = "NUV_Players";
        // One item is enough to tell an empty table from a used one.
        anyPlayer.limit = 1;
        if (!store.Scan(anyPlayer).items.empty()) {
            return result;
        }
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // With ec, a folder that can't be opened gives an empty loop instead of an exception; the
        // check below reports it.
        for (const auto& entry : std::filesystem::directory_iterator(tablesFolder, ec)) {
            if (entry.path().extension() == ".jsonl") {
                files.push_back(entry.path());
            }
        }
        if (ec || files.empty()) {
            result.error = "no demo tables in " + tablesFolder.string();
            return result;
        }
        // Directory order is unspecified; sorting keeps the import and log order the same on each
        // run.
        std::sort(files.begin(), files.end());
        // Listed again because `existing` was read before the missing tables were created.
        const auto tables = store.ListTables();
        // Every file is read and checked first, then all of them go in one transaction:
        // a bad line or a failed write leaves every table as it was (no players), so
        // the next start tries again from the beginning.
        std::vector<std::pair<std::string, std::vector<dynamo::Item>>> content;
        for (const auto& file : files) {
            // "NUV_Players.jsonl" gives the table name "NUV_Players".
            const std::string table = file.stem().string();
            if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
                engine::Log::Warning("demo table " + table + " is not a table of the game");
                continue;
            }
            content.emplace_back(table, dynamo::ReadJsonLines(file).items);
        }
        try {
            store.PutTables(content);
        } catch (const dynamo::Error& e) {
            result.error = std::string(e.what()) + "; no demo table was imported";
            return result;
        }
        for (const auto& [table, items] : content) {
            engine::Log::Info("imported " + std::to_string(items.size()) + " items into " + table);
        }
        result.imported = true;
    } catch (const std::exception& e) {
        // A file that fails to parse lands here, before PutTables has run.
        result.error = e.what();
    }
    return result;
}

}  // namespace app
