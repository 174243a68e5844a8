#pragma once
// One column layout per table for CSV imports, templates and exports. A layout
// maps each column to an attribute, a position in a list attribute (Answer2 is
// the second of Answers) or a field of a map in a list (Card3Correct is the
// IsCorrect of the third card), with how the cell is written.
#include <optional>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"

namespace nuvadmin {

enum class CellKind {
    Text,      // S, as written
    Integer,   // N, a whole number ("3", "3,0")
    Number,    // N, decimal point or comma ("2.5", "2,5")
    Flag,      // N 1 or 0; also true/false, sim/não, yes/no
    Date,      // N seconds; dd/MM/yyyy is midnight in Brasília (UTC-3), or the seconds
    DateText,  // S dd/MM/yyyy, checked
};

struct CsvColumn {
    std::string name;
    std::string attribute;
    int index = -1;     // the position in a list attribute, or -1
    std::string field;  // the field of the map at `index`, or empty for a list of scalars
    CellKind kind = CellKind::Text;
    bool required = false;
    std::string hint;  // what the template's example row says
};

struct CsvLayout {
    std::string table;
    std::vector<CsvColumn> columns;
};

// The layout of a table, or nothing for a table with none (the report tables).
const CsvLayout* FindCsvLayout(const std::string& table);
const std::vector<CsvLayout>& CsvLayouts();

// A cell's problem, for the importer to place in the file.
struct CellError {
    std::string column;
    std::string message;
};

// The item of one row, `header` giving each cell's column index in the layout
// (-1 for none). Throws CellError.
dynamo::Item RowToItem(const CsvLayout& layout, const std::vector<int>& header,
                       const std::vector<std::string>& cells);
// The row of an item, in the layout's column order; attributes the layout has
// no column for are not written.
std::vector<std::string> ItemToRow(const CsvLayout& layout, const dynamo::Item& item);
// The header names.
std::vector<std::string> HeaderOf(const CsvLayout& layout);

// Reads cells as the layout's kinds do; exposed for the checker and tests.
std::optional<std::string> ParseDecimal(const std::string& cell);     // "2,5" -> "2.5"
std::optional<long long> ParseDayMonthYear(const std::string& cell);  // seconds, UTC-3

// The formatted CPF "529.982.247-25" of 11 digits, as the player's Id.
std::string FormatCpf(const std::string& digits);

}  // namespace nuvadmin
