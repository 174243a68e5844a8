#pragma once
// Importing a file of items into a table, checked first and written all or
// nothing: every line (JSON lines) or row (CSV) is read and checked before any
// is written, and a failed check writes nothing. Items are saved by their key,
// so an import that was cut short can simply be run again.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dynamo/Store.h"

namespace nuvadmin {

// One item of a file and where it came from ("themes.csv row 3").
struct SourceItem {
    dynamo::Item item;
    std::string where;
};

// The items of a file, one at a time; read twice (check, then write), so a long
// file is never held whole. Next throws ImportProblem at a malformed line.
class ItemSource {
public:
    virtual ~ItemSource() = default;
    virtual bool Next(SourceItem& out) = 0;
    virtual void Restart() = 0;
};

struct ImportProblem {
    std::string message;  // "FILE line N: field F: expected …"
};

// CSV when the file name ends in .csv (the table's column layout), else one
// DynamoDB JSON item per line. Throws ImportProblem when the file cannot be read
// or its header does not fit the table.
std::unique_ptr<ItemSource> OpenItemSource(const std::string& table,
                                           const std::filesystem::path& file);

// Every problem of the file for `tableDef`: items that cannot be read, keys that
// are missing, of the wrong type or repeated, items DynamoDB would refuse,
// attributes of the wrong shape for the table's records. At most `limit` are
// kept; `count` (optional) is how many items were read.
std::vector<std::string> CheckImport(ItemSource& source, const dynamo::TableSpec& tableDef,
                                     std::size_t limit = 20, std::size_t* count = nullptr);

// Checks, then writes. Throws ImportFailure listing the problems (nothing was
// written) or telling how far a failing write got.
struct ImportFailure {
    std::string message;
};
std::size_t ImportFile(dynamo::Store& store, const std::string& table,
                       const std::filesystem::path& file,
                       const std::function<void(const std::string& phase, std::size_t done,
                                                std::size_t total)>& progress = {});

}  // namespace nuvadmin
