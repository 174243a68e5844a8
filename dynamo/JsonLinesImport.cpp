/*
 * Reads a text file with one DynamoDB JSON item per line into a list of items and a matching list
 * of line numbers, stopping at the first line that does not decode.
 */
#include "dynamo/JsonLinesImport.h"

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
        // Blank lines count too, so the numbers match what an editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        try {
            result.items.push_back(DecodeItem(line));
            result.lines.push_back(lineNumber);
        } catch (const Error& e) {
            // Keeps the code but adds file and line.
            throw Error(ErrorKind::Decode, e.code(),
                        file.string() + " line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return result;
}

}  // namespace dynamo
