/*
 * Describes each content table as a row of spreadsheet columns and converts between such rows and
 * DynamoDB items. The layouts are built once and drive both directions. RowToItem parses the cells
 * by column kind, then assembles numbered columns into list attributes, while ItemToRow walks the
 * same columns to take the lists apart again. A cell that does not fit its column raises a
 * CellError naming the column. Dates are read and written as midnight in Brasília, so both
 * directions must use the same offset.
 */
#include "tools/nuvadmin/CsvLayouts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "backend/Tables.h"
#include "dynamo/Number.h"
#include "quiz/QuestionType.h"

namespace nuvadmin {

namespace {

// Seconds to add to UTC for Brasília time, -10800. ParseDayMonthYear subtracts it and CellOf adds
// it; the offset is fixed, with no daylight saving.
constexpr long long BRASILIA_OFFSET = -3 * 3600;
constexpr int MAX_ANSWERS = 6;
constexpr int MAX_CARDS = 4;

// The columns every question layout starts with. An index of -1 marks a plain attribute, and the
// last text is a sample or hint for the cell. Only Id is required, so a row with other gaps still
// converts.
std::vector<CsvColumn> QuestionColumns() {
    return {
        {"Id", "Id", -1, "", CellKind::Text, true, "q-obj-101"},
        {"Level", "Level", -1, "", CellKind::Integer, false, "1"},
        {"Theme", "Theme", -1, "", CellKind::Text, false, "dc373310-5dac-53f8-89c2-acd236d31d66"},
        {"Area", "Area", -1, "", CellKind::Text, false, "AREA_RECEPCAO"},
        {"AreaName", "AreaName", -1, "", CellKind::Text, false, ""},
        {"Campaign", "Campaign", -1, "", CellKind::Text, false, ""},
        {"Difficulty", "Difficulty", -1, "", CellKind::Text, false, "Easy"},
        {"Category", "Category", -1, "", CellKind::Text, false, ""},
        {"Verified", "Verified", -1, "", CellKind::Text, false, "Verified"},
        {"InGame", "InGame", -1, "", CellKind::Text, false, "InGame"},
    };
}

// Column names count from 1 and list positions from 0, so Answer1 fills Answers[0]. Only the first
// two carry a sample text.
void AddAnswers(std::vector<CsvColumn>& columns) {
    for (int i = 0; i < MAX_ANSWERS; ++i) {
        columns.push_back({"Answer" + std::to_string(i + 1), "Answers", i, "", CellKind::Text,
                           false, i < 2 ? "answer " + std::to_string(i + 1) : ""});
    }
}

// Each question layout copies the common columns and appends its own. The order matters: header
// indexes point into it, and HeaderOf and ItemToRow both follow it.
std::vector<CsvLayout> MakeLayouts() {
    using NuvBackend::QuestionTableName;
    using Type = NuvBackend::QuestionType;
    std::vector<CsvLayout> layouts;

    CsvLayout objective{QuestionTableName(Type::Objective), QuestionColumns()};
    objective.columns.push_back({"Question", "Question", -1, "", CellKind::Text, false, "?"});
    objective.columns.push_back(
        {"CorrectAnswer", "CorrectAnswer", -1, "", CellKind::Integer, false, "1 (counts from 1)"});
    AddAnswers(objective.columns);
    layouts.push_back(objective);

    CsvLayout image{QuestionTableName(Type::Image), QuestionColumns()};
    image.columns.push_back({"Question", "Question", -1, "", CellKind::Text, false, "?"});
    image.columns.push_back(
        {"ImageUri", "ImageUri", -1, "", CellKind::Text, false, "q_picture.png"});
    image.columns.push_back(
        {"CorrectAnswer", "CorrectAnswer", -1, "", CellKind::Integer, false, "1 (counts from 1)"});
    AddAnswers(image.columns);
    layouts.push_back(image);

    CsvLayout boolean{QuestionTableName(Type::Boolean), QuestionColumns()};
    boolean.columns.push_back({"Question", "Question", -1, "", CellKind::Text, false, "?"});
    boolean.columns.push_back({"Answer", "Answer", -1, "", CellKind::Flag, false, "1 or 0"});
    boolean.columns.push_back({"Explanation", "Explanation", -1, "", CellKind::Text, false, ""});
    layouts.push_back(boolean);

    CsvLayout cards{QuestionTableName(Type::Cards), QuestionColumns()};
    cards.columns.push_back({"Question", "Question", -1, "", CellKind::Text, false, "?"});
    // Both columns of a card share an index but name different fields, so RowToItem merges them
    // into one map. Card1 and Card1Correct become the ImageUri and IsCorrect of Cards[0].
    for (int i = 0; i < MAX_CARDS; ++i) {
        const std::string n = std::to_string(i + 1);
        cards.columns.push_back(
            {"Card" + n, "Cards", i, "ImageUri", CellKind::Text, false, "card_" + n + ".png"});
        cards.columns.push_back(
            {"Card" + n + "Correct", "Cards", i, "IsCorrect", CellKind::Flag, false, "1 or 0"});
    }
    layouts.push_back(cards);

    CsvLayout concept_{QuestionTableName(Type::Concept), QuestionColumns()};
    // Three columns make up one map here: Concept2, Concept2Option1 and Concept2Option2 fill the
    // fields of Concepts[1].
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        concept_.columns.push_back(
            {"Concept" + n, "Concepts", i, "Concept", CellKind::Text, false, "concept " + n});
        for (const char* option : {"Option1", "Option2"}) {
            concept_.columns.push_back(
                {"Concept" + n + option, "Concepts", i, option, CellKind::Text, false, "phrase"});
        }
    }
    layouts.push_back(concept_);

    layouts.push_back({"NUV_Themes",
                       {{"Id", "Id", -1, "", CellKind::Text, true, "a GUID"},
                        {"Name", "Name", -1, "", CellKind::Text, false, "theme name"}}});
    layouts.push_back({"NUV_Areas",
                       {{"Id", "Id", -1, "", CellKind::Text, true, "AREA_NAME"},
                        {"Name", "Name", -1, "", CellKind::Text, false, "area name"},
                        {"Begin", "Begin", -1, "", CellKind::Date, false, "0 or dd/MM/yyyy"},
                        {"End", "End", -1, "", CellKind::Date, false, "0 or dd/MM/yyyy"}}});
    layouts.push_back({"NUV_Campaigns",
                       {{"Id", "Id", -1, "", CellKind::Text, true, "CAMP_NAME"},
                        {"Name", "Name", -1, "", CellKind::Text, false, "campaign name"},
                        {"Begin", "Begin", -1, "", CellKind::Date, false, "dd/MM/yyyy"},
                        {"End", "End", -1, "", CellKind::Date, false, "dd/MM/yyyy"},
                        {"Image", "Image", -1, "", CellKind::Text, false, "campaigns/x.png"}}});
    // Id is optional because RowToItem derives it from Cpf. Cpf, Registration and CompanyNumber
    // are Text, not Integer, so leading zeros such as those of 0001 survive.
    layouts.push_back({"NUV_Players",
                       {{"Id", "Id", -1, "", CellKind::Text, false, "empty: the formatted CPF"},
                        {"Cpf", "Cpf", -1, "", CellKind::Text, true, "11 digits"},
                        {"Registration", "Registration", -1, "", CellKind::Text, true, "10234"},
                        {"Name", "Name", -1, "", CellKind::Text, false, "full name"},
                        {"Gender", "Gender", -1, "", CellKind::Text, false, "F or M"},
                        {"Birth", "Birth", -1, "", CellKind::DateText, false, "dd/MM/yyyy"},
                        {"Admission", "Admission", -1, "", CellKind::DateText, false, "dd/MM/yyyy"},
                        {"CompanyNumber", "CompanyNumber", -1, "", CellKind::Text, false, "0001"},
                        {"Position", "Position", -1, "", CellKind::Text, false, ""},
                        {"Branch", "Branch", -1, "", CellKind::Text, false, "store name"},
                        {"State", "State", -1, "", CellKind::Text, false, ""},
                        {"City", "City", -1, "", CellKind::Text, false, ""},
                        {"Active", "Active", -1, "", CellKind::Flag, false, "1 or 0"},
                        {"Level", "Level", -1, "", CellKind::Integer, false, "1"}}});
    return layouts;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of accented letters can be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips spaces and tabs only. Once a first other character is found, the search from the end must
// succeed too, so the length cannot go wrong.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as months of the previous year, which puts the leap day at the
    // very end of the year, where it shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero, so 399 is taken off a negative year first to round the
    // 400-year era down.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // For months after February the -3 is converted to unsigned and wraps, which still gives m -
    // 3. 01/01/1970 counts as year 1969 with era 4, yoe 369, doy 306 and doe 135080; 584388 +
    // 135080 - 719468 is 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, which is era 4 with doe 135080. That gives
// yoe 369 and doy 306, then mp 10, so d is 1, m is 1, and the last line moves the year from 1969
// to 1970.
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Turns one cell into the stored value for the column's kind. RowToItem passes only cells that are
// not blank. Error messages quote the cell as typed, not the trimmed copy.
dynamo::AttributeValue ParseCell(const CsvColumn& column, const std::string& raw) {
    const std::string cell = Trim(raw);
    switch (column.kind) {
        case CellKind::Text:
            // Text keeps its outer spaces; the other kinds work on the trimmed copy.
            return dynamo::AttributeValue::String(raw);
        case CellKind::Integer: {
            auto number = ParseDecimal(cell);
            // The test runs on the normalized text, so 1,5 arrives as 1.5 and is refused for its
            // point.
            if (!number || number->find_first_of(".eE") != std::string::npos) {
                throw CellError{column.name, "expected a whole number, found \"" + raw + "\""};
            }
            return dynamo::AttributeValue::Number(*number);
        }
        case CellKind::Number: {
            auto number = ParseDecimal(cell);
            if (!number) {
                throw CellError{column.name, "expected a number, found \"" + raw + "\""};
            }
            return dynamo::AttributeValue::Number(*number);
        }
        case CellKind::Flag: {
            // A flag is stored as the number 1 or 0, not as a BOOL, whichever word was typed.
            const std::string v = Lower(cell);
            if (v == "1" || v == "true" || v == "sim" || v == "yes" || v == "s" || v == "y") {
                return dynamo::AttributeValue::Number(std::int64_t{1});
            }
            if (v == "0" || v == "false" || v == "não" || v == "nao" || v == "no" || v == "n") {
                return dynamo::AttributeValue::Number(std::int64_t{0});
            }
            throw CellError{column.name, "expected 1 or 0 (or sim/não), found \"" + raw + "\""};
        }
        case CellKind::Date: {
            // The date form is tried first and plain whole seconds second, so a cell holding 0 or
            // a raw timestamp is accepted too.
            if (auto seconds = ParseDayMonthYear(cell)) {
                return dynamo::AttributeValue::Number(static_cast<std::int64_t>(*seconds));
            }
            auto number = ParseDecimal(cell);
            if (!number || number->find_first_of(".eE") != std::string::npos) {
                throw CellError{column.name,
                                "expected a date dd/MM/yyyy or seconds, found \"" + raw + "\""};
            }
            return dynamo::AttributeValue::Number(*number);
        }
        case CellKind::DateText:
            // Here the date is only validated: the trimmed text itself is stored, not seconds.
            if (!ParseDayMonthYear(cell)) {
                throw CellError{column.name, "expected a date dd/MM/yyyy, found \"" + raw + "\""};
            }
            return dynamo::AttributeValue::String(cell);
    }
    // Each case above returns or throws, so this line serves only a kind that has no case of its
    // own.
    return dynamo::AttributeValue::String(raw);
}

// The way back from ParseCell. A BOOL is accepted too and written as 1 or 0, the form a Flag
// column reads.
std::string CellOf(const CsvColumn& column, const dynamo::AttributeValue& value) {
    if (value.Is(dynamo::AttributeType::BOOL)) {
        return value.AsBool() ? "1" : "0";
    }
    if (column.kind == CellKind::Date && value.Is(dynamo::AttributeType::N)) {
        // std::stoll throws on text that is no number or is out of range; the empty catch then
        // lets the stored text be written as it is.
        try {
            const long long seconds = std::stoll(value.Scalar());
            const long long local = seconds + BRASILIA_OFFSET;
            // Only an exact midnight in Brasília is shown as a date. 1704078000 - 10800 is 19723
            // whole days, so it prints 01/01/2024. Other instants stay as seconds, which ParseCell
            // reads back without losing the time of day.
            if (local % 86400 == 0 && seconds != 0) {
                long long y = 0;
                unsigned m = 0;
                unsigned d = 0;
                CivilFromDays(local / 86400, y, m, d);
                char text[32];
                std::snprintf(text, sizeof text, "%02u/%02u/%04lld", d, m, y);
                return text;
            }
        } catch (const std::exception&) {
        }
    }
    return value.Scalar();
}

}  // namespace

// The static list is built on first use and never changes, so pointers and references into it stay
// valid for the rest of the run.
const std::vector<CsvLayout>& CsvLayouts() {
    static const std::vector<CsvLayout> layouts = MakeLayouts();
    return layouts;
}

// The name must match exactly, including case. The result is null for a table without a layout, so
// callers have to test it.
const CsvLayout* FindCsvLayout(const std::string& table) {
    for (const auto& layout : CsvLayouts()) {
        if (layout.table == table) {
            return &layout;
        }
    }
    return nullptr;
}

// The names come in the same order as the cells of ItemToRow, so the two can be written as header
// and rows of one sheet.
std::vector<std::string> HeaderOf(const CsvLayout& layout) {
    std::vector<std::string> names;
    for (const auto& c : layout.columns) {
        names.push_back(c.name);
    }
    return names;
}

// Returns the normalized number text, or nothing when the cell is not a number. It stays text
// throughout, so no digits are lost to a floating-point type.
std::optional<std::string> ParseDecimal(const std::string& cell) {
    std::string text = cell;
    // A decimal comma, as Brazilian spreadsheets write numbers; one at most.
    if (std::count(text.begin(), text.end(), ',') == 1 && text.find('.') == std::string::npos) {
        // 1,5 becomes 1.5, and 1,234 is read as 1.234 rather than as a thousand. In 1.234,5 the
        // comma is left in place because a point is already there.
        text[text.find(',')] = '.';
    }
    if (text.empty() || !dynamo::IsNumberText(text)) {
        return std::nullopt;
    }
    std::string normal = dynamo::NormalizeNumber(text);
    return normal;
}

std::optional<long long> ParseDayMonthYear(const std::string& cell) {
    unsigned d = 0;
    unsigned m = 0;
    int y = 0;
    int used = 0;
    // %n stores how many characters were read without adding to the count of 3. Requiring both
    // lengths to be 10 refuses leftovers: 1/02/20245 has ten characters, but reading stops after
    // nine.
    if (cell.size() != 10 || std::sscanf(cell.c_str(), "%2u/%2u/%4d%n", &d, &m, &y, &used) != 3 ||
        used != 10) {
        return std::nullopt;
    }
    static constexpr unsigned DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is tested before it indexes DAYS. The table allows 29 days in February, and the
    // separate leap test then refuses 29/02/2023 but lets 29/02/2024 pass.
    if (m < 1 || m > 12 || d < 1 || d > DAYS[m - 1] || (m == 2 && d == 29 && !leap) || y < 1900) {
        return std::nullopt;
    }
    // Subtracting the negative offset adds three hours, since midnight in Brasília is 03:00 UTC.
    // 02/01/1970 gives 86400 + 10800 = 97200.
    return DaysFromCivil(y, m, d) * 86400 - BRASILIA_OFFSET;
}

// Formats 12345678909 as 123.456.789-09 and returns a text of any other length unchanged. This is
// the key of a player row: RowToItem fills it in and CheckContent compares against it, so the
// format cannot change without the stored ids.
std::string FormatCpf(const std::string& digits) {
    if (digits.size() != 11) {
        return digits;
    }
    return digits.substr(0, 3) + "." + digits.substr(3, 3) + "." + digits.substr(6, 3) + "-" +
           digits.substr(9, 2);
}

// header[i] is the layout column that cell i belongs to, and a negative value means the cell is
// ignored. Cells beyond the header are ignored, and a short row simply leaves its last columns
// unset.
dynamo::Item RowToItem(const CsvLayout& layout, const std::vector<int>& header,
                       const std::vector<std::string>& cells) {
    using dynamo::AttributeValue;
    dynamo::Item item;
    // List attributes gather their positions first, so a gap can be named.
    std::map<std::string, std::map<int, AttributeValue::Map>> maps;
    std::map<std::string, std::map<int, std::pair<std::string, AttributeValue>>> lists;
    for (std::size_t i = 0; i < cells.size() && i < header.size(); ++i) {
        if (header[i] < 0) {
            continue;
        }
        const CsvColumn& column = layout.columns[static_cast<std::size_t>(header[i])];
        // A blank cell leaves the attribute out instead of storing an empty text, so the required
        // and gap tests below see it as missing.
        if (Trim(cells[i]).empty()) {
            continue;
        }
        AttributeValue value = ParseCell(column, cells[i]);
        if (column.index < 0) {
            // If the header names a column twice, the later filled cell wins.
            item.insert_or_assign(column.attribute, std::move(value));
        } else if (column.field.empty()) {
            lists[column.attribute][column.index] = {column.name, std::move(value)};
        } else {
            maps[column.attribute][column.index].insert_or_assign(column.field, std::move(value));
        }
    }
    // Runs after all cells are read, so the order of columns in the sheet does not matter.
    for (const auto& column : layout.columns) {
        if (column.required && !item.contains(column.attribute) &&
            !(layout.table == "NUV_Players" && column.name == "Id")) {
            throw CellError{column.name, "expected a value; this column may not be empty"};
        }
    }
    for (auto& [attribute, positions] : lists) {
        AttributeValue::List list;
        for (auto& [index, named] : positions) {
            // The map yields positions in ascending order, so each must equal the number of
            // entries already taken. With Answer1 and Answer3 filled, index 2 meets a list of size
            // 1 and the error names Answer3.
            if (index != static_cast<int>(list.size())) {
                throw CellError{named.first,
                                "is filled but an earlier " + attribute + " column is empty"};
            }
            list.push_back(std::move(named.second));
        }
        item.insert_or_assign(attribute, AttributeValue::ListOf(std::move(list)));
    }
    for (auto& [attribute, positions] : maps) {
        AttributeValue::List list;
        for (auto& [index, map] : positions) {
            // One filled field is enough for a position to count. The position has several
            // columns, so the message names the attribute and its number, such as Cards3, not a
            // single column.
            if (index != static_cast<int>(list.size())) {
                throw CellError{attribute + std::to_string(index + 1),
                                "is filled but an earlier one is empty"};
            }
            list.push_back(AttributeValue::MapOf(std::move(map)));
        }
        item.insert_or_assign(attribute, AttributeValue::ListOf(std::move(list)));
    }
    // An Id typed in the sheet is kept. The CPF is trimmed first because Text cells keep their
    // outer spaces, which would spoil the length test in FormatCpf.
    if (layout.table == "NUV_Players" && !item.contains("Id")) {
        if (auto cpf = item.find("Cpf"); cpf != item.end()) {
            item.insert_or_assign("Id",
                                  AttributeValue::String(FormatCpf(Trim(cpf->second.Scalar()))));
        }
    }
    return item;
}

// Gives one cell for each layout column, empty where the item has no value, so every row lines up
// with HeaderOf. Attributes without a column are not written.
std::vector<std::string> ItemToRow(const CsvLayout& layout, const dynamo::Item& item) {
    std::vector<std::string> row;
    row.reserve(layout.columns.size());
    for (const auto& column : layout.columns) {
        auto it = item.find(column.attribute);
        const dynamo::AttributeValue* value = it == item.end() ? nullptr : &it->second;
        if (value && column.index >= 0) {
            const auto index = static_cast<std::size_t>(column.index);
            // A value of the wrong type or a list that is too short gives an empty cell, not an
            // error, so one odd item does not stop an export.
            if (!value->Is(dynamo::AttributeType::L) || index >= value->AsList().size()) {
                value = nullptr;
            } else {
                value = &value->AsList()[index];
                if (!column.field.empty()) {
                    if (!value->Is(dynamo::AttributeType::M)) {
                        value = nullptr;
                    } else {
                        auto field = value->AsMap().find(column.field);
                        value = field == value->AsMap().end() ? nullptr : &field->second;
                    }
                }
            }
        }
        // A null pointer stands for no value. RowToItem skips the resulting empty cell, so the
        // attribute stays absent when the row is read back.
        row.push_back(value ? CellOf(column, *value) : std::string());
    }
    return row;
}

}  // namespace nuvadmin
