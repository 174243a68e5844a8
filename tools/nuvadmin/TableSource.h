#pragma once
// Where check and report read tables from: the live store, or a content folder
// of TABLE.jsonl (or TABLE.csv) files as the demo tables are kept.
#include <filesystem>
#include <functional>
#include <string>

#include "dynamo/Store.h"

namespace nuvadmin {

class TableSource {
public:
    // A folder source when `folder` is not empty, else the store.
    TableSource(dynamo::Store* store, std::filesystem::path folder)
        : store_(store), folder_(std::move(folder)) {}

    // Every item of `table`; a folder without the table's file has no items.
    // `where` is the item's file and line, or the table's name.
    void Visit(const std::string& table,
               const std::function<void(const dynamo::Item&, const std::string& where)>& visit);
    // Called now and then with the table and the count read so far (long scans).
    void OnProgress(std::function<void(const std::string& table, std::size_t read)> progress) {
        progress_ = std::move(progress);
    }
    bool IsFolder() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    dynamo::Store* store_;
    std::filesystem::path folder_;
    std::function<void(const std::string&, std::size_t)> progress_;
};

}  // namespace nuvadmin
