// A CSV file given to nuvadmin import: reading never crashes, a malformed file is
// refused with a CsvError or ImportProblem, and what the reader reads the writer
// writes back so that it reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "backend/Tables.h"
#include "fuzz/FuzzInput.h"
#include "tools/nuvadmin/Csv.h"
#include "tools/nuvadmin/Import.h"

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
    // The whole import check of a question table, as `nuvadmin import` runs it.
    const fuzzinput::ScratchFile file(text, "questions.csv");
    const dynamo::TableSpec table{NuvBackend::QuestionTableName("Objective"), "Id",
                                  dynamo::AttributeType::S};
    try {
        auto source = nuvadmin::OpenItemSource(table.name, file.string());
        (void)nuvadmin::CheckImport(*source, table);
    } catch (const nuvadmin::ImportProblem&) {
    }
    return 0;
}
