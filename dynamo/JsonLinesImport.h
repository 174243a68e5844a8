#pragma once
// Items kept one per line in DynamoDB JSON (the content tables, `nuvadmin import`):
// every line is read and checked before anything is written, so a bad file
// saves nothing.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"
#include "dynamo/Store.h"

namespace dynamo {

struct JsonLinesItems {
    std::vector<Item> items;
    std::vector<std::size_t> lines;  // the file line of each item
};

// Throws dynamo::Error (Decode) naming the file and the line of the first bad item,
// or (Validation) when the file cannot be read. Blank lines and CRLF are accepted.
JsonLinesItems ReadJsonLines(const std::filesystem::path& file);

// Saves the items in chunks. A failure throws dynamo::Error saying which line was the
// first not saved; saving again is harmless, as a save replaces the item.
// `progress` (optional) hears the count saved after each chunk.
void ImportJsonLines(Store& store, const std::string& table, const JsonLinesItems& items,
                     const std::function<void(std::size_t saved)>& progress = {});

}  // namespace dynamo
