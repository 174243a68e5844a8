#pragma once
// Items kept one per line in DynamoDB JSON (the content tables, `nuvadmin import`),
// read and checked whole before the caller writes any of them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"

namespace dynamo {

struct JsonLinesItems {
    std::vector<Item> items;
    std::vector<std::size_t> lines;  // the file line of each item
};

// Throws dynamo::Error (Decode) naming the file and the line of the first bad item,
// or (Validation) when the file cannot be read. Blank lines and CRLF are accepted.
JsonLinesItems ReadJsonLines(const std::filesystem::path& file);

}  // namespace dynamo
