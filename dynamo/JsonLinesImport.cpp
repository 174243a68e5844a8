/*
 * Loads a file with one JSON item per line and puts the items into a store in chunks. Reading
 * finishes before any writing starts, so a malformed line stops the import while the table is
 * still untouched. The line number kept beside each item lets a later store error point back into
 * the file.
 */
#include "dynamo/JsonLinesImport.h"

#include <algorithm>
#include <fstream>

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"

namespace dynamo {

JsonLinesItems ReadJsonLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Error(ErrorKind::Validation, "CannotRead", "cannot read " + file.string());
    }
    JsonLinesItems result;
    std::string line;
    std::size_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Blank lines are skipped but already counted, so reported numbers match what an editor
        // shows.
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        try {
            result.items.push_back(DecodeItem(line));
            result.lines.push_back(lineNumber);
        } catch (const Error& e) {
            throw Error(ErrorKind::Decode, e.code(),
                        file.string() + " line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return result;
}

void ImportJsonLines(Store& store, const std::string& table, const JsonLinesItems& items,
                     const std::function<void(std::size_t)>& progress) {
    // 1200 items go out as 500, 500 and 200, and `progress` receives the running totals 500, 1000
    // and 1200.
    constexpr std::size_t CHUNK = 500;
    for (std::size_t start = 0; start < items.items.size(); start += CHUNK) {
        const std::size_t end = std::min(items.items.size(), start + CHUNK);
        try {
            store.PutItems(
                table, std::vector<Item>(items.items.begin() + static_cast<std::ptrdiff_t>(start),
                                         items.items.begin() + static_cast<std::ptrdiff_t>(end)));
        } catch (const Error& e) {
            // `start` is the failed chunk's first item, so the message vouches only for earlier
            // chunks; part of this one may be stored as well.
            throw Error(e.kind(), e.code(),
                        e.detail() + " (items before line " + std::to_string(items.lines[start]) +
                            " were saved; run the import again)");
        }
        if (progress) {
            progress(end);
        }
    }
}

}  // namespace dynamo
