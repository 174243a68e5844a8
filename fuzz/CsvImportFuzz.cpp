// A CSV file given to nuvadmin import: reading never crashes, a malformed file is
// refused with a CsvError, what the reader reads the writer writes back so that it
// reads the same again, and every table's layout turns the rows into items or
// refuses a cell with a CellError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "dynamo/AttributeValue.h"
#include "fuzz/FuzzInput.h"
#include "tools/nuvadmin/Csv.h"
#include "tools/nuvadmin/CsvLayouts.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

bool ReadRows(const std::string& text, Rows& rows, char& delimiter) {
    std::istringstream in(text);
    nuvadmin::CsvReader reader(in);
    std::vector<std::string> fields;
    std::size_t line = 0;
    try {
        while (reader.Next(fields, line)) {
            rows.push_back(fields);
        }
    } catch (const nuvadmin::CsvError&) {
        return false;
    }
    delimiter = reader.delimiter();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzinput::Text(data, size));
    Rows rows;
    char delimiter = ',';
    if (ReadRows(text, rows, delimiter)) {
        std::string written;
        for (const auto& row : rows) {
            written += nuvadmin::CsvRow(row, delimiter);
        }
        Rows again;
        char delimiterAgain = ',';
        if (!ReadRows(written, again, delimiterAgain) || again != rows ||
            (!rows.empty() && rows[0].size() > 1 && delimiterAgain != delimiter)) {
            std::abort();
        }
    }
    if (rows.empty()) {
        return 0;
    }
    // The first row as the header of each table's layout, as the importer reads it.
    for (const auto& layout : nuvadmin::CsvLayouts()) {
        std::vector<int> header;
        for (const auto& name : rows[0]) {
            int found = -1;
            for (std::size_t c = 0; c < layout.columns.size(); ++c) {
                if (layout.columns[c].name == name) {
                    found = static_cast<int>(c);
                }
            }
            header.push_back(found);
        }
        for (std::size_t r = 1; r < rows.size(); ++r) {
            try {
                const dynamo::Item item = nuvadmin::RowToItem(layout, header, rows[r]);
                (void)nuvadmin::ItemToRow(layout, item);
            } catch (const nuvadmin::CellError&) {
            }
        }
    }
    return 0;
}
